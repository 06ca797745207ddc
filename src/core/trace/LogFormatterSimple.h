#pragma once
// The base log formatter: a record's text on its own line and, for trace
// points above level 99, the line "file(line): function". Its reference
// count is not atomic: a formatter belongs to one thread at a time.

#include "core/trace/ILogFormatter.h"
#include "core/trace/LogText.h"
#include "core/trace/ZoneObject.h"

#include <cstdint>

namespace Qorv::Trace {

class LogFormatterSimple : public ILogFormatter, public ZoneObject {
public:
    static constexpr InterfaceId kInterfaceId = 0x0e9f1ff0;

    // Copies `name`; a null allocator selects the library allocator.
    LogFormatterSimple(const char* name, Allocator::ICoreAllocator* allocator);

    int AddRef() override;
    int Release() override;
    ~LogFormatterSimple() override = default;
    void* AsInterface(InterfaceId id) override;
    const char* FormatRecord(const LogRecord& record) override;
    void SetName(const char* name) override;
    const char* GetName() override { return m_Name.GetText(); }
    ILogFormatter* Clone() override;

protected:
    Allocator::ICoreAllocator* m_pAllocator;
    int32_t m_nRefCount = 0;
    LogText m_Name;
    LogText m_Record;
};

} // namespace Qorv::Trace
