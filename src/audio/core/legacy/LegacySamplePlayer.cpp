/*
 * Registers the plug-in kinds and the decoder the older player needs, once, on first use. For each
 * asset it reads the file header and builds one voice whose chain runs player, rechannel,
 * resample, high-pass, low-pass, an optional auxiliary send, gain, a six-channel panner and a
 * final send. The player holds pointers into that chain and turns input numbers, azimuths and
 * pause requests into plug-in attributes. It stores the master, dry and auxiliary levels and the
 * pitch so that their products and restored values can be worked out again. Its memory comes from
 * the engine's allocator, and Release gives it back.
 */
#include "audio/core/legacy/LegacySamplePlayer.h"

#include "audio/core/PlugInRegistry.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/core/decoders/DecoderRegistry.h"
#include "audio/core/plugins/Gain.h"
#include "audio/core/plugins/Send.h"
#include "audio/core/plugins/ShapePlugIns.h"
#include "audio/core/sndplayer/SndPlayer1.h"

#include <new>

namespace Qorv::Audio::Core {

LegacySamplePlayerFactory LegacySamplePlayerFactory::sInstance;
PlugIn* LegacySamplePlayerFactory::spAuxiliarySubMix = nullptr;
PlugIn* LegacySamplePlayerFactory::spMasteringSubMix = nullptr;
bool LegacySamplePlayerFactory::sbRegistered = false;

namespace {

// An angle of 16384 units becomes 90 degrees.
constexpr float kAngleToDegrees = 360.0f / 65536.0f;

} // namespace

void LegacySamplePlayerFactory::RegisterPlugIns(System* system)
{
    PlugInRegistry* registry = system->CreatePlugInRegistry();
    spMasteringSubMix = system->GetMasteringSubMix();
    for (PlugInDescRunTime* desc : {Gain::GetPlugInDescRunTime(),
             HighPassIir2::GetPlugInDescRunTime(), LowPassIir2::GetPlugInDescRunTime(),
             Pan2D1::GetPlugInDescRunTime(), SndPlayer1::GetPlugInDescRunTime(),
             Rechannel::GetPlugInDescRunTime(), Resample::GetPlugInDescRunTime()}) {
        registry->RegisterPlugInRunTime(desc, nullptr);
    }
    registry->RegisterPlugInRunTime(Send::GetPlugInDescRunTime(), nullptr);
    if (DecoderRegistry* decoders = system->GetDecoderRegistry()) {
        decoders->RegisterDecoder(DecoderRegistry::GetXas1Desc());
    }
    // Set last, so CreateInstance registers only once; Release clears it, and the next
    // CreateInstance registers again.
    sbRegistered = true;
}

void LegacySamplePlayerFactory::Release()
{
    sbRegistered = false;
}

LegacySamplePlayer* LegacySamplePlayerFactory::CreateInstance(const void* asset, int priority,
    const int* angles, const char* name, int startOffset, const LegacyPlayerInputAccessor*)
{
    System* system = System::GetInstance();
    if (!system || !asset) {
        return nullptr;
    }
    if (!sbRegistered) {
        RegisterPlugIns(system);
    }
    SndPlayer1::FileInfo info {};
    if (SndPlayer1::GetFileInfo(asset, &info) < 0) {
        return nullptr;
    }
    unsigned n = info.mChannels;
    // Indices of the mono azimuth, the front angle and the rear angle.
    static const int kPicks[5][3] = {{0, 0, 0}, {0, 1, 0}, {1, 2, 4}, {0, 1, 3}, {1, 2, 4}};
    // Channel counts outside 1 to 4, zero included, use the last row.
    const int* pick = kPicks[n >= 1 && n <= 4 ? n - 1 : 4];
    // Built with placement new in engine memory; Release runs the destructor and frees it, so the
    // player ends through Release rather than delete.
    void* memory = system->Alloc("LegacySamplePlayer", sizeof(LegacySamplePlayer), 16);
    if (!memory) {
        return nullptr;
    }
    auto* player = new (memory) LegacySamplePlayer();
    player->mChannels = uint8_t(n);
    player->mDuration
        = info.mSampleRate ? double(info.mSampleCount) / double(info.mSampleRate) : 0.0;
    uint8_t channels = uint8_t(n);
    // Nine slots hold the five fixed plug-ins plus the optional send, the gain, the panner and the
    // final send.
    PlugInConfig1 configs[9] = {{nullptr, SndPlayer1::GetPlugInDescRunTime(), channels},
        {nullptr, Rechannel::GetPlugInDescRunTime(), channels},
        {nullptr, Resample::GetPlugInDescRunTime(), channels},
        {nullptr, HighPassIir2::GetPlugInDescRunTime(), channels},
        {nullptr, LowPassIir2::GetPlugInDescRunTime(), channels}};
    unsigned count = 5;
    int auxiliaryIndex = -1;
    if (spAuxiliarySubMix) {
        // The auxiliary send moves the later plug-ins down by one, so their indices are recorded
        // rather than fixed.
        auxiliaryIndex = int(count);
        configs[count++] = {nullptr, Send::GetPlugInDescRunTime(), channels};
    }
    int gainIndex = int(count);
    configs[count++] = {nullptr, Gain::GetPlugInDescRunTime(), channels};
    int panIndex = int(count);
    configs[count++] = {nullptr, Pan2D1::GetPlugInDescRunTime(), 6};
    int sendIndex = int(count);
    configs[count++] = {nullptr, Send::GetPlugInDescRunTime(), 6};
    player->mpVoice = Voice::CreateInstance(system, count, configs);
    if (!player->mpVoice) {
        player->Release();
        return nullptr;
    }
    Voice* voice = player->mpVoice;
    voice->mpName = "LegacySamplePlayer";
    voice->SetPriority(float(priority) * 0.01f);
    player->mpPlayer = voice->GetPlugIn(0);
    player->mpResample = voice->GetPlugIn(2);
    player->mpHighPass = voice->GetPlugIn(3);
    player->mpLowPass = voice->GetPlugIn(4);
    player->mpAuxiliarySend
        = auxiliaryIndex >= 0 ? voice->GetPlugIn(unsigned(auxiliaryIndex)) : nullptr;
    player->mpGain = voice->GetPlugIn(unsigned(gainIndex));
    player->mpPan = voice->GetPlugIn(unsigned(panIndex));

    Param play[10];
    InitEventParams(system, player->mpPlayer->mpDesc, SndPlayer1::kEventPlay, play);
    play[SndPlayer1::kPlaySeekTime].SetDouble(startOffset > 0 ? double(startOffset) : 0.0);
    play[SndPlayer1::kPlayFileName].SetPointer(name);
    play[SndPlayer1::kPlayImage].SetPointer(asset);
    play[SndPlayer1::kPlayPoolId].SetUint(kTag);
    play[SndPlayer1::kPlayEndVoice].SetInt(1);
    player->mpPlayer->Event1(SndPlayer1::kEventPlay, play);
    // The handle is read back from the same parameter array after the Play event; GetOutputs
    // compares the player's attribute 0 with it.
    player->mHandle = play[SndPlayer1::kPlayHandle].GetFloat();

    if (player->mpAuxiliarySend) {
        player->mpAuxiliarySend->GetSignal(0)->Connect(spAuxiliarySubMix->GetSignal(0));
        // The auxiliary send starts silent, which matches the default auxiliary level of 0 until
        // SetInput supplies one.
        player->mpAuxiliarySend->SetAttributeFloat(0, 0.0f);
    }
    // Mono sets the panner's azimuth directly and clears the flag, so SetAzimuth will not reset
    // the speaker angles. Two or more channels set attribute 1 to 0 and attribute 7 from the front
    // angle, and attribute 8 only from three channels up.
    if (angles) {
        if (n < 2) {
            player->mpPan->SetAttributeFloat(0, float(angles[pick[0]]) * kAngleToDegrees);
            player->mbPanAnglesUnset = 0;
        } else {
            player->mpPan->SetAttributeFloat(1, 0.0f);
            player->mpPan->SetAttributeFloat(7, float(angles[pick[1]]) * kAngleToDegrees);
            if (n > 2) {
                player->mpPan->SetAttributeFloat(8, float(angles[pick[2]]) * kAngleToDegrees);
            }
        }
    }
    if (spMasteringSubMix) {
        voice->GetPlugIn(unsigned(sendIndex))
            ->GetSignal(0)
            ->Connect(spMasteringSubMix->GetSignal(0));
    }
    return player;
}

void LegacySamplePlayer::SetInput(int selector, int value)
{
    // Levels use 32767 as full scale, so 16384 gives about 0.5.
    float v = float(value) / 32767.0f;
    switch (selector) {
    case kInputPitch:
        // 4.12 fixed point: 4096 is 1.0 and 8192 is 2.0. It is stored so that Unpause can restore
        // it.
        mLastPitch = float(value) / 4096.0f;
        mpResample->SetAttributeFloat(0, mLastPitch);
        break;
    case kInputMasterLevel:
        mMasterLevel = v;
        // Gain carries master x dry and the auxiliary send carries master x auxiliary, so a change
        // to one level recomputes the products from the stored others.
        mpGain->SetAttributeFloat(0, v * mDryLevel);
        if (mpAuxiliarySend) {
            mpAuxiliarySend->SetAttributeFloat(0, mMasterLevel * mAuxiliaryLevel);
        }
        break;
    case kInputAuxiliaryLevel:
        mAuxiliaryLevel = v;
        if (mpAuxiliarySend) {
            mpAuxiliarySend->SetAttributeFloat(0, v * mMasterLevel);
        }
        break;
    case kInputLowPass:
        mpLowPass->SetAttributeFloat(0, float(value));
        break;
    case kInputHighPass:
        mpHighPass->SetAttributeFloat(0, float(value));
        break;
    case kInputDryLevel:
        mDryLevel = v;
        mpGain->SetAttributeFloat(0, v * mMasterLevel);
        break;
    default:
        break;
    }
}

void LegacySamplePlayer::SetAzimuth(int angle, const int (*)[6][6])
{
    // The first call after creation replaces the panner's attributes 7 and 8 with Pan2D1's
    // defaults, unless CreateInstance cleared the flag.
    if (mbPanAnglesUnset) {
        mpPan->SetAttributeFloat(7, Pan2D1::sDefaultConstructorFrontAngle);
        mpPan->SetAttributeFloat(8, Pan2D1::sDefaultConstructorRearAngle);
        mbPanAnglesUnset = 0;
    }
    mpPan->SetAttributeFloat(0, float(angle) * kAngleToDegrees);
}

int LegacySamplePlayer::GetOutputs(int count, int* out)
{
    for (int i = 0; i < count; ++i) {
        out[i] = 0;
    }
    if (!mpVoice || mpVoice->GetState() == Voice::kStateExpelled) {
        return 2;
    }
    if (count < 3) {
        return 1;
    }
    out[0] = 1;
    // Before the player's attribute 0 reaches the handle, nothing counts as played. After that, a
    // 2.5 s duration with 1.0 s played gives out[1] = 1500 and out[2] = 1000.
    if (mpPlayer->GetAttributeFloat(0) < mHandle) {
        out[2] = 0;
        out[1] = int(mDuration * 1000.0);
    } else {
        double played = mpPlayer->GetAttributeDouble(1);
        out[2] = int(played * 1000.0);
        out[1] = int((mDuration - played) * 1000.0);
    }
    return 1;
}

void LegacySamplePlayer::Pause()
{
    // Zeroing gain, send and rate silences and halts the voice, and keeps the stored levels and
    // pitch that Unpause restores.
    mpGain->SetAttributeFloat(0, 0.0f);
    if (mpAuxiliarySend) {
        mpAuxiliarySend->SetAttributeFloat(0, 0.0f);
    }
    mpResample->SetAttributeFloat(0, 0.0f);
    mbPaused = true;
}

void LegacySamplePlayer::Unpause()
{
    mpGain->SetAttributeFloat(0, mMasterLevel * mDryLevel);
    if (mpAuxiliarySend) {
        mpAuxiliarySend->SetAttributeFloat(0, mMasterLevel * mAuxiliaryLevel);
    }
    mpResample->SetAttributeFloat(0, mLastPitch);
    mbPaused = false;
}

void LegacySamplePlayer::Release()
{
    // The voice goes first and the player's own memory last; this must not be touched after Free.
    System* system = System::GetInstance();
    if (mpVoice) {
        mpVoice->Release();
    }
    this->~LegacySamplePlayer();
    if (system) {
        system->Free(this);
    }
}

} // namespace Qorv::Audio::Core
