#pragma once
// Shared pieces of the trace tests: a recording allocator and capture of what
// a tracer writes.

#include "core/allocator/ICoreAllocator.h"
#include "core/stdc/Printf.h"
#include "core/trace/TraceLibrary.h"
#include "core/trace/Tracer.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace TraceTest {

// malloc-backed; records every call and refuses allocations while `mbRefuse`.
class RecordingAllocator : public Qorv::Allocator::ICoreAllocator {
public:
    struct Call {
        size_t mSize;
        std::string mName; // "(none)" for a null name
        unsigned mAlignment;
        unsigned mOffset;
        void* mpBlock;
    };

    void* Alloc(size_t size, const char* name, unsigned flags) override
    {
        return Alloc(size, name, flags, 0, 0);
    }
    void* Alloc(
        size_t size, const char* name, unsigned, unsigned alignment, unsigned offset) override
    {
        void* block = mbRefuse ? nullptr : std::malloc(size);
        mAllocs.push_back({size, name ? name : "(none)", alignment, offset, block});
        mnLive += block != nullptr;
        return block;
    }
    void Free(void* block, size_t size) override
    {
        mFrees.push_back({size, "", 0, 0, block});
        mnLive -= block != nullptr;
        std::free(block);
    }

    bool mbRefuse = false;
    int mnLive = 0;
    std::vector<Call> mAllocs;
    std::vector<Call> mFrees;
};

// A writer for Tracer::SetOutput appending to a std::string context.
inline int AppendTo(
    const char* data, unsigned long count, void* context, Qorv::StdC::WriteFunctionState state)
{
    if (state == Qorv::StdC::kWriteFunctionStateIntermediate)
        static_cast<std::string*>(context)->append(data, count);
    return int(count);
}

// Captures the process-wide tracer's output for its lifetime, with the
// source locations that a debug build prints, in every build.
class TraceCapture {
public:
    TraceCapture()
        : m_pTracer(dynamic_cast<Qorv::Trace::Tracer*>(Qorv::Trace::GetTracer()))
    {
        if (m_pTracer) {
            m_bLocations = m_pTracer->PrintsLocations();
            m_pTracer->SetPrintLocations(true);
            m_pTracer->SetOutput(&AppendTo, &m_Text);
        }
    }
    ~TraceCapture()
    {
        if (m_pTracer) {
            m_pTracer->SetOutput(nullptr, nullptr);
            m_pTracer->SetPrintLocations(m_bLocations);
        }
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    bool IsActive() const { return m_pTracer != nullptr; }
    // Read only while no other thread traces.
    const std::string& Text() const { return m_Text; }
    void Clear() { m_Text.clear(); }

private:
    Qorv::Trace::Tracer* m_pTracer;
    bool m_bLocations = false;
    std::string m_Text;
};

} // namespace TraceTest
