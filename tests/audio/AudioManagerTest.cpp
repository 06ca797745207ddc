/*
 * Tests the game's audio manager over an offline output sink that is pulled by hand, where one
 * frame is a 512-sample pull followed by the manager's Update. ManagerRig swaps in the offline
 * sink and a bundle folder and waits for the audio core's start command. When the rig is destroyed
 * it tears the manager down, restores the earlier sink settings and checks that every allocation
 * was freed. Each test runs either on the real bundle or on a generated bundle of short PCM files,
 * and it inspects the manager's sound slots, voices and run-time list directly.
 */
#include "AudioTestSupport.h"

#include "SndAssetWriter.h"
#include "WavFile.h"
#include "audio/core/OutputCapabilities.h"
#include "audio/core/sndplayer/SndPlayerFileFormat.h"
#include "audio/game/AudioManager.h"
#include "core/thread/ThreadTime.h"
#include "platform/audio/AudioSink.h"
#include "platform/audio/OfflineAudioSink.h"
#include "platform/os/StoragePaths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace AudioTest;
using Qorv::Audio::QorvAudioCoreWrapper;
using Qorv::VantryDavivov::AudioManager;

// The manager over an offline sink and a bundle directory.
class ManagerRig {
public:
    // The sink, the capabilities and the bundle folder are set before GetInstance, so the manager
    // starts on them. The rig then sleeps in steps of 1,000,000 ns until the core reports its
    // start command complete, and only after that does it take the current offline sink.
    explicit ManagerRig(const std::string& bundle)
        : mSaved(Platform::Audio::GetAudioSinkSettings())
    {
        Platform::Audio::SinkSettings settings;
        settings.mKind = Platform::Audio::SinkKind::kOffline;
        Platform::Audio::SelectAudioSink(settings);
        OutputCapabilities::Clear();
        Platform::Os::StoragePaths::SetBundleDirectory(bundle.c_str());
        mpManager = AudioManager::GetInstance(&mAllocator);
        while (!QorvAudioCoreWrapper::mQorvAudioCoreSystem->IsCommandComplete(
            QorvAudioCoreWrapper::mStartTimeStamp)) {
            Qorv::Thread::ThreadSleep({0, 1000000});
        }
        mpSink = Platform::Audio::OfflineAudioSink::GetCurrent();
    }
    // Teardown runs in the reverse order of setup. The live-allocation check comes after Destroy,
    // so any memory the manager still holds fails the test.
    ~ManagerRig()
    {
        AudioManager::Destroy();
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        Platform::Audio::SelectAudioSink(mSaved);
        OutputCapabilities::Clear();
        EXPECT_EQ(mAllocator.mLive.load(), 0);
    }
    // Pulls output and runs the manager's frame `n` times.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            mpSink->Pull(512);
            mpManager->Update(0);
        }
    }

    CountingAllocator mAllocator;
    AudioManager* mpManager = nullptr;
    Platform::Audio::OfflineAudioSink* mpSink = nullptr;

private:
    Platform::Audio::SinkSettings mSaved;
};

// A bundle of short sounds of our own: every file of the list, 0.1 s each.
std::string ShortBundle()
{
    // One bundle per process: tests run side by side would rewrite each other's files.
    std::string root = std::filesystem::temp_directory_path().string()
        + "/davivov-audio-manager-test-" + std::to_string(getpid());
    std::filesystem::create_directories(root + "/Sounds");
    // 2205 samples at 22050 Hz make 0.1 s of a constant mono level of 3000. This audio is encoded
    // once as big-endian 16-bit PCM and written out under each listed name.
    std::vector<int16_t> samples(2205, 3000);
    SoundAsset::AssetSettings settings;
    settings.mCodec = SoundAsset::Codec::kPcm16Big;
    SoundAsset::EncodedAsset asset;
    std::string error;
    SoundAsset::SndAssetWriter::Write(samples.data(), 2205, 1, 22050, settings, &asset, &error);
    for (const char* name : {"UI_general_treasury.snr", "OBJ_general_dice_roll_01.snr",
             "MU_Vantry_Gameplay_Lp.snr", "MU_Vantry_Tension_Lp.snr", "MU_Vantry_Trade_Lp.snr"}) {
        std::ofstream file(root + "/Sounds/" + name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(asset.mImage.data()),
            std::streamsize(asset.mImage.size()));
    }
    return root;
}

