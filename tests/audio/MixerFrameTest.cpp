/*
 * Tests the mixer's frame loop: filling a 256-sample frame from short source passes, ending voices
 * with a silent tail, splitting the voice list into runs across mixers, staged job mixing,
 * steady-state allocation, timer stages around the command pass, and the CPU load balancer. Most
 * cases mix through TestEngine. The job cases use JobFixture, which builds the system, the mixers
 * and the MixJobTree by hand on a scheduler that lets the calling thread run jobs, and mixes one
 * frame per Frame call. The assertions read the counters and logs of the test's sine and capture
 * plug-ins.
 */
#include "AudioTestSupport.h"

#include "audio/core/CpuCounters.h"
#include "audio/core/MixJobTree.h"
#include "core/jobs/JobScheduler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace AudioTest;

TEST(AudioMixer, AnInputSectionGathersAFullFrameFromShortPasses)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    Voice* voice = engine.MakeVoice({SineSource::Desc(), CaptureEffect::Desc()});
    auto* sine = static_cast<SineSource*>(voice->GetPlugIn(0));
    auto* capture = static_cast<CaptureEffect*>(voice->GetPlugIn(1));
    // Each source pass is capped at 100 samples, so the input section has to call the source
    // several times to fill a frame.
    sine->mPassLimit = 100;
    engine.MixFrame();
    engine.MixFrame();
    EXPECT_EQ(sine->mCalls, 6); // 100 + 100 + 56 per frame
    ASSERT_EQ(capture->mCaptured.size(), 512u);
    double step = 2.0 * M_PI * sine->mFrequency / engine.mpSystem->GetMixerSampleRate();
    for (size_t i = 0; i < 512; ++i) {
        // The capture must be one unbroken sine across pass and frame boundaries, so no sample is
        // repeated or dropped between passes.
        ASSERT_NEAR(capture->mCaptured[i], 0.5 * std::sin(step * double(i)), 1e-5) << i;
    }
    // First frame: every plug-in is new; second frame: all completed before.
    EXPECT_EQ(capture->mFirstFlags, (std::vector<bool> {true, false}));
}

TEST(AudioMixer, AnEndingVoicePlaysItsTailInSilenceAndIsThenExpelled)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    Voice* voice = engine.MakeVoice({SineSource::Desc(), CaptureEffect::Desc()});
    auto* sine = static_cast<SineSource*>(voice->GetPlugIn(0));
    auto* capture = static_cast<CaptureEffect*>(voice->GetPlugIn(1));
    // The source stops after 300 samples and the voice asks for a 512-sample tail. At least 812
    // values are therefore expected, all zero from index 300 on.
    sine->mRemaining = 300;
    voice->mRequiredTail = 512.0f;
    engine.MixFrame(); // 256 frames
    engine.MixFrame(); // 44 frames, then silence counted
    voice->StartEnding();
    int frames = 2;
    // frames starts at 2, so the tail gets at most 18 more frames to finish.
    while (voice->GetState() != Voice::kStateExpelled && frames < 20) {
        engine.MixFrame();
        ++frames;
    }
    EXPECT_EQ(voice->GetState(), Voice::kStateExpelled);
    EXPECT_EQ(voice->mExpelReason, Voice::kExpelFinished);
    EXPECT_EQ(engine.mpSystem->mActiveVoiceCount, 0u);
    ASSERT_GE(capture->mCaptured.size(), 300u + 512u);
    for (size_t i = 300; i < capture->mCaptured.size(); ++i) {
        ASSERT_EQ(capture->mCaptured[i], 0.0f) << i;
    }
    SystemLock lock(engine.mpSystem);
    voice->Release();
}

TEST(AudioMixer, RunsAreMergedWhenShortAndSplitOverTheMixers)
{
    struct Case {
        std::vector<uint32_t> mStages; // per voice, sorted
        unsigned mMixers;
        unsigned mMinimumRun;
        std::vector<MixJobTree::Run> mExpected; // first, count, stage
    };
    // Case 1: seven stage-0 voices over three mixers with a minimum run of 2 split into runs of 3,
    // 2 and 2. The stage-1 and stage-2 voices are each shorter than the minimum, so they merge
    // into one run of 2 labelled stage 1. Case 2: one mixer with a minimum of 1 keeps one run per
    // stage. Case 3: two stage-0 voices over four mixers give two runs of 1. Case 4: stages 0 and
    // 1 merge, and the three stage-2 voices split into 2 and 1.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 1, 2}, 3, 2, {{0, 3, 0}, {3, 2, 0}, {5, 2, 0}, {7, 2, 1}}},
        {{0, 0, 0, 0, 0, 0, 0, 1, 2}, 1, 1, {{0, 7, 0}, {7, 1, 1}, {8, 1, 2}}},
        {{0, 0, 1}, 4, 1, {{0, 1, 0}, {1, 1, 0}, {2, 1, 1}}}, // empty jobs are not made
        {{0, 1, 2, 2, 2}, 2, 2, {{0, 2, 0}, {2, 2, 2}, {4, 1, 2}}},
    };
    for (const Case& c : cases) {
        // These voices exist only so that BuildRuns can read their stage; they are never mixed.
        std::vector<Voice> voices(c.mStages.size());
        std::vector<VoiceListNode> nodes;
        unsigned stages = 0;
        for (size_t i = 0; i < voices.size(); ++i) {
            voices[i].mProcessingStage = c.mStages[i];
            nodes.push_back({&voices[i], 0});
            // The stage count is one more than the highest stage seen.
            stages = c.mStages[i] + 1 > stages ? c.mStages[i] + 1 : stages;
        }
        MixJobTree::Run runs[32];
        unsigned n = MixJobTree::BuildRuns(
            nodes.data(), unsigned(nodes.size()), stages, c.mMixers, c.mMinimumRun, runs, 32);
        ASSERT_EQ(n, c.mExpected.size());
        for (unsigned i = 0; i < n; ++i) {
            EXPECT_EQ(runs[i].mFirstVoice, c.mExpected[i].mFirstVoice) << i;
            EXPECT_EQ(runs[i].mVoiceCount, c.mExpected[i].mVoiceCount) << i;
            EXPECT_EQ(runs[i].mStage, c.mExpected[i].mStage) << i;
        }
    }
}

