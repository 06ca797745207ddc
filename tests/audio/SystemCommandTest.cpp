/*
 * Tests the audio system's command queue and System creation. Commands posted under a SystemLock
 * go into a chain of command buffers starting at mpFirstBuffer, and they run in posting order when
 * ExecuteCommands is called between ExecuteCommandsLock and ExecuteCommandsUnlock. The helpers
 * post a logging command, run the queue and count the buffers in the chain. The tests cover
 * spilling into overflow buffers, dropping commands when no overflow buffer can be allocated, time
 * stamps, deferred commands and release order. They also check mixer-rate selection and cleanup
 * after failed allocations. FaultMonitor counters and captured trace text confirm the warnings
 * each failure path raises.
 */
#include "AudioTestSupport.h"

#include "audio/core/FaultMonitor.h"
#include "audio/core/OutputCapabilities.h"
#include "core/trace/TraceTestSupport.h"
#include "platform/audio/AudioSink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace AudioTest;

// A command that appends its number to a log; `padding` makes it larger.
struct LogCommand {
    // Filled in by PostLog. Handler treats the Command* it receives as this whole record.
    CommandHandler mpHandler;
    std::vector<int>* mpLog;
    int mValue;
    // Only enlarges the record so that fewer commands fit in a buffer; it is never read.
    uint8_t mPadding[44];

    // Appends mValue to the log and returns this record's size. The deferred handler further down
    // returns its own type's size in the same way.
    static unsigned Handler(Command* record)
    {
        auto* command = reinterpret_cast<LogCommand*>(record);
        command->mpLog->push_back(command->mValue);
        return CommandSizeOf<LogCommand>();
    }
};

// Reserves a slot under the system lock and fills it. Returns false only when PostCommand gives no
// slot. The lock is released on return, long before the command runs.
bool PostLog(System* system, std::vector<int>* log, int value)
{
    SystemLock lock(system);
    auto* command = PostCommand<LogCommand>(system);
    if (!command) {
        return false;
    }
    command->mpHandler = &LogCommand::Handler;
    command->mpLog = log;
    command->mValue = value;
    return true;
}

// Runs everything queued so far, in the same lock, execute, unlock sequence that the voice-graph
// tests use.
void Execute(System* system)
{
    system->ExecuteCommandsLock();
    system->ExecuteCommands();
    system->ExecuteCommandsUnlock();
}

// Walks mpNext from mpFirstBuffer, so a result of 1 means no overflow buffer is linked.
unsigned ChainLength(System* system)
{
    unsigned n = 0;
    for (CommandBuffer* b = system->mpFirstBuffer; b; b = b->mpNext) {
        ++n;
    }
    return n;
}

TEST(AudioSystemCommands, MoreThanTheFirstBufferSpillsIntoOverflowBuffersAndRunsInOrder)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    System* system = engine.mpSystem;
    ASSERT_NE(system, nullptr);
    // The number of LogCommands that fit in 200000 bytes. This is more than the first buffer's
    // 131072 bytes can hold, so posting them must spill into at least one overflow buffer.
    const int count = 200000 / int(CommandSizeOf<LogCommand>());
    std::vector<int> log;
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(PostLog(system, &log, i));
    }
    ASSERT_GE(ChainLength(system), 2u);
    EXPECT_EQ(system->mpFirstBuffer->mCapacity, 131072u);
    EXPECT_EQ(system->mpFirstBuffer->mpNext->mCapacity, 26240u);
    EXPECT_GT(FaultMonitor::sErrorCount[FaultMonitor::kErrorCommandOverflow].load(), 0u);
    EXPECT_TRUE(FaultMonitor::sHasWarningOccured.load()); // the 90 % mark was passed

    // A single execution drains every buffer in the chain, and the loop below checks that values 0
    // to count-1 come back in posting order across the buffer boundary.
    Execute(system);
    ASSERT_EQ(log.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(log[size_t(i)], i);
    }
    // Overflow buffers stay in the chain and take the next burst without new ones.
    unsigned chain = ChainLength(system);
    // The log is emptied, but the buffers are not. The second burst of the same size must fit into
    // the existing chain.
    log.clear();
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(PostLog(system, &log, i));
    }
    EXPECT_EQ(ChainLength(system), chain);
    Execute(system);
    EXPECT_EQ(log.size(), size_t(count));
}

TEST(AudioSystemCommands, FailedOverflowDropsTheRestOfTheFrameWithAWarningAndTheNextFrameRecovers)
{
    CountingAllocator allocator;
    // The 1024-byte first buffer fills quickly. Refusing every allocation under the command
    // buffer's type name makes each overflow attempt fail.
    TestEngine engine(&allocator, 1024);
    System* system = engine.mpSystem;
    ASSERT_NE(system, nullptr);
    allocator.mRefuseName = "Qorv::Audio::Core::CommandBuffer";
    TraceTest::TraceCapture capture;
    std::vector<int> log;
    // The number of LogCommands that fit in the 1024-byte buffer. The three extra posts are the
    // ones that must be dropped.
    const int fit = 1024 / int(CommandSizeOf<LogCommand>());
    for (int i = 0; i < fit + 3; ++i) {
        // The result is ignored because a dropped post can still report success; the fallback test
        // below shows this.
        PostLog(system, &log, i);
    }
    const std::string warning
        = "[Qorv::Audio::Core::System::GetCommandSlot] Warning - Out of memory to "
          "create overflow command buffer. Command will be dropped.";
    size_t printed = 0;
    // Searching again from at + 1 counts each printed warning once. Three drops must give exactly
    // three messages.
    for (size_t at = capture.Text().find(warning); at != std::string::npos;
         at = capture.Text().find(warning, at + 1)) {
        ++printed;
    }
    EXPECT_EQ(printed, 3u);
    EXPECT_GE(FaultMonitor::sErrorCount[FaultMonitor::kErrorCommandDropped].load(), 3u);

    Execute(system);
    // Only the commands that fit ran; the dropped ones never reach the log.
    ASSERT_EQ(log.size(), size_t(fit));
    // After the frame has executed, a new post lands in a regular buffer again and runs.
    PostLog(system, &log, 100);
    Execute(system);
    EXPECT_EQ(log.back(), 100);
}

