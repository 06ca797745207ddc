/*
 * Keeps one level per group name in an array sorted by case-insensitive name, plus a default level
 * for unnamed groups. AddGroupLevel and FindGroup both binary-search with LowerBound. A miss in
 * AddGroupLevel goes to Insert, which lets Grow enlarge the array and CopyName copy the name
 * before the tail shifts up one slot. Each stored name starts four bytes into its own block, after
 * a count that FreeName reads back to free the exact size.
 */
#include "core/trace/LogFilterGroupLevels.h"

#include "core/allocator/ICoreAllocator.h"
#include "core/stdc/StringFunctions.h"
#include "core/trace/TraceAllocator.h"

#include <cstdint>
#include <cstring>

namespace Qorv::Trace {
namespace {

// Size of the count that sits in front of each stored name.
constexpr size_t kCountSize = sizeof(uint32_t);

} // namespace

bool LogFilterGroupLevels::KeyLess::operator()(const char* a, const char* b) const
{
    return StdC::Stricmp(a, b) < 0;
}

LogFilterGroupLevels::LogFilterGroupLevels(Allocator::ICoreAllocator* allocator)
    : m_pAllocator(allocator ? allocator : GetLibraryAllocator())
{
}

LogFilterGroupLevels::~LogFilterGroupLevels()
{
    for (size_t i = 0; i < m_nGroupCount; ++i)
        FreeName(m_pGroupLevels[i].mpName);
    if (m_pGroupLevels)
        m_pAllocator->Free(m_pGroupLevels, m_nGroupCapacity * sizeof(GroupLevel));
}

bool LogFilterGroupLevels::AddGroupLevel(const char* group, int level)
{
    if (!group || !group[0]) {
        m_nDefaultLevel = level;
        return true;
    }
    size_t index = LowerBound(group);
    // A match that differs only in case updates the entry: adding "net" after "Net" changes the
    // level and keeps the spelling "Net".
    if (index < m_nGroupCount && StdC::Stricmp(m_pGroupLevels[index].mpName, group) == 0) {
        m_pGroupLevels[index].mnLevel = level;
        return true;
    }
    return Insert(index, group, level);
}

const char* LogFilterGroupLevels::FindGroup(const char* group, int* level) const
{
    if (!group)
        return nullptr;
    size_t index = LowerBound(group);
    if (index == m_nGroupCount || StdC::Stricmp(m_pGroupLevels[index].mpName, group) != 0)
        return nullptr;
    if (level)
        *level = m_pGroupLevels[index].mnLevel;
    return m_pGroupLevels[index].mpName;
}

size_t LogFilterGroupLevels::LowerBound(const char* group) const
{
    size_t low = 0;
    size_t high = m_nGroupCount;
    while (low < high) {
        // This is a lower bound: it returns the first slot whose name is not less than group. With
        // "a" and "c" stored, a search for "b" yields 1, which serves as both the probe and the
        // insert point.
        size_t middle = low + (high - low) / 2;
        if (KeyLess()(m_pGroupLevels[middle].mpName, group))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

bool LogFilterGroupLevels::Insert(size_t index, const char* group, int level)
{
    // Growing first means a failed name copy below returns before the shift, so the count and
    // entries stay unchanged.
    if (m_nGroupCount == m_nGroupCapacity && !Grow())
        return false;
    char* name = CopyName(group);
    if (!name)
        return false;
    std::memmove(m_pGroupLevels + index + 1, m_pGroupLevels + index,
        (m_nGroupCount - index) * sizeof(GroupLevel));
    m_pGroupLevels[index] = GroupLevel {name, level};
    ++m_nGroupCount;
    return true;
}

bool LogFilterGroupLevels::Grow()
{
    // Capacity runs 8, 16, 32 and on. Only the name pointers are copied; the name blocks stay
    // where they are.
    size_t capacity = m_nGroupCapacity ? m_nGroupCapacity * 2 : 8;
    void* memory = m_pAllocator->Alloc(capacity * sizeof(GroupLevel), "QorvTrace/GroupLevels", 0);
    if (!memory)
        return false;
    auto* groupLevels = static_cast<GroupLevel*>(memory);
    if (m_nGroupCount > 0)
        std::memcpy(groupLevels, m_pGroupLevels, m_nGroupCount * sizeof(GroupLevel));
    if (m_pGroupLevels)
        m_pAllocator->Free(m_pGroupLevels, m_nGroupCapacity * sizeof(GroupLevel));
    m_pGroupLevels = groupLevels;
    m_nGroupCapacity = capacity;
    return true;
}

char* LogFilterGroupLevels::CopyName(const char* group)
{
    size_t length = StdC::Strlen(group);
    // For "Net" the block is 4 + 3 + 1 = 8 bytes and the stored count is 4. FreeName then frees 4
    // + 4 = 8, matching this allocation.
    auto* block = static_cast<char*>(m_pAllocator->Alloc(length + kCountSize + 1, nullptr, 0));
    if (!block)
        return nullptr;
    uint32_t count = uint32_t(length + 1);
    std::memcpy(block, &count, kCountSize); // native order: an in-memory record only
    std::memcpy(block + kCountSize, group, length + 1);
    return block + kCountSize;
}

void LogFilterGroupLevels::FreeName(const char* name)
{
    const char* block = name - kCountSize;
    uint32_t count = 0;
    std::memcpy(&count, block, kCountSize);
    m_pAllocator->Free(const_cast<char*>(block), count + kCountSize);
}

} // namespace Qorv::Trace