// Frames mixed through job trees on a scheduler that runs jobs at once.
struct JobFixture {
    explicit JobFixture(bool multiJob, unsigned mixers)
    {
        Qorv::Jobs::JobScheduler::Parameters parameters;
        parameters.mpAllocator = &allocator;
        // The calling thread may run jobs at once, so each frame's mixing has run by the time
        // WaitForLastJob returns.
        parameters.SetCallingThreadMayRunJobsImmediate(true);
        scheduler.Initialize(parameters);
        System::CreateParameters create;
        create.mpAllocator = &allocator;
        create.mbSkipHalInit = true;
        create.mbMultiJobMixing = multiJob;
        create.mMixers = int(mixers);
        create.SetJobScheduler(4, &scheduler);
        system = System::CreateInstance(&create);
        PlugInRegistry* registry = system->CreatePlugInRegistry();
        for (PlugInDescRunTime* desc : {SineSource::Desc(), CaptureEffect::Desc(), SenderDesc(),
                 ReceiverDesc(), FakeDacDesc()}) {
            registry->RegisterPlugInRunTime(desc, nullptr);
        }
        mixerBlock = Mixer::AllocMixers(system, mixers);
        tree.Init(system, mixerBlock, mixers);
    }
    // Teardown runs in reverse order: the job tree before the mixers it uses, and the system
    // before the scheduler it was given.
    ~JobFixture()
    {
        tree.Release();
        Mixer::FreeMixers(system, mixerBlock);
        system->Release();
        scheduler.Destroy();
    }
    Voice* Make(std::initializer_list<PlugInDescRunTime*> kinds)
    {
        std::vector<PlugInConfig1> configs;
        for (PlugInDescRunTime* kind : kinds) {
            configs.push_back({nullptr, kind, 2});
        }
        SystemLock lock(system);
        return Voice::CreateInstance(system, unsigned(configs.size()), configs.data());
    }
    void Frame()
    {
        // Under the command lock, Frame waits for the previous frame's jobs, runs the queued
        // commands, sets up the mix, and then advances the system time by one frame.
        system->ExecuteCommandsLock();
        tree.WaitForLastJob();
        system->ExecuteCommands();
        tree.SetupMix(0);
        system->mSystemTime += system->mFrameDuration;
        system->ExecuteCommandsUnlock();
    }

    CountingAllocator allocator;
    Qorv::Jobs::JobScheduler scheduler;
    System* system = nullptr;
    Mixer* mixerBlock = nullptr;
    MixJobTree tree;
};

TEST(AudioMixer, StagedJobsMixEveryVoiceOnceInStageOrder)
{
    // Each pass runs with single-job and then multi-job mixing over three mixers.
    for (bool multi : {false, true}) {
        JobFixture f(multi, 3);
        std::vector<Voice*> sources;
        Voice* output = f.Make({ReceiverDesc(), CaptureEffect::Desc(), FakeDacDesc()});
        for (int i = 0; i < 5; ++i) {
            Voice* v = f.Make({SineSource::Desc(), CaptureEffect::Desc(), SenderDesc()});
            SystemLock lock(f.system);
            v->GetPlugIn(2)->GetSignal(0)->Connect(output->GetPlugIn(0)->GetSignal(0));
            sources.push_back(v);
        }
        std::vector<const Voice*> order;
        CaptureEffect::spOrderLog = &order;
        f.Frame();
        f.Frame();
        CaptureEffect::spOrderLog = nullptr;
        // Twelve capture calls over two frames, six per frame: five sources and the output. Both
        // checks require the output's capture to come sixth in each frame, after all the sources.
        ASSERT_EQ(order.size(), 12u) << multi;
        EXPECT_EQ(order[5], output);
        EXPECT_EQ(order[11], output);
        EXPECT_EQ(f.tree.mRecordCount, multi ? 4u : 1u); // 2 + 2 + 1 sources, then the output
    }
}

