/*
 * Keeps one format registry per System as a shared object. It is created under the system lock on
 * first request and destroyed by ReleaseFn. RegisterFormat appends a heap copy of each descriptor
 * to a singly linked list. It also tracks the largest identify length and state size over all
 * registered formats.
 */
#include "audio/core/genericplayer/GenericFormatRegistry.h"

#include "audio/core/System.h"

#include <cstring>
#include <new>

namespace Qorv::Audio::Core {

GenericFormatRegistry* GenericFormatRegistry::GetInstance(System* system)
{
    SystemLock lock(system);
    if (void* existing = system->GetSharedObject(kSharedId)) {
        return static_cast<GenericFormatRegistry*>(existing);
    }
    void* memory = system->Alloc(
        "Qorv::Audio::Core::GenericFormatRegistry", sizeof(GenericFormatRegistry), 16);
    if (!memory) {
        return nullptr;
    }
    auto* registry = new (memory) GenericFormatRegistry();
    registry->mpSystem = system;
    registry->mLock.exchange(0);
    // If the system refuses the shared object, the registry is destroyed and freed and null is
    // returned.
    if (!system->AddSharedObject(kSharedId, registry, &GenericFormatRegistry::ReleaseFn)) {
        registry->~GenericFormatRegistry();
        system->Free(memory);
        return nullptr;
    }
    return registry;
}

int GenericFormatRegistry::RegisterFormat(const GenericFormatDesc* desc)
{
    void* memory
        = mpSystem->Alloc("Qorv::Audio::Core::GenericFormatDesc", sizeof(GenericFormatDesc), 8);
    if (!memory) {
        return -1;
    }
    // The copy is made before the duplicate scan and freed again when an id is already present;
    // mpNext is cleared so it can end the list.
    auto* copy = new (memory) GenericFormatDesc(*desc);
    copy->mpNext = nullptr;
    GenericFormatDesc** link = &mpFormats;
    // Walking the link pointer reaches the terminating null, so formats stay in registration
    // order; duplicates leave the largest sizes unchanged.
    for (; *link; link = &(*link)->mpNext) {
        if ((*link)->mId == desc->mId) {
            mpSystem->Free(memory);
            return 0;
        }
    }
    *link = copy;
    mLargestIdentify
        = desc->mIdentifyBytes > mLargestIdentify ? desc->mIdentifyBytes : mLargestIdentify;
    mLargestState = desc->mStateSize > mLargestState ? desc->mStateSize : mLargestState;
    return 0;
}

void GenericFormatRegistry::ReleaseFn(System* system, void* object, uint32_t)
{
    auto* registry = static_cast<GenericFormatRegistry*>(object);
    // Every descriptor is freed first, then the registry itself.
    while (GenericFormatDesc* desc = registry->mpFormats) {
        registry->mpFormats = desc->mpNext;
        system->Free(desc);
    }
    registry->~GenericFormatRegistry();
    system->Free(registry);
}

namespace ENDIAN {

namespace {

bool Supported(unsigned size)
{
    return size == 1 || size == 2 || size == 4 || size == 8;
}

// memcpy reads the value in host order without alignment demands and widens it to 64 bits.
uint64_t Native(const void* source, unsigned size)
{
    switch (size) {
    case 1:
        return *static_cast<const uint8_t*>(source);
    case 2: {
        uint16_t v;
        std::memcpy(&v, source, 2);
        return v;
    }
    case 4: {
        uint32_t v;
        std::memcpy(&v, source, 4);
        return v;
    }
    default: {
        uint64_t v;
        std::memcpy(&v, source, 8);
        return v;
    }
    }
}

} // namespace

void* PutUB(void* destination, const void* source, unsigned size)
{
    if (Supported(size)) {
        uint64_t v = Native(source, size);
        auto* out = static_cast<uint8_t*>(destination);
        for (unsigned i = 0; i < size; ++i) {
            // Most significant byte first: 0x1234 of size 2 writes 12 then 34.
            out[i] = uint8_t(v >> (8 * (size - 1 - i)));
        }
    }
    return destination;
}

void* PutUL(void* destination, const void* source, unsigned size)
{
    if (Supported(size)) {
        uint64_t v = Native(source, size);
        auto* out = static_cast<uint8_t*>(destination);
        for (unsigned i = 0; i < size; ++i) {
            out[i] = uint8_t(v >> (8 * i));
        }
    }
    return destination;
}

} // namespace ENDIAN

} // namespace Qorv::Audio::Core
