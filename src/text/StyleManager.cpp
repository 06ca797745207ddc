/*
 * Maps style ids to shared, reference-counted style records from the manager's allocator. AddStyle
 * looks for an equal record with FindEqual and makes one with NewRecord when none fits. Bind
 * attaches the record to an id, counting the new reference and dropping the one it replaces.
 * DropReference frees a record when its count reaches zero, and Reset drops every id's reference.
 */
#include "text/StyleManager.h"

#include "core/allocator/ICoreAllocator.h"
#include "text/TextLibrary.h"

#include <cstdlib>
#include <new>

namespace Qorv::Text {

StyleManager::StyleManager(Allocator::ICoreAllocator* allocator)
    : mpAllocator(allocator ? allocator : GetLibraryAllocator())
{
}

StyleManager::~StyleManager()
{
    Reset();
}

uint32_t StyleManager::AddStyle(uint32_t id, const TextStyle& style)
{
    if (id != kStyleIdAuto) {
        auto found = mStyleMap.find(id);
        TextStyleEx* record = nullptr;
        // An equal record is searched only when the id is new or holds a different style; if the
        // id already holds an equal style, record stays null and a fresh record replaces it.
        if (found == mStyleMap.end() || !(*found->second == style)) {
            record = FindEqual(style, nullptr);
        }
        Bind(id, record ? record : NewRecord(style));
        return id;
    }
    uint32_t existing = 0;
    if (FindEqual(style, &existing)) {
        return existing;
    }
    uint32_t chosen = mNextId;
    // Skips the reserved automatic value and ids already taken; e.g. with mNextId 3 and ids 3 and
    // 4 taken, 5 is chosen and mNextId becomes 6.
    while (chosen == kStyleIdAuto || mStyleMap.count(chosen) != 0) {
        ++chosen;
    }
    mNextId = chosen + 1;
    Bind(chosen, NewRecord(style));
    return chosen;
}

void StyleManager::Reset()
{
    for (auto& entry : mStyleMap) {
        DropReference(entry.second);
    }
    mStyleMap.clear();
    mNextId = 1;
}

StyleManager::TextStyleEx* StyleManager::FindEqual(const TextStyle& style, uint32_t* id) const
{
    for (const auto& entry : mStyleMap) {
        if (*entry.second == style) {
            if (id) {
                *id = entry.first;
            }
            return entry.second;
        }
    }
    return nullptr;
}

StyleManager::TextStyleEx* StyleManager::NewRecord(const TextStyle& style)
{
    void* memory = mpAllocator->Alloc(sizeof(TextStyleEx), "QorvText/TextStyle", 0);
    if (!memory) {
        std::abort(); // a style id cannot be left without a record
    }
    auto* record = new (memory) TextStyleEx;
    static_cast<TextStyle&>(*record) = style;
    return record;
}

void StyleManager::DropReference(TextStyleEx* record)
{
    if (--record->mRefCount <= 0) {
        record->~TextStyleEx();
        mpAllocator->Free(record, 0);
    }
}

void StyleManager::Bind(uint32_t id, TextStyleEx* record)
{
    // Counted before any replacement, so rebinding an id to its current record never lets the
    // count reach zero.
    ++record->mRefCount;
    auto [slot, added] = mStyleMap.try_emplace(id, record);
    if (!added) {
        TextStyleEx* previous = slot->second;
        slot->second = record;
        DropReference(previous);
    }
}

} // namespace Qorv::Text
