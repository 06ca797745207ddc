#pragma once
// Levels per trace group, with a default level for the rest. Group names match
// without regard to ASCII case; the first spelling given is kept. Entries are
// kept sorted by name in an array from the filter's allocator.

#include "core/trace/TraceTypes.h"

#include <cstddef>

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Trace {

class LogFilterGroupLevels {
public:
    static constexpr InterfaceId kInterfaceId = 0x2e9e25fe;

    struct KeyLess {
        bool operator()(const char* a, const char* b) const;
    };

    // A null allocator selects the library allocator.
    explicit LogFilterGroupLevels(Allocator::ICoreAllocator* allocator = nullptr);
    ~LogFilterGroupLevels();
    LogFilterGroupLevels(const LogFilterGroupLevels&) = delete;
    LogFilterGroupLevels& operator=(const LogFilterGroupLevels&) = delete;

    // A null or empty group sets the default level. False (nothing changed)
    // when memory ran out.
    bool AddGroupLevel(const char* group, int level);

    int GetDefaultLevel() const { return m_nDefaultLevel; }
    size_t GetGroupCount() const { return m_nGroupCount; }
    // The stored spelling of `group` with its level in `level`, or null.
    const char* FindGroup(const char* group, int* level) const;

private:
    struct GroupLevel {
        const char* mpName; // the text of a block: 32-bit count (length + 1), text, NUL
        int mnLevel;
    };

    size_t LowerBound(const char* group) const;
    bool Insert(size_t index, const char* group, int level);
    bool Grow();
    char* CopyName(const char* group);
    void FreeName(const char* name);

    Allocator::ICoreAllocator* m_pAllocator;
    int m_nDefaultLevel = 0;
    GroupLevel* m_pGroupLevels = nullptr;
    size_t m_nGroupCount = 0;
    size_t m_nGroupCapacity = 0;
};

} // namespace Qorv::Trace
