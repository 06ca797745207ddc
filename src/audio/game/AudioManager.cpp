/*
 * Loads sound files into memory and plays each sound on a facade voice of its own, with separate
 * effect and music volumes and background music that repeats or moves to the next track. The
 * constructor starts the facade and preloads only the effects. Play loads a music track only when
 * it is asked for, after retiring the other tracks. Retire hands sound data to a slot stamped with
 * the engine's command time stamp, and FreeRetired frees it once that command is complete. Update
 * must run once per frame: it clears pointers to voices the facade has released, frees retired
 * data and keeps the music going.
 */
#include "audio/game/AudioManager.h"

#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "core/thread/ThreadTime.h"
#include "core/trace/TracePoint.h"
#include "files/io/AssetStream.h"
#include "files/io/File.h"
#include "files/io/StorageDirectory.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace Qorv::VantryDavivov {

using Audio::QorvAudioCoreWrapper;

namespace {

// The singleton; only GetInstance creates it and only Destroy frees it.
AudioManager* spInstance = nullptr;

// Indexed by SoundID. Ids that share a file each keep their own copy of the data and their own
// voice, so they can sound together. Entries from kFirstMusic on are the music tracks.
const char* const kFileNames[AudioManager::kSoundCount] = {
    "UI_general_treasury.snr",
    "UI_general_money_gain.snr",
    "UI_general_money_lose.snr",
    "OBJ_general_dice_roll_01.snr",
    "OBJ_general_dice_roll_01.snr",
    "OBJ_general_dice_roll_01.snr",
    "OBJ_general_dice_settle_01.snr",
    "OBJ_general_dice_settle_01.snr",
    "OBJ_general_dice_settle_01.snr",
    "UI_general_jail_arrest.snr",
    "UI_general_jail_release.snr",
    "UI_general_property_purchase.snr",
    "UI_general_property_purchase.snr",
    "OBJ_general_property_upgrade.snr",
    "snd_sys_select.snr",
    "SFX_AUCTION_BID_FEEDBACK_04.snr",
    "SFX_AUCTION_END_FEEDBACK_03.snr",
    "snd_sys_confirm.snr",
    "snd_sys_confirm.snr",
    "snd_sys_confirm.snr",
    "SFX_MENU_SELECT_MAIN_02.snr",
    "SFX_MENU_SELECT_BACK.snr",
    "SFX_MENU_SLIDE_IN.snr",
    "SFX_MENU_SLIDE_OUT.snr",
    "MU_Vantry_Gameplay_Lp.snr",
    "MU_Vantry_Tension_Lp.snr",
    "MU_Vantry_Trade_Lp.snr",
};

// Locate reports false for a path that would not fit, since snprintf then returns at least this
// many characters.
constexpr unsigned kPathCapacity = 1024;

bool IsMusic(int id)
{
    // An unset track (-1) and every effect id give false.
    return id >= AudioManager::kFirstMusic && id < AudioManager::kSoundCount;
}

} // namespace

const char* (*AudioManager::sGetRootDownloadDir)() = nullptr;
void (*AudioManager::sRefreshOptionsScreen)() = nullptr;

AudioManager* AudioManager::GetInstance(Allocator::ICoreAllocator* allocator)
{
    // Only the first call that passes an allocator creates the instance; later allocators are
    // ignored. A null allocator before creation, or a failed Alloc, gives null, and a later call
    // can try again.
    if (!spInstance && allocator) {
        void* memory = allocator->Alloc(sizeof(AudioManager), "AudioManager", 0, 16, 0);
        spInstance = memory ? new (memory) AudioManager(allocator) : nullptr;
    }
    return spInstance;
}

void AudioManager::Destroy()
{
    if (!spInstance) {
        return;
    }
    // The allocator is read out before the destructor runs, because the object cannot be read
    // after it.
    Allocator::ICoreAllocator* allocator = spInstance->mpAllocator;
    spInstance->~AudioManager();
    allocator->Free(spInstance, 0);
    spInstance = nullptr;
}

