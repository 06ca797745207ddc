#pragma once
// Shared pieces of the audio tests: a counting allocator that can refuse
// allocations, small plug-in kinds of the tests' own (a sine source, a
// capturing effect, signal endpoints) and a system whose frames the test
// mixes itself.

#include "audio/core/Mixer.h"
#include "audio/core/PlugIn.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "core/allocator/ICoreAllocator.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

namespace AudioTest {

using namespace Qorv::Audio::Core;

// Counts live blocks and calls; refuses allocations after `mRefuseAfter`
// more calls (negative: never) or while a name matches `mRefuseName`.
class CountingAllocator : public Qorv::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char* name, unsigned flags) override
    {
        return Alloc(size, name, flags, 16, 0);
    }
    void* Alloc(size_t size, const char* name, unsigned, unsigned alignment, unsigned) override;
    void Free(void* block, size_t) override;

    std::atomic<int> mLive {0};
    std::atomic<int> mAllocCalls {0};
    std::atomic<int> mRefuseAfter {-1};
    std::string mRefuseName;
};

// Sine source: produces what the mixer asks, at most `mPassLimit` frames a
// pass, `mRemaining` frames in all (negative: endless), on every channel.
class SineSource : public PlugIn {
public:
    explicit SineSource(const PlugInSetup& setup)
        : PlugIn(setup)
    {
    }
    static PlugInDescRunTime* Desc();
    static unsigned PreProcess(PlugIn* self, Mixer*, bool, unsigned frames);
    static int Process(PlugIn* self, Mixer* mixer, bool first);

    unsigned mWanted = 0;
    unsigned mPassLimit = 256;
    long mRemaining = -1;
    double mPhase = 0.0;
    float mFrequency = 441.0f;
    float mAmplitude = 0.5f;
    float mOffset = 0.0f;
    int mCalls = 0;
};

// Effect that copies the signal it sees, channel 0, into `mCaptured`.
class CaptureEffect : public PlugIn {
public:
    explicit CaptureEffect(const PlugInSetup& setup)
        : PlugIn(setup)
    {
    }
    static PlugInDescRunTime* Desc();
    static int Process(PlugIn* self, Mixer* mixer, bool first);
    std::vector<float> mCaptured;
    std::vector<bool> mFirstFlags;
    // When set, every capture appends its voice here (processing order).
    static std::vector<const Voice*>* spOrderLog;
};

// Signal endpoints for graph tests: "TOu0" has one output signal, "TIn0"
// one input signal, "Dac0" marks an output voice.
PlugInDescRunTime* SenderDesc();
PlugInDescRunTime* ReceiverDesc();
PlugInDescRunTime* FakeDacDesc();

// A system created with `allocator`, its test kinds registered, and one mixer.
class TestEngine {
public:
    explicit TestEngine(
        Qorv::Allocator::ICoreAllocator* allocator, int commandBufferSize = 0x20000);
    ~TestEngine();

    // One frame as the output would run it: commands, order, one mix job.
    void MixFrame();
    Voice* MakeVoice(std::initializer_list<PlugInDescRunTime*> kinds, uint8_t channels = 2);

    System* mpSystem = nullptr;
    Mixer* mpMixer = nullptr;
};

} // namespace AudioTest
