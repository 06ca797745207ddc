#pragma once
// The game's sound and music manager: a fixed list of 27 sounds (24 effects,
// then 3 music tracks) and a list of sounds loaded at run time, each played
// on a facade voice of its own; effect and music volumes; the music track
// and mode; and the player's own music taking precedence over the game's.
// Main thread only.

#include "audio/facade/QorvAudioCoreWrapper.h"

#include <cstdint>

namespace Qorv::VantryDavivov {

class AudioManager {
public:
    // The fixed list; ids sharing a file can play at the same time.
    enum SoundID : int {
        kSoundCardDrawn = 0,
        kSoundMoneyGain = 1,
        kSoundMoneyLoss = 2,
        kSoundDiceRoll1 = 3,
        kSoundDiceRoll2 = 4,
        kSoundDiceRoll3 = 5,
        kSoundDiceSettle1 = 6,
        kSoundDiceSettle2 = 7,
        kSoundDiceSettle3 = 8,
        kSoundJailArrest = 9,
        kSoundJailRelease = 10,
        kSoundPropertyPurchase1 = 11,
        kSoundPropertyPurchase2 = 12,
        kSoundPropertyUpgrade = 13,
        kSoundSelect = 14,
        kSoundAuctionBid = 15,
        kSoundAuctionEnd = 16,
        kSoundConfirm1 = 17,
        kSoundConfirm2 = 18,
        kSoundConfirm3 = 19,
        kSoundMenuSelect = 20,
        kSoundMenuBack = 21,
        kSoundMenuSlideIn = 22,
        kSoundMenuSlideOut = 23,
        kMusicGameplay = 24,
        kMusicTension = 25,
        kMusicTrade = 26,
    };
    // -1 off; 1 repeat the track when it ends; 0 go on to the next track.
    using BGMMode = int;
    static constexpr int kSoundCount = 27;
    static constexpr int kFirstMusic = 24;
    static constexpr float kVolumeScale = 0.3f;

    struct Sound {
        Audio::SoundData mData;
        Audio::Core::Voice* mpVoice = nullptr;
        float mHandle = 0.0f;
    };

    static AudioManager* GetInstance(Allocator::ICoreAllocator* allocator);
    static void Destroy();

    void Play(SoundID id);
    void Stop(SoundID id);
    // Run-time sounds, by index in their list.
    void Play(int index);
    void Stop(int index);
    bool IsPlaying(int index);
    void SetVolume(int index, float volume);
    // Loads `name` (a path when `isPath`, else a file under "Sounds/");
    // answers its index.
    int LoadSound(const char* name, bool isPath);
    void UnloadSound(int index);

    void SetSFXVolume(float volume);
    void SetBGMVolume(float volume);
    void SetBGMTrackNumber(SoundID track);
    void SetBGMMode(BGMMode mode);
    // The loop count some callers pass is not used.
    void PlayBGM(int loops = -1);
    // -1 when the music is off; else stops the current track; 0.
    int StopBGM();
    // Once per frame; `dt` is not used.
    void Update(unsigned dt);

    // Neighbours above the manager that it calls, set by the application
    // module and the options screen; unset: no download folder is searched,
    // nothing is refreshed.
    static const char* (*sGetRootDownloadDir)();
    static void (*sRefreshOptionsScreen)();

    const char* mFileNames[kSoundCount];
    Sound mSounds[kSoundCount];
    Sound* mpRunTime = nullptr;
    int mRunTimeCount = 0;
    int mRunTimeCapacity = 0;
    Allocator::ICoreAllocator* mpAllocator;
    float mSFXVolume = 1.0f;
    float mBGMVolume = 1.0f;
    int mBGMTrack = -1; // a music id, or -1
    BGMMode mBGMMode = -1;
    bool mUserMusicActive = false;
    bool mUserMusicSeen = false;
    bool mMusicStarted = false;

private:
    explicit AudioManager(Allocator::ICoreAllocator* allocator);
    ~AudioManager();

    bool Locate(const char* name, char* path, unsigned capacity) const;
    bool Load(const char* path, Audio::SoundData* data);
    void PlaySound(Sound& sound, float volume);
    // Frees sound data once no voice can read it any more.
    void Retire(Sound& sound);
    void FreeRetired(bool all);

    // Data of a sound that a voice may still be reading.
    struct Retired {
        Audio::SoundData mData;
        unsigned mStamp; // no voice reads it once this is complete
    };
    static constexpr int kRetiredSlots = 16;
    Retired mRetired[kRetiredSlots] = {};
};

} // namespace Qorv::VantryDavivov
