/*
 * Tests how the audio system orders voices that are joined by send signals. After the posted
 * connections run, SetVoiceProcessingStages sorts mpActiveVoices so that every sender comes before
 * the voice it feeds, and sets each voice's mProcessingStage. Loops are broken and unreachable
 * voices are kept. Other tests cover the plug-in registry, connecting and disconnecting signal
 * pairs, and the cleanup when a plug-in fails to create.
 */
#include "AudioTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace AudioTest;

// Joins output signal 0 of plug-in plugIn on `from` to input signal 0 of plug-in 0 on `to`, which
// is the receiver in these voices. The connection is only posted under the lock; it takes effect
// when commands execute.
void Connect(Voice* from, unsigned plugIn, Voice* to)
{
    SystemLock lock(from->mpSystem);
    from->GetPlugIn(plugIn)->GetSignal(0)->Connect(to->GetPlugIn(0)->GetSignal(0));
}

TEST(AudioVoiceGraph, SendersComeBeforeTheirSubmixAndTheSubmixBeforeTheOutput)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    Voice* output = engine.MakeVoice({ReceiverDesc(), FakeDacDesc()});
    Voice* submix = engine.MakeVoice({ReceiverDesc(), SenderDesc()});
    Voice* a = engine.MakeVoice({SineSource::Desc(), SenderDesc()});
    Voice* b = engine.MakeVoice({SineSource::Desc(), SenderDesc()});
    Connect(a, 1, submix);
    Connect(b, 1, submix);
    Connect(submix, 1, output);
    System* system = engine.mpSystem;
    system->ExecuteCommandsLock();
    system->ExecuteCommands();
    // Called with the execute lock still held, after ExecuteCommands has applied the connections.
    // Here it returns 3, matching the three stages 0, 1 and 2 checked below.
    EXPECT_EQ(system->SetVoiceProcessingStages(), 3u);
    system->ExecuteCommandsUnlock();
    ASSERT_EQ(system->mActiveVoiceCount, 4u);
    const VoiceListNode* v = system->mpActiveVoices;
    // a and b share stage 0, so either may come first.
    EXPECT_TRUE(
        (v[0].mpVoice == a && v[1].mpVoice == b) || (v[0].mpVoice == b && v[1].mpVoice == a));
    EXPECT_EQ(v[2].mpVoice, submix);
    EXPECT_EQ(v[3].mpVoice, output);
    const uint32_t stages[] = {0, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].mpVoice->mProcessingStage, stages[i]) << i;
    }
    // Set only on the voice that carries the FakeDac plug-in.
    EXPECT_EQ(output->mOutputKind, 1);
}

TEST(AudioVoiceGraph, ASendLoopIsBrokenAtTheConnectionThatClosesIt)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    Voice* output = engine.MakeVoice({ReceiverDesc(), FakeDacDesc()});
    // b feeds the output and a; a feeds b back.
    Voice* b = engine.MakeVoice({ReceiverDesc(), SenderDesc(), SenderDesc()});
    Voice* a = engine.MakeVoice({ReceiverDesc(), SenderDesc()});
    // These connections form the loop a to b to a, with b also feeding the output.
    Connect(b, 1, output);
    Connect(b, 2, a);
    Connect(a, 1, b);
    System* system = engine.mpSystem;
    system->ExecuteCommandsLock();
    system->ExecuteCommands();
    EXPECT_EQ(system->SetVoiceProcessingStages(), 3u);
    system->ExecuteCommandsUnlock();
    ASSERT_EQ(system->mActiveVoiceCount, 3u);
    // The order a, b, output honours a feeding b and drops the link from b to a.
    EXPECT_EQ(system->mpActiveVoices[0].mpVoice, a);
    EXPECT_EQ(system->mpActiveVoices[1].mpVoice, b);
    EXPECT_EQ(system->mpActiveVoices[2].mpVoice, output);
}

