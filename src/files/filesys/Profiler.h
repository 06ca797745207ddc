#pragma once
// Observer of the file layer: every open, read, close and streaming step is
// reported as an event with a name and a data record. The default does nothing.

namespace tq::core::filesys {

enum ProfilerEvent {
    kProfilerOpenQueued = 0,
    kProfilerOpenFinished = 1,
    kProfilerCloseQueued = 2,
    kProfilerCloseDone = 3,
    kProfilerReadQueued = 4,
    kProfilerReadFinished = 5,
    kProfilerDriverReadBegin = 9,
    kProfilerDriverReadEnd = 10,
    kProfilerReadStep = 13,
    kProfilerReadSeeked = 14,
    kProfilerStreamUsage = 18,
    kProfilerStreamDrained = 19,
    kProfilerStreamFileOpened = 20,
    kProfilerStreamFileSwitched = 21,
    kProfilerStreamLowWater = 22,
    kProfilerStreamRequest = 23,
    kProfilerStreamSnapshot = 24,
    kProfilerStreamReadIssued = 25,
    kProfilerStreamCall = 26,
    kProfilerStreamChunk = 27,
};

class Profiler {
public:
    // Called on whichever thread raised the event; `data` lives for the call only.
    virtual void Callback(ProfilerEvent event, const char* name, void* data, void* context) = 0;
    virtual ~Profiler() = default;
};

class DefaultProfiler : public Profiler {
public:
    void Callback(ProfilerEvent, const char*, void*, void*) override { }
};

// Raises `event` on Manager::sFileSysProfiler with Manager::sFileSysProfilerContext.
void Profile(ProfilerEvent event, const char* name, void* data);

} // namespace tq::core::filesys
