#pragma once
// The framework's log formatter: "[group] text" (no blank when the text
// starts with '['), the bare text for the group "<Unknown>", and for levels
// above 99 a line break and the line "file(line): function".

#include "core/trace/LogFormatterSimple.h"

namespace Qorv::Brisel {

class LogFormatter : public Trace::LogFormatterSimple {
public:
    explicit LogFormatter(Allocator::ICoreAllocator* allocator);
    ~LogFormatter() override = default;

    // Valid until the next call.
    const char* FormatRecord(const Trace::LogRecord& record) override;

private:
    Trace::LogText mOutput;
};

// Installs the formatter on the trace server and its "AppDebugger" reporter,
// once; does nothing when the trace library has no server.
void InitTraceSystem();
// Shuts the trace library down.
void ShutdownTraceSystem();

} // namespace Qorv::Brisel