TEST(AudioVoiceGraph, VoicesThatNoRootReachesAreStillProcessed)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    Voice* output = engine.MakeVoice({ReceiverDesc(), FakeDacDesc()});
    Voice* a = engine.MakeVoice({ReceiverDesc(), SenderDesc()});
    Voice* b = engine.MakeVoice({ReceiverDesc(), SenderDesc()});
    // a and b feed each other, but neither feeds the output, so no root reaches them.
    Connect(a, 1, b);
    Connect(b, 1, a);
    System* system = engine.mpSystem;
    system->ExecuteCommandsLock();
    system->ExecuteCommands();
    system->SetVoiceProcessingStages();
    system->ExecuteCommandsUnlock();
    ASSERT_EQ(system->mActiveVoiceCount, 3u);
    bool seen[3] = {};
    for (uint32_t i = 0; i < 3; ++i) {
        Voice* v = system->mpActiveVoices[i].mpVoice;
        // Slot 0 is the output, slot 1 is a, and slot 2 is anything else. With three entries, all
        // three set means each voice appears exactly once.
        seen[v == output ? 0 : v == a ? 1 : 2] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(AudioPlugInFramework, RegistrationSignalsAndConnections)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    System* system = engine.mpSystem;
    PlugInRegistry* registry = system->GetPlugInRegistry();
    CountingAllocator other;
    // A second registration keeps the first and its allocator.
    EXPECT_EQ(registry->RegisterPlugInRunTime(SineSource::Desc(), &other), SineSource::Desc());
    EXPECT_EQ(SineSource::Desc()->mpAllocator, nullptr);
    // SineSource is found by its id, and an unknown id gives null.
    EXPECT_EQ(registry->GetPlugInHandle(FourCc("TSn0")), SineSource::Desc());
    EXPECT_EQ(registry->GetPlugInHandle(FourCc("none")), nullptr);

    Voice* sender = engine.MakeVoice({SineSource::Desc(), SenderDesc()});
    Voice* sender2 = engine.MakeVoice({SineSource::Desc(), SenderDesc()});
    Voice* receiver = engine.MakeVoice({ReceiverDesc(), FakeDacDesc()});
    // The sender plug-in has only signal 0.
    EXPECT_EQ(sender->GetPlugIn(1)->GetSignal(1), nullptr);
    Signal* out = sender->GetPlugIn(1)->GetSignal(0);
    Signal* in = receiver->GetPlugIn(0)->GetSignal(0);
    {
        SystemLock lock(system);
        unsigned used = system->mpFirstBuffer->mUsed;
        out->Connect(sender2->GetPlugIn(1)->GetSignal(0)); // two outputs: nothing posted
        EXPECT_EQ(system->mpFirstBuffer->mUsed, used);
        out->Connect(in);
        // Connecting the same pair from the input side still leaves a single link, as the mpNext
        // check shows.
        in->Connect(out); // the same pair from the other side
    }
    engine.MixFrame();
    EXPECT_EQ(out->mpTarget, in);
    EXPECT_EQ(in->mpConnected, out);
    EXPECT_EQ(out->mpNext, nullptr); // one connection
    // Once connected, the output writes straight into the receiver's mix buffer.
    ASSERT_NE(in->mMixBuffer.mpBuffer, nullptr);
    EXPECT_EQ(out->mMixBuffer.mpBuffer, in->mMixBuffer.mpBuffer);
    {
        SystemLock lock(system);
        // Passing null disconnects, and after the next frame both sides forget each other.
        out->Connect(nullptr);
    }
    engine.MixFrame();
    EXPECT_EQ(out->mpTarget, nullptr);
    EXPECT_EQ(in->mpConnected, nullptr);
}

TEST(AudioPlugInFramework, AFailedPlugInFailsTheVoiceAndFreesItsBlock)
{
    static PlugInDescRunTime failing = *SineSource::Desc();
    // A copy of SineSource's desc with its own id and a create callback that always fails.
    failing.mId = FourCc("TFl0");
    failing.mpCreateInstance = [](PlugIn*, const Param*) { return false; };
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    // Counts live blocks before the attempt. A failed voice must leave the count unchanged, so the
    // block taken for it was freed.
    int live = allocator.mLive;
    EXPECT_EQ(engine.MakeVoice({SineSource::Desc(), &failing}), nullptr);
    EXPECT_EQ(allocator.mLive.load(), live);
}

} // namespace