TEST(AudioManager, TheThreeDiceSoundsPlayAtOnceAndAPlayingSoundIsNotRestarted)
{
    ManagerRig rig(DAVIVOV_BUNDLE_DIR);
    AudioManager& m = *rig.mpManager;
    m.Play(AudioManager::kSoundDiceRoll1);
    m.Play(AudioManager::kSoundDiceRoll2);
    m.Play(AudioManager::kSoundDiceRoll3);
    // The three dice sounds sit in slots 3 to 5 and each gets its own voice. Playing the first one
    // again after two frames keeps the same voice instead of starting a new one.
    Voice* first = m.mSounds[3].mpVoice;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(m.mSounds[4].mpVoice, first);
    EXPECT_NE(m.mSounds[5].mpVoice, m.mSounds[4].mpVoice);
    rig.Frames(2);
    m.Play(AudioManager::kSoundDiceRoll1);
    EXPECT_EQ(m.mSounds[3].mpVoice, first);
    EXPECT_EQ(m.StopBGM(), -1); // the music is off
    m.Play(AudioManager::SoundID(27)); // not a sound: nothing
}

TEST(AudioManager, MusicRepeatsGivesWayToThePlayersOwnMusicAndComesBack)
{
    ManagerRig rig(ShortBundle());
    AudioManager& m = *rig.mpManager;
    // Gameplay music is read from slot 24 and tension music from slot 25. Nothing starts until
    // mMusicStarted is set, which the test sets directly.
    m.SetBGMTrackNumber(AudioManager::kMusicGameplay);
    m.SetBGMMode(1);
    m.Update(0);
    EXPECT_EQ(m.mSounds[24].mpVoice, nullptr); // the music has not been started
    m.mMusicStarted = true;
    m.Update(0);
    Voice* firstPlay = m.mSounds[24].mpVoice;
    ASSERT_NE(firstPlay, nullptr);
    int plays = 1;
    Voice* last = firstPlay;
    // Each 0.1 s play ends within a few frames, and a new voice pointer in slot 24 counts as a
    // restart. The loop stops after three plays or after 200 frames.
    for (int i = 0; i < 200 && plays < 3; ++i) {
        rig.Frames(1);
        if (m.mSounds[24].mpVoice && m.mSounds[24].mpVoice != last) {
            last = m.mSounds[24].mpVoice;
            ++plays;
        }
    }
    EXPECT_EQ(plays, 3); // mode 1: started again after each end

    // While mUserMusicActive is set, the game music stops on the next frame and stays off.
    // Clearing the flag brings it back within one frame.
    m.mUserMusicActive = true;
    rig.Frames(1);
    EXPECT_EQ(m.mSounds[24].mpVoice, nullptr);
    rig.Frames(30);
    EXPECT_EQ(m.mSounds[24].mpVoice, nullptr); // not while the player's music plays
    m.mUserMusicActive = false;
    rig.Frames(1);
    EXPECT_NE(m.mSounds[24].mpVoice, nullptr);

    // Another track: the first one's data stays until its voice has gone.
    m.StopBGM();
    m.SetBGMTrackNumber(AudioManager::kMusicTension);
    rig.Frames(3);
    EXPECT_NE(m.mSounds[25].mpVoice, nullptr);
    EXPECT_EQ(m.mSounds[24].mData.mpData, nullptr);
}

// The bundle's music is stored as in-house layer-3 blocks and plays: two
// seconds of the gameplay loop reach the output at about the loudness of its
// source.
TEST(AudioManager, TheBundlesMusicPlays)
{
    SoundAsset::WavData wav;
    std::string error;
    ASSERT_TRUE(SoundAsset::ReadWav(
        std::string(DAVIVOV_TEST_OUTPUT_DIR) + "/sound-wav/MU_Vantry_Gameplay_Lp.wav", &wav,
        &error));
    double source = 0.0;
    // Sums the squares of the source samples, scaled to ±1, over at most two seconds at 22050 Hz
    // for all channels, and turns the mean into decibels. A mean square of 0.01, for example,
    // gives -20 dB.
    size_t count = std::min<size_t>(wav.mSamples.size(), 2 * 22050 * wav.mChannels);
    for (size_t i = 0; i < count; ++i) {
        source += double(wav.mSamples[i]) * wav.mSamples[i] / (32768.0 * 32768.0);
    }
    double sourceDb = 10.0 * std::log10(source / double(count));
    ManagerRig rig(DAVIVOV_BUNDLE_DIR);
    AudioManager& m = *rig.mpManager;
    rig.mpSink->SetCapture(true);
    m.SetBGMTrackNumber(AudioManager::kMusicGameplay);
    m.SetBGMMode(1);
    m.mMusicStarted = true;
    m.Update(0);
    ASSERT_NE(m.mSounds[AudioManager::kMusicGameplay].mpVoice, nullptr);
    SndHeader header;
    ASSERT_TRUE(
        SndPlayerFileFormat::UnpackHeader(m.mSounds[AudioManager::kMusicGameplay].mData.mpData,
            m.mSounds[AudioManager::kMusicGameplay].mData.mSize, &header));
    EXPECT_EQ(header.mCodecIndex, 5); // QL31
    // The number of 512-sample pulls that covers two seconds. At 44100 Hz that is int(88200 /
    // 512), which is 172.
    int frames = int(2.0 * rig.mpSink->SampleRate() / 512);
    rig.Frames(frames);
    const std::vector<int16_t>& out = rig.mpSink->Captured();
    ASSERT_GT(out.size(), size_t(frames) * 512);
    double energy = 0.0;
    for (int16_t v : out) {
        energy += double(v) * v / (32768.0 * 32768.0);
    }
    // The 1e-30 keeps log10 finite if the capture is silent. The played level must land within 3
    // dB of the source level.
    double playedDb = 10.0 * std::log10(energy / double(out.size()) + 1e-30);
    EXPECT_GT(playedDb, sourceDb - 3.0);
    EXPECT_LT(playedDb, sourceDb + 3.0);
}

