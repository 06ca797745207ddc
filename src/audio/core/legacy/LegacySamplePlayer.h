#pragma once
// The older sample-player interface on top of the engine: a factory that
// builds, for one sound asset, a voice of player, rate, filter, gain, panner
// and send plug-ins, and a player that maps the interface's numbered inputs
// onto plug-in attributes. Callers hold the engine's client lock.

#include <cstdint>

namespace Qorv::Audio::Core {

class System;
class Voice;
class PlugIn;
class PlugInRegistry;
struct PlugInDescRunTime;

// The older interface's input accessor; passed through unused.
class LegacyPlayerInputAccessor;

class LegacySamplePlayer {
public:
    enum InputSelector : int {
        kInputPitch = 0, // 4.12 fixed point
        kInputMasterLevel = 2,
        kInputAuxiliaryLevel = 5,
        kInputLowPass = 6,
        kInputHighPass = 7,
        kInputDryLevel = 8,
    };

    virtual ~LegacySamplePlayer() = default;
    void SetInput(int selector, int value);
    // Angles in 65536 units per turn.
    void SetAzimuth(int angle, const int (*table)[6][6]);
    // Zeroes `count` outputs; 2 when the voice has finished, else 1 with
    // out[0] = 1, out[1] milliseconds left and out[2] milliseconds played.
    int GetOutputs(int count, int* out);
    void Pause();
    void Unpause();
    void Release();
    void PostUpdate() { }

    Voice* mpVoice = nullptr;
    PlugIn* mpPlayer = nullptr;
    PlugIn* mpResample = nullptr;
    PlugIn* mpHighPass = nullptr;
    PlugIn* mpLowPass = nullptr;
    PlugIn* mpAuxiliarySend = nullptr;
    PlugIn* mpGain = nullptr;
    PlugIn* mpPan = nullptr;
    float mLastPitch = 1.0f;
    float mMasterLevel = 1.0f;
    float mDryLevel = 1.0f;
    float mAuxiliaryLevel = 0.0f;
    float mHandle = -1.0f;
    double mDuration = 0.0;
    bool mbPaused = false;
    uint8_t mChannels = 0;
    uint8_t mbPanAnglesUnset = 1;
};

class LegacySamplePlayerFactory {
public:
    virtual ~LegacySamplePlayerFactory() = default;
    virtual LegacySamplePlayer* CreateInstance(const void* asset, int priority, const int* angles,
        const char* name, int startOffset, const LegacyPlayerInputAccessor* accessor);
    virtual void Release();

    void RegisterPlugIns(System* system);

    static LegacySamplePlayerFactory sInstance;
    // An auxiliary submix (effects return); null when there is none.
    static PlugIn* spAuxiliarySubMix;
    static PlugIn* spMasteringSubMix;
    static bool sbRegistered;
    // A four-character tag the Play requests carry.
    static constexpr uint32_t kTag = 0x4C535031; // "LSP1"
};

} // namespace Qorv::Audio::Core