AudioManager::AudioManager(Allocator::ICoreAllocator* allocator)
    : mpAllocator(allocator)
{
    std::memcpy(mFileNames, kFileNames, sizeof(mFileNames));
    // Strategy 0 makes the facade's Update release finished voices, which is why Update below
    // clears mpVoice for voices the facade no longer lists.
    QorvAudioCoreWrapper::Init(allocator, QorvAudioCoreWrapper::kFacadeReleasesVoices, nullptr,
        QorvAudioCoreWrapper::kOwnLock);
    char path[kPathCapacity];
    // Music is not preloaded; Play loads it on demand so that at most one track is held in memory.
    // A sound whose file is not found or fails to load keeps empty data.
    for (int id = 0; id < kFirstMusic; ++id) {
        if (Locate(mFileNames[id], path, sizeof(path))) {
            Load(path, &mSounds[id].mData);
        }
    }
}

AudioManager::~AudioManager()
{
    // The engine goes first, so that no voice reads the data freed below.
    QorvAudioCoreWrapper::Shutdown();
    for (Sound& sound : mSounds) {
        mpAllocator->Free(const_cast<uint8_t*>(sound.mData.mpData), 0);
    }
    for (int i = 0; i < mRunTimeCount; ++i) {
        mpAllocator->Free(const_cast<uint8_t*>(mpRunTime[i].mData.mpData), 0);
    }
    if (mpRunTime) {
        mpAllocator->Free(mpRunTime, 0);
    }
    // Frees the data still waiting in the retired slots; it waits on a slot's stamp only while the
    // facade's system pointer is non-null.
    FreeRetired(true);
}

bool AudioManager::Locate(const char* name, char* path, unsigned capacity) const
{
    // The download folder wins only when a root is given and the file exists there. For root
    // "/dl/" and name "a.snr" the path is "/dl/Sounds/a.snr", so the root must end with a
    // separator.
    const char* root = sGetRootDownloadDir ? sGetRootDownloadDir() : nullptr;
    if (root && std::snprintf(path, capacity, "%sSounds/%s", root, name) < int(capacity)
        && IO::File::Exists(path)) {
        return true;
    }
    IO::Path::PathString8 bundle;
    IO::StorageDirectory::GetAppBundledResourceDirectory(bundle);
    // The bundled path is not checked for existence; a missing file shows up as Load failing to
    // open it.
    return std::snprintf(path, capacity, "%sSounds/%s", bundle.c_str(), name) < int(capacity);
}

bool AudioManager::Load(const char* path, Audio::SoundData* data)
{
    IO::AssetStream stream(path, IO::AssetStream::kModeFile, mpAllocator);
    if (!stream.Open()) {
        QORV_TRACE("Audio", 50, "cannot open sound %s", path);
        return false;
    }
    uint32_t size = stream.GetSize();
    // Empty files are rejected, and the upper bound keeps the size within 31 bits.
    if (size == 0 || size > 0x7FFFFFFF) {
        stream.Close();
        return false;
    }
    auto* bytes
        = static_cast<uint8_t*>(mpAllocator->Alloc(size, "AudioManager::LoadSound", 0, 16, 0));
    if (!bytes) {
        stream.Close();
        return false;
    }
    uint32_t read = stream.Read(bytes, size);
    stream.Close();
    // On a short read the buffer is freed and `data` is left unchanged; it is written only on full
    // success.
    if (read != size) {
        mpAllocator->Free(bytes, 0);
        return false;
    }
    // From here the buffer belongs to the Sound; it is freed through Retire and FreeRetired or by
    // the destructor.
    data->mpData = bytes;
    data->mSize = size;
    return true;
}