TEST(AudioManager, RunTimeSoundsMoveDownWhenOneIsUnloaded)
{
    std::string bundle = ShortBundle();
    ManagerRig rig(bundle);
    AudioManager& m = *rig.mpManager;
    EXPECT_EQ(m.LoadSound("UI_general_treasury.snr", false), 0);
    // A bare file name with false and a full path with true are loaded in turn, and they get
    // run-time indexes 0 and 1.
    EXPECT_EQ(m.LoadSound((bundle + "/Sounds/OBJ_general_dice_roll_01.snr").c_str(), true), 1);
    const uint8_t* second = m.mpRunTime[1].mData.mpData;
    ASSERT_NE(second, nullptr);
    m.Play(0);
    EXPECT_TRUE(m.IsPlaying(0));
    m.UnloadSound(0); // while it plays: its data waits for the voice
    // Unloading index 0 moves the rest down, so the former index 1 becomes index 0 and keeps its
    // data pointer. Index 5 lies past the list and reports that it is not playing.
    EXPECT_EQ(m.mRunTimeCount, 1);
    EXPECT_EQ(m.mpRunTime[0].mData.mpData, second);
    EXPECT_FALSE(m.IsPlaying(5));
    // These frames let the unloaded sound's voice finish, so its data can be freed before the rig
    // checks the allocator.
    rig.Frames(4);
}

// Renders the 24 effects one after another, writes them to a WAV file in the
// build folder and checks each one's loudness.
TEST(AudioManager, TheEffectsRenderAtTheirLoudness)
{
    ManagerRig rig(DAVIVOV_BUNDLE_DIR);
    AudioManager& m = *rig.mpManager;
    rig.mpSink->SetCapture(true);
    // Effects are the ids below kFirstMusic. Each one plays alone for up to 400 frames until its
    // voice clears, and only the samples captured since it started are measured.
    for (int id = 0; id < AudioManager::kFirstMusic; ++id) {
        SCOPED_TRACE(m.mFileNames[id]);
        size_t start = rig.mpSink->Captured().size();
        m.Play(AudioManager::SoundID(id));
        ASSERT_NE(m.mSounds[id].mpVoice, nullptr);
        int frames = 0;
        while (m.mSounds[id].mpVoice && frames < 400) {
            rig.Frames(1);
            ++frames;
        }
        EXPECT_LT(frames, 400);
        const std::vector<int16_t>& out = rig.mpSink->Captured();
        double peak = 0.0, energy = 0.0;
        for (size_t i = start; i < out.size(); ++i) {
            double v = std::abs(out[i]) / 32768.0;
            peak = v > peak ? v : peak;
            energy += v * v;
        }
        double rms = std::sqrt(energy / double(out.size() - start));
        // The peak must lie between -20 and -6 dBFS and the RMS above -50 dBFS. A peak of 0.25,
        // for example, is about -12 dB.
        EXPECT_GT(20.0 * std::log10(peak), -20.0);
        EXPECT_LT(20.0 * std::log10(peak), -6.0);
        EXPECT_GT(20.0 * std::log10(rms), -50.0);
    }
    SoundAsset::WavData wav;
    // The capture of all the effects is saved as one 44100 Hz stereo WAV file.
    wav.mRate = 44100;
    wav.mChannels = 2;
    wav.mSamples = rig.mpSink->Captured();
    EXPECT_TRUE(SoundAsset::WriteWav(DAVIVOV_TEST_OUTPUT_DIR "/audio-effects-render.wav", wav));
}

} // namespace
