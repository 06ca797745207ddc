#pragma once
// Formats log records into text.

#include "core/trace/IRefCounted.h"

namespace Qorv::Trace {

class LogRecord;

class ILogFormatter : public IRefCounted {
public:
    static constexpr InterfaceId kInterfaceId = 0x6e9f4237;

    // The formatted text, valid until the next call.
    virtual const char* FormatRecord(const LogRecord& record) = 0;
    virtual void SetName(const char* name) = 0;
    virtual const char* GetName() = 0;
    // A new formatter of the same kind, name and allocator; null when memory ran out.
    virtual ILogFormatter* Clone() = 0;
};

} // namespace Qorv::Trace