// If no voice can be created, the sound keeps its previous voice pointer and handle.
void AudioManager::PlaySound(Sound& sound, float volume)
{
    Audio::Core::Voice* voice = QorvAudioCoreWrapper::CreateVoice();
    if (!voice) {
        return;
    }
    // The volume is set before Play so that the sound's first frames already use it.
    QorvAudioCoreWrapper::SetVolume(voice, volume);
    sound.mHandle = QorvAudioCoreWrapper::Play(voice, &sound.mData);
    sound.mpVoice = voice;
}

void AudioManager::Play(SoundID id)
{
    // The int casts reject ids outside 0 to 26 without indexing the array.
    if (int(id) < 0 || int(id) >= kSoundCount) {
        return;
    }
    Sound& sound = mSounds[id];
    if (sound.mpVoice && QorvAudioCoreWrapper::IsPlaying(sound.mpVoice, sound.mHandle)) {
        return; // a sound is not restarted while it plays
    }
    if (IsMusic(id)) {
        // One music track in memory at a time.
        for (int music = kFirstMusic; music < kSoundCount; ++music) {
            // Every track is retired, including the one asked for, so its data is loaded afresh
            // below. For example, asking for track 25 while 24 plays stops 24 and queues its data,
            // then loads 25.
            Retire(mSounds[music]);
        }
        char path[kPathCapacity];
        if (Locate(mFileNames[id], path, sizeof(path))) {
            Load(path, &sound.mData);
        }
    }
    PlaySound(sound, IsMusic(id) ? mBGMVolume : mSFXVolume);
}

void AudioManager::Stop(SoundID id)
{
    if (int(id) < 0 || int(id) >= kSoundCount || !mSounds[id].mpVoice) {
        return;
    }
    QorvAudioCoreWrapper::Stop(mSounds[id].mpVoice);
    // With strategy 0 the facade's Stop also releases the voice, so the pointer is dropped at
    // once.
    mSounds[id].mpVoice = nullptr;
}

// Run-time sounds always start at the effect volume and are never reloaded here.
void AudioManager::Play(int index)
{
    if (index < 0 || index >= mRunTimeCount) {
        return;
    }
    Sound& sound = mpRunTime[index];
    if (sound.mpVoice && QorvAudioCoreWrapper::IsPlaying(sound.mpVoice, sound.mHandle)) {
        return;
    }
    PlaySound(sound, mSFXVolume);
}

void AudioManager::Stop(int index)
{
    if (index < 0 || index >= mRunTimeCount || !mpRunTime[index].mpVoice) {
        return;
    }
    QorvAudioCoreWrapper::Stop(mpRunTime[index].mpVoice);
    mpRunTime[index].mpVoice = nullptr;
}

bool AudioManager::IsPlaying(int index)
{
    if (index < 0 || index >= mRunTimeCount || !mpRunTime[index].mpVoice) {
        return false;
    }
    return QorvAudioCoreWrapper::IsPlaying(mpRunTime[index].mpVoice, mpRunTime[index].mHandle);
}

// The volume lasts only for the current voice; the next Play starts again from mSFXVolume.
void AudioManager::SetVolume(int index, float volume)
{
    if (index >= 0 && index < mRunTimeCount && mpRunTime[index].mpVoice) {
        QorvAudioCoreWrapper::SetVolume(mpRunTime[index].mpVoice, volume);
    }
}

int AudioManager::LoadSound(const char* name, bool isPath)
{
    // Capacity doubles, starting at 4 (0, 4, 8, 16). If the allocation fails, -1 is returned and
    // the list is left as it was.
    if (mRunTimeCount == mRunTimeCapacity) {
        int capacity = mRunTimeCapacity ? mRunTimeCapacity * 2 : 4;
        auto* grown = static_cast<Sound*>(mpAllocator->Alloc(
            sizeof(Sound) * size_t(capacity), "AudioManager::mRunTime", 0, 16, 0));
        if (!grown) {
            return -1;
        }
        for (int i = 0; i < mRunTimeCount; ++i) {
            new (&grown[i]) Sound(mpRunTime[i]);
        }
        if (mpRunTime) {
            mpAllocator->Free(mpRunTime, 0);
        }
        mpRunTime = grown;
        mRunTimeCapacity = capacity;
    }
    // A slot is added and its index returned even when the file is not found or fails to load; its
    // data then stays empty.
    Sound* sound = new (&mpRunTime[mRunTimeCount]) Sound();
    char path[kPathCapacity];
    if (isPath) {
        std::snprintf(path, sizeof(path), "%s", name);
        Load(path, &sound->mData);
    } else if (Locate(name, path, sizeof(path))) {
        Load(path, &sound->mData);
    }
    return mRunTimeCount++;
}

