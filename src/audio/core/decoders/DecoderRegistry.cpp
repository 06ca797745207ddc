/*
 * Keeps decoder kinds in a singly linked list threaded through each descriptor's mpRegistryLink,
 * and builds instances. DecoderFactory makes one allocation: the kind's instance rounded to 8
 * bytes, then the block ring, then, for framed kinds, a SampleBuffer on a 16-byte boundary. That
 * buffer's samples live in a separate block-storage allocation. The create event builds the kind's
 * type over the base, and only then are the ring and staging fields filled in.
 */
#include "audio/core/decoders/DecoderRegistry.h"

#include "audio/core/AudioTypes.h"
#include "audio/core/FaultMonitor.h"
#include "audio/core/System.h"
#include "audio/core/decoders/DecoderKinds.h"

#include <cstring>
#include <new>

namespace Qorv::Audio::Core {

DecoderDesc* DecoderRegistry::RegisterDecoder(DecoderDesc* desc)
{
    // A duplicate id leaves the list unchanged and answers the kind already there.
    if (DecoderDesc* existing = FindDecoder(desc->mId)) {
        return existing;
    }
    desc->mpRegistryLink = mpHead;
    mpHead = desc;
    // Only the first registration sets the tail; each later one goes in at the head.
    if (!mpTail) {
        mpTail = desc;
    }
    mCount++;
    return desc;
}

void DecoderRegistry::RegisterAllDecoders()
{
    for (DecoderDesc* desc : AllDecoderKinds()) {
        RegisterDecoder(desc);
    }
}

DecoderDesc* DecoderRegistry::FindDecoder(uint32_t id) const
{
    for (DecoderDesc* desc = mpHead; desc; desc = desc->mpRegistryLink) {
        if (desc->mId == id) {
            return desc;
        }
    }
    return nullptr;
}

DecoderDesc* DecoderRegistry::GetXas1Desc()
{
    return Xas1DecDesc();
}

Decoder* DecoderRegistry::DecoderFactory(
    DecoderDesc* desc, unsigned channels, unsigned ringSize, System* system)
{
    // ringSize must fit the uint8_t ring indices and size.
    if (!desc || channels == 0 || channels > 64 || ringSize == 0 || ringSize > 255) {
        FaultMonitor::RecordError(FaultMonitor::kErrorDecoderFactory);
        return nullptr;
    }
    unsigned alignment = 16;
    // The kind may raise the alignment. Its size is rounded to 8 bytes, so 203 becomes 208; with a
    // ring of 4 records of 48 bytes on a 64-bit host, the size is 208 + 192 = 400.
    unsigned instance = RoundUp(desc->mpGetSize(channels, &alignment), 8);
    bool framed = desc->mFrameSize != 0;
    uint32_t size = instance + uint32_t(sizeof(DecoderInputBlock)) * ringSize;
    uint32_t stagingOffset = 0;
    if (framed) {
        alignment = alignment < 16 ? 16 : alignment;
        stagingOffset = RoundUp(size, 16);
        size = RoundUp(stagingOffset + sizeof(SampleBuffer), 16);
    }
    void* memory = system->Alloc(nullptr, size, alignment);
    if (!memory) {
        FaultMonitor::RecordError(FaultMonitor::kErrorDecoderFactory);
        return nullptr;
    }
    // Zeroing makes every ring record free before the create event runs.
    std::memset(memory, 0, size);
    Decoder* decoder = new (memory) Decoder(system, desc->mpReleaseEvent, channels);
    // The create event must answer exactly 1. Failure goes through DestroyDecoder, whose release
    // event frees whatever the kind had made.
    if (desc->mpCreateInstanceEvent(decoder) != 1) {
        DestroyDecoder(decoder);
        FaultMonitor::RecordError(FaultMonitor::kErrorDecoderFactory);
        return nullptr;
    }
    // These are set after the create event because Construct rebuilds the base, resetting
    // defaulted members.
    decoder->mpState = decoder;
    decoder->mpDecode = desc->mpDecodeEvent;
    decoder->mId = desc->mId;
    decoder->mAllocationSize = size;
    decoder->mRingSize = uint8_t(ringSize);
    decoder->mFramed = framed ? 1 : 0;
    decoder->mAttribute = desc->mAttribute;
    decoder->mRingOffset = instance;
    if (framed) {
        decoder->mStagingOffset = stagingOffset;
        // The frame size is rounded up to 8 samples: 640 stays 640, 100 becomes 104.
        unsigned stride = RoundUp(desc->mFrameSize, 8);
        auto* storage = static_cast<float*>(
            system->Alloc("Decoder block storage", size_t(channels) * stride * sizeof(float), 32));
        if (!storage) {
            DestroyDecoder(decoder);
            FaultMonitor::RecordError(FaultMonitor::kErrorDecoderFactory);
            return nullptr;
        }
        std::memset(storage, 0, size_t(channels) * stride * sizeof(float));
        decoder->mpBlockStorage = storage;
        new (decoder->Staging())
            SampleBuffer {system, storage, 0, uint16_t(stride), uint8_t(channels)};
    }
    std::memset(decoder->Ring(), 0, sizeof(DecoderInputBlock) * ringSize);
    return decoder;
}

} // namespace Qorv::Audio::Core