TEST(AudioSystemCommands, ACommandLargerThanTheFallbackIsRefusedWhileDropping)
{
    CountingAllocator allocator;
    std::vector<int> log; // outlives the engine, whose release runs the commands
    // The first buffer here is only 64 bytes, so the second post has nowhere to go once buffer
    // allocation is refused.
    TestEngine engine(&allocator, 64);
    System* system = engine.mpSystem;
    allocator.mRefuseName = "Qorv::Audio::Core::CommandBuffer";
    EXPECT_TRUE(PostLog(system, &log, 1));
    EXPECT_TRUE(PostLog(system, &log, 2)); // dropped into the fallback
    // GetCommandSlot is called under the same lock that PostLog takes.
    SystemLock lock(system);
    EXPECT_EQ(system->GetCommandSlot(4096), nullptr); // would overrun it
}

TEST(AudioSystemCommands, TimeStampsCompleteAtTheNextExecution)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    System* system = engine.mpSystem;
    // The first stamp handed out is 1. It counts as complete only after an execution has run, and
    // the next stamp is then 2.
    unsigned stamp = system->GetCommandTimeStamp();
    EXPECT_EQ(stamp, 1u);
    EXPECT_FALSE(system->IsCommandComplete(stamp));
    Execute(system);
    EXPECT_TRUE(system->IsCommandComplete(stamp));
    EXPECT_EQ(system->GetCommandTimeStamp(), 2u);
}

TEST(AudioSystemCommands, DeferredCommandsRunAfterTheFramesOrdinaryCommands)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    System* system = engine.mpSystem;
    std::vector<int> log;
    // The handler lambda must stay captureless to be passed as a handler, so it reaches the log
    // through this static local instead of capturing it.
    static std::vector<int>* sLog;
    sLog = &log;
    {
        SystemLock lock(system);
        // Posted before both LogCommands, yet the expected log puts its -1 last.
        system->PostDeferredCommand(
            [](Command*) {
                sLog->push_back(-1);
                return CommandSizeOf<DeferredCommand>();
            },
            nullptr);
    }
    PostLog(system, &log, 1);
    PostLog(system, &log, 2);
    Execute(system);
    EXPECT_EQ(log, (std::vector<int> {1, 2, -1}));
}

TEST(AudioSystemCommands, ReleaseAfterOtherCommandsOfTheSameVoice)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    Voice* voice = engine.MakeVoice({SineSource::Desc(), CaptureEffect::Desc()});
    engine.MixFrame();
    ASSERT_EQ(engine.mpSystem->mActiveVoiceCount, 1u);
    {
        SystemLock lock(engine.mpSystem);
        voice->Release();
        voice->SetPriority(5.0f); // posted after the release, runs before it
    }
    engine.MixFrame();
    // Both commands run in this frame, and the voice ends up released and out of the active list.
    EXPECT_EQ(engine.mpSystem->mActiveVoiceCount, 0u);
}

TEST(AudioSystemCreate, MixerRateFollowsTheHardwareRates)
{
    struct Case {
        float mDevice;
        float mAsked;
        float mExpected;
    };
    const Case cases[] = {
        {44100.0f, 22050.0f, 22050.0f}, // a whole fraction of the device rate
        {48000.0f, 22050.0f, 22050.0f}, // min(48000, 22050)
        {48000.0f, 48000.0f, 48000.0f}, {44100.0f, 96000.0f, 44100.0f}, // never above the device
    };
    // Selecting a sink changes global state, so the current settings are saved here and restored
    // after the loop.
    Platform::Audio::SinkSettings saved = Platform::Audio::GetAudioSinkSettings();
    for (const Case& c : cases) {
        Platform::Audio::SinkSettings settings;
        settings.mKind = Platform::Audio::SinkKind::kOffline;
        settings.mSampleRate = c.mDevice;
        Platform::Audio::SelectAudioSink(settings);
        // Cleared after every sink switch, and again after the restore, so capabilities from one
        // case don't carry into the next. The default mMixerSampleRate is then expected to equal
        // the device rate.
        OutputCapabilities::Clear();
        System::CreateParameters parameters;
        EXPECT_EQ(parameters.mMixerSampleRate, c.mDevice);
        parameters.SetMixerSampleRate(c.mAsked);
        EXPECT_EQ(parameters.mMixerSampleRate, c.mExpected) << c.mDevice << " " << c.mAsked;
    }
    Platform::Audio::SelectAudioSink(saved);
    OutputCapabilities::Clear();
}

TEST(AudioSystemCreate, FailedAllocationsLeaveNoInstanceAndNoLeak)
{
    // Refuses allocations from the first one up to the sixth, so creation fails at each point in
    // turn, or succeeds once enough allocations are allowed.
    for (int after = 0; after < 6; ++after) {
        CountingAllocator allocator;
        allocator.mRefuseAfter = after;
        System* system = System::CreateInstance(&allocator, 0x20000);
        if (system) {
            // When creation got through, Release must free every block it took.
            system->Release();
        } else {
            EXPECT_EQ(System::GetInstance(), nullptr);
        }
        // Whichever way creation ended, no allocation may remain live.
        EXPECT_EQ(allocator.mLive.load(), 0) << after;
    }
}

} // namespace