void AudioManager::UnloadSound(int index)
{
    if (index < 0 || index >= mRunTimeCount) {
        return;
    }
    // Later entries move down one place, so their indices drop by one. Unloading index 1 of [A, B,
    // C] leaves [A, C], with C now at 1. Capacity is kept.
    Retire(mpRunTime[index]);
    for (int i = index; i + 1 < mRunTimeCount; ++i) {
        mpRunTime[i] = mpRunTime[i + 1];
    }
    mRunTimeCount--;
}

void AudioManager::Retire(Sound& sound)
{
    // Without data nothing is retired, and the voice is neither stopped nor dropped.
    if (!sound.mData.mpData) {
        return;
    }
    // A voice may still read the data: through a play command not run yet, or
    // a stopped voice not released yet. Stop the sound's voice and free the
    // data once every command posted so far has run.
    if (sound.mpVoice && QorvAudioCoreWrapper::IsActiveVoice(sound.mpVoice)) {
        QorvAudioCoreWrapper::Stop(sound.mpVoice);
    }
    sound.mpVoice = nullptr;
    Audio::Core::System* system = QorvAudioCoreWrapper::mQorvAudioCoreSystem;
    unsigned stamp = system ? system->GetCommandTimeStamp() : 0;
    Retired* slot = nullptr;
    // Picks the first empty slot; later empty slots are passed over.
    for (Retired& candidate : mRetired) {
        slot = !slot && !candidate.mData.mpData ? &candidate : slot;
    }
    if (!slot) {
        // FreeRetired(true) blocks until every one of the 16 slots has been freed, so slot 0 is
        // then empty.
        FreeRetired(true); // no slot left: wait for the oldest
        slot = &mRetired[0];
    }
    *slot = {sound.mData, stamp};
    // Clearing the data means the sound can be neither freed nor retired a second time.
    sound.mData = {};
}

void AudioManager::FreeRetired(bool all)
{
    Audio::Core::System* system = QorvAudioCoreWrapper::mQorvAudioCoreSystem;
    for (Retired& slot : mRetired) {
        if (!slot.mData.mpData) {
            continue;
        }
        // Without `all`, data whose stamp is not yet complete stays for a later frame. Without a
        // system, data is freed at once.
        if (!all && system && !system->IsCommandComplete(slot.mStamp)) {
            continue;
        }
        // With `all`, sleeps briefly between polls until the stamp's commands have run.
        while (all && system && !system->IsCommandComplete(slot.mStamp)) {
            Thread::ThreadSleep({0, 1000000});
        }
        mpAllocator->Free(const_cast<uint8_t*>(slot.mData.mpData), 0);
        slot = {};
    }
}

void AudioManager::SetSFXVolume(float volume)
{
    // Scaled by kVolumeScale, so a setting of 1.0 gives a gain of 0.3. It reaches effects that
    // hold a voice now; run-time sounds keep their gain until they are played again.
    mSFXVolume = volume * kVolumeScale;
    for (int id = 0; id < kFirstMusic; ++id) {
        if (mSounds[id].mpVoice) {
            QorvAudioCoreWrapper::SetVolume(mSounds[id].mpVoice, mSFXVolume);
        }
    }
}