TEST(AudioMixer, SteadyStateFramesAllocateNothing)
{
    JobFixture f(true, 2);
    Voice* output = f.Make({ReceiverDesc(), FakeDacDesc()});
    for (int i = 0; i < 8; ++i) {
        Voice* v = f.Make({SineSource::Desc(), CaptureEffect::Desc(), SenderDesc()});
        // Capture storage is reserved for 40 frames, more than the 36 mixed here, so growth of the
        // capture vector is not counted.
        static_cast<CaptureEffect*>(v->GetPlugIn(1))->mCaptured.reserve(256 * 40);
        SystemLock lock(f.system);
        v->GetPlugIn(2)->GetSignal(0)->Connect(output->GetPlugIn(0)->GetSignal(0));
    }
    // Four warm-up frames let first-use allocations happen before the count is taken.
    for (int i = 0; i < 4; ++i) {
        f.Frame();
    }
    int calls = f.allocator.mAllocCalls;
    for (int i = 0; i < 32; ++i) {
        f.Frame();
    }
    EXPECT_EQ(f.allocator.mAllocCalls.load(), calls);
}

TEST(AudioMixer, TimersRunBeforeAndAfterTheFramesCommands)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    System* system = engine.mpSystem;
    // Static so the lambdas without captures, which convert to plain function pointers, can still
    // reach the log.
    static std::vector<std::string> sLog;
    sLog.clear();
    TimerHandle before, after, once;
    before.mpCallback = [](void*, float) { sLog.push_back("before"); };
    after.mpCallback = [](void*, float) { sLog.push_back("after"); };
    once.mpUserData = &once;
    // This timer removes itself from inside its own callback, and it logs "bad" if the elapsed
    // seconds are not positive.
    once.mpCallback = [](void* self, float seconds) {
        sLog.push_back(seconds > 0.0f ? "once" : "bad");
        System::GetInstance()->mTimerManager.RemoveTimer(static_cast<TimerHandle*>(self));
    };
    {
        SystemLock lock(system);
        ASSERT_TRUE(system->mTimerManager.AddTimer(&before, kTimerStageBeforeCommands, true));
        ASSERT_TRUE(system->mTimerManager.AddTimer(&once, kTimerStageAfterCommands, true));
        ASSERT_TRUE(system->mTimerManager.AddTimer(&after, kTimerStageAfterCommands, true));
        // The deferred command logs between the two timer stages and returns its command's size.
        system->PostDeferredCommand(
            [](Command*) {
                sLog.push_back("command");
                return CommandSizeOf<DeferredCommand>();
            },
            nullptr);
    }
    engine.MixFrame();
    engine.MixFrame();
    // Frame 1 runs the before-stage timer, then the command, then the after-stage timers in the
    // order they were added. Frame 2 has no command, and once has removed itself.
    EXPECT_EQ(
        sLog, (std::vector<std::string> {"before", "command", "once", "after", "before", "after"}));
    EXPECT_EQ(once.mpItem, nullptr);
    SystemLock lock(system);
    system->mTimerManager.RemoveTimer(&before);
    system->mTimerManager.RemoveTimer(&after);
}

TEST(AudioMixer, TheBalancerSparesVoicesOfPriority100AndMore)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    System* system = engine.mpSystem;
    Voice* low = engine.MakeVoice({SineSource::Desc()});
    Voice* high = engine.MakeVoice({SineSource::Desc()});
    Voice* lower = engine.MakeVoice({SineSource::Desc()});
    engine.MixFrame();
    low->mPriority = 50.0f;
    lower->mPriority = 20.0f;
    high->mPriority = 100.0f;
    for (Voice* v : {low, high, lower}) {
        // A huge cost on every voice makes the balancer shed voices once the budget drops below
        // 100.
        v->mCpuCost = 1e9f;
    }
    CpuLoadBalancer balancer;
    balancer.Init(system);
    balancer.Balance(); // default budget 100: nothing happens
    EXPECT_EQ(system->mActiveVoiceCount, 3u);
    system->mCpuBudgetPercent = 50.0f;
    system->mCpuTicksPerSecond = 1000000;
    balancer.Balance();
    // With a 50% budget, both voices below priority 100 are expelled and only the priority-100
    // voice stays active.
    EXPECT_EQ(lower->GetState(), Voice::kStateExpelled);
    EXPECT_EQ(low->GetState(), Voice::kStateExpelled);
    EXPECT_EQ(low->mExpelReason, Voice::kExpelLoadBalancer);
    EXPECT_EQ(high->GetState(), Voice::kStateActive);
    EXPECT_EQ(system->mActiveVoiceCount, 1u);
    // Puts back the default budget of 100.
    system->mCpuBudgetPercent = 100.0f;
}

} // namespace
