#pragma once
// What a job runs: its code and the settings that place it. Copyable, so a
// caller may keep templates and copy from them.

#include <cstddef>
#include <cstdint>

namespace Qorv::Jobs {

class JobContext;

enum JobEnvironment : int {
    kJobEnvironmentNative = 0, // code is a function of this process
};

// Code of an entry point without the context flag: called with the job's
// four argument words. With the flag, the running context comes first.
using JobFunction = void (*)(unsigned long, unsigned long, unsigned long, unsigned long);
using JobContextFunction
    = void (*)(JobContext*, unsigned long, unsigned long, unsigned long, unsigned long);

class EntryPoint {
public:
    static constexpr size_t kMaxNameLength = 47;

    enum RunMode : uint8_t {
        kRunModeNormal = 0,
        kRunModeSetGroup = 1, // the running context's group becomes argument 0
        kRunModeSleep = 2, // sleeps argument 0 milliseconds after running
    };

    // Environment 0 with no code.
    EntryPoint();
    // `code` is a JobFunction (or a JobContextFunction with mbPassContext);
    // `codeSize` describes images of other environments and is not used here.
    EntryPoint(JobEnvironment environment, const void* code, int codeSize);

    // Only the native environment stores the code; others leave it null.
    void SetCode(JobEnvironment environment, const void* code, int codeSize);
    // Keeps the first 47 characters; null clears the name.
    void SetName(const char* name);

    const char* GetName() const { return mName; }
    const void* GetCode() const { return m_pCode; }

    char mName[kMaxNameLength + 1] = {};
    uint8_t mPriority = 128; // lower runs first among queued jobs
    uint8_t mAffinity = 255; // mask of contexts that may run it; 255 any
    uint8_t mGroup = 0; // 0 any group
    uint8_t mThreadLocalRow = 255; // 255 none
    bool mbDebugBreak = false; // raise an interrupt signal before running
    bool mbPassContext = false; // the code takes the running context
    uint8_t mRunMode = kRunModeNormal;

private:
    const void* m_pCode = nullptr;
};

} // namespace Qorv::Jobs