void AudioManager::SetBGMVolume(float volume)
{
    mBGMVolume = volume * kVolumeScale;
    for (int id = kFirstMusic; id < kSoundCount; ++id) {
        if (mSounds[id].mpVoice) {
            QorvAudioCoreWrapper::SetVolume(mSounds[id].mpVoice, mBGMVolume);
        }
    }
}

void AudioManager::SetBGMTrackNumber(SoundID track)
{
    // Not checked; a non-music id makes PlayBGM and Update leave the music alone.
    mBGMTrack = track;
}

void AudioManager::SetBGMMode(BGMMode mode)
{
    mBGMMode = mode;
}

void AudioManager::PlayBGM(int)
{
    // Plays only while the music mode is on, mMusicStarted is set, the player's own music is off
    // and the track is a music id. Play itself will not restart a track that is playing.
    if (mBGMMode != -1 && mMusicStarted && !mUserMusicActive && IsMusic(mBGMTrack)) {
        Play(SoundID(mBGMTrack));
    }
}

int AudioManager::StopBGM()
{
    // Answers 0 whether or not a track was stopped.
    if (mBGMMode == -1) {
        return -1;
    }
    if (IsMusic(mBGMTrack)) {
        Sound& music = mSounds[mBGMTrack];
        if (music.mpVoice && QorvAudioCoreWrapper::IsPlaying(music.mpVoice, music.mHandle)) {
            QorvAudioCoreWrapper::Stop(music.mpVoice);
            music.mpVoice = nullptr;
        }
    }
    return 0;
}

void AudioManager::Update(unsigned)
{
    // Reacts once to each change of mUserMusicActive: the options screen is refreshed, and when
    // the player's music starts the game's track is stopped.
    if (mUserMusicActive != mUserMusicSeen) {
        mUserMusicSeen = mUserMusicActive;
        if (sRefreshOptionsScreen) {
            sRefreshOptionsScreen();
        }
        if (mUserMusicActive && mBGMMode != -1 && IsMusic(mBGMTrack)) {
            Sound& music = mSounds[mBGMTrack];
            if (music.mpVoice && QorvAudioCoreWrapper::IsPlaying(music.mpVoice, music.mHandle)) {
                QorvAudioCoreWrapper::Stop(music.mpVoice);
                music.mpVoice = nullptr;
            }
        }
    }
    // The facade releases finished voices first, so the sweeps below can drop every pointer to a
    // voice it no longer lists before any later IsPlaying or Stop uses it.
    QorvAudioCoreWrapper::Update();
    for (Sound& sound : mSounds) {
        if (sound.mpVoice && !QorvAudioCoreWrapper::IsActiveVoice(sound.mpVoice)) {
            sound.mpVoice = nullptr;
            sound.mHandle = 0.0f;
        }
    }
    for (int i = 0; i < mRunTimeCount; ++i) {
        if (mpRunTime[i].mpVoice && !QorvAudioCoreWrapper::IsActiveVoice(mpRunTime[i].mpVoice)) {
            mpRunTime[i].mpVoice = nullptr;
            mpRunTime[i].mHandle = 0.0f;
        }
    }
    FreeRetired(false);
    if (mBGMMode == -1 || mBGMTrack == -1 || !IsMusic(mBGMTrack)) {
        return;
    }
    Sound& music = mSounds[mBGMTrack];
    if (music.mpVoice && QorvAudioCoreWrapper::IsPlaying(music.mpVoice, music.mHandle)) {
        return;
    }
    // This also happens when the track has no voice yet, so with mode 0 and track 24 set, the
    // first Update starts 25. The order is 24, 25, 26, then back to 24. Mode 1 replays the same
    // track.
    if (mBGMMode == 0) {
        // Go on to the next track, from the last back to the first.
        mBGMTrack = mBGMTrack + 1 < kSoundCount ? mBGMTrack + 1 : kFirstMusic;
    }
    if (mMusicStarted && !mUserMusicActive) {
        Play(SoundID(mBGMTrack));
    }
}

} // namespace Qorv::VantryDavivov
