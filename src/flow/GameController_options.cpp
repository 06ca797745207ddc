// The player's options and the age gate in the preference store. Every store
// call is skipped while the store may not be written yet (m_bPrefsReady).
#include "flow/GameController.h"

#include "audio/game/AudioManager.h"
#include "core/stdc/DateTime.h"
#include "flow/Utils.h"
#include "rules/VantryPreferences.h"
#include "services/AdManager.h"

#include <cstring>

using Qorv::VantryDavivov::AudioManager;

namespace {

// Always false, so optionsLoad always reads the stored volumes.
bool OtherAudioPlaying()
{
    // Another application's audio never holds the game's back on this host.
    return false;
}

// The whole object's size is passed, so arrays such as the name load in one call. Callers treat
// false as "not stored" and set their own default.
template <typename T> bool Load(const char* key, T& value)
{
    return VantryPreferences::load(key, &value, int(sizeof value)) == 1;
}

template <typename T> void Save(const char* key, const T& value)
{
    VantryPreferences::save(key, &value, int(sizeof value));
}

} // namespace

int GameController::optionsLoad()
{
    OptionsData& o = s_options;
    AudioManager* audio = m_pAudioManager;
    if (OtherAudioPlaying()) {
        o.effectsVolume = o.musicVolume = 0.0f;
        o.musicState = 0;
    } else {
        Load("option.effectVolume", o.effectsVolume);
        Load("option.volume", o.musicVolume);
        // A stored music state other than 0 or 1 is repaired: 1 when the music volume is 0 or
        // less, 0 otherwise. A missing state becomes 0.
        if (Load("option.musicState", o.musicState)) {
            if (o.musicState != 0 && o.musicState != 1)
                o.musicState = o.musicVolume <= 0.0f ? 1 : 0;
        } else {
            o.musicState = 0;
        }
    }
    if (audio != nullptr) {
        audio->SetSFXVolume(o.effectsVolume);
        audio->SetBGMVolume(o.musicVolume);
        // State 0 selects the gameplay track in mode 1; any other state sets mode 255.
        if (o.musicState == 0) {
            audio->SetBGMTrackNumber(AudioManager::kMusicGameplay);
            audio->SetBGMMode(1);
        } else {
            audio->SetBGMMode(255);
        }
    }
    Load("option.animations", o.animations);
    Load("option.dyk", o.didYouKnow);
    if (!Load("option.telemetry", o.telemetry))
        o.telemetry = 1;
    // The default name is copied first, only into an empty name, so a stored name loaded next
    // replaces it.
    if (o.playerName[0] == 0) {
        char16_t name[256];
        Utils::getString(0x80c8ca32, name, 256);
        for (int i = 0; i < OptionsData::kNameUnits && name[i] != 0; ++i)
            o.playerName[i] = name[i];
    }
    Load("option.name", o.playerName);
    if (!Load("option.dice", o.dice))
        o.dice = 0;
    if (!Load("option.tutorial", o.tutorialMode))
        o.tutorialMode = OptionsData::kTutorialsAlways;
    if (!Load("option.tutorialsShown", o.tutorialsShown))
        o.tutorialsShown[0] = o.tutorialsShown[1] = 0;
    if (!Load("option.timesLaunched", o.timesLaunched))
        o.timesLaunched = 0;
    Load("option.rateapp", m_bRateAppEnabled);
    Load("option.ftuegamewon", m_bFTUEGameWon);
    Load("userQuickGames", m_bUserQuickGames);
    Load("option.gamesCreated", o.gamesCreated);
    Load("playerWins", m_iPlayerWins);
    Load("singlePlayerDavivovWins", m_iSinglePlayerDavivovWins);
    Load("singlePlayerRushWins", m_iSinglePlayerRushWins);
    Load("option.userNoticedNewTokensLeft", o.newTokensNoticedLeft);
    Load("option.userNoticedNewTokensRight", o.newTokensNoticedRight);
    // A missing or empty environment is reset to the default, cut to leave at least one
    // terminating zero.
    if (!Load("option.environment", o.environment) || o.environment[0] == 0) {
        std::memset(o.environment, 0, sizeof o.environment);
        std::memcpy(o.environment, kDefaultEnvironment.data(),
            std::min(kDefaultEnvironment.size(), sizeof o.environment - 1));
    }
    // Always returns 0.
    return 0;
}

void GameController::optionsSave()
{
    if (!m_bPrefsReady)
        return;
    OptionsData& o = s_options;
    Save("option.volume", o.musicVolume);
    Save("option.effectVolume", o.effectsVolume);
    Save("option.musicState", o.musicState);
    Save("option.animations", o.animations);
    Save("option.dyk", o.didYouKnow);
    Save("option.telemetry", o.telemetry);
    char16_t defaultName[256];
    Utils::getString(0x80c8ca32, defaultName, 256);
    // The name is saved only if it differs from the default string up to that string's terminator.
    // A name equal to the default is not written.
    bool differs = false;
    for (int i = 0; i < OptionsData::kNameUnits && !differs; ++i) {
        differs = o.playerName[i] != defaultName[i];
        if (defaultName[i] == 0)
            break;
    }
    if (differs)
        Save("option.name", o.playerName);
    Save("option.dice", o.dice);
    Save("option.tutorial", o.tutorialMode);
    // The shown-tutorial words are masked by mode before saving. Off resets them to 1 and 0.
    // Classic clears the top bit of word 0 and the low 15 bits of word 1. Speed clears bits 1 to
    // 26 of word 0.
    switch (o.tutorialMode) {
    case OptionsData::kTutorialsOff:
        o.tutorialsShown[0] = 1;
        o.tutorialsShown[1] = 0;
        break;
    case OptionsData::kTutorialsClassic:
        o.tutorialsShown[0] &= ~0x80000000u;
        o.tutorialsShown[1] &= ~0x7FFFu;
        break;
    case OptionsData::kTutorialsSpeed:
        o.tutorialsShown[0] &= ~0x07FFFFFEu;
        break;
    default:
        break;
    }
    Save("option.tutorialsShown", o.tutorialsShown);
    Save("option.timesLaunched", o.timesLaunched);
    Save("option.gamesCreated", o.gamesCreated);
    Save("option.userNoticedNewTokensLeft", o.newTokensNoticedLeft);
    Save("option.userNoticedNewTokensRight", o.newTokensNoticedRight);
    Save("option.environment", o.environment);
}

void GameController::applicationTerminating()
{
    // Like every save, this does nothing before m_bPrefsReady is set.
    optionsSave();
}

int GameController::coppaLoad()
{
    m_iAge = -1;
    m_bFinishedFirstGame = 0;
    m_iAgeTimestampYear = m_iAgeTimestampMonth = m_iAgeTimestampDay = -1;
    // Returns 0 only when no age is stored, and 1 on every other path.
    if (!Load("option.coppaage", m_iAge))
        return 0;
    const bool finishedFound = Load("option.coppafinishedfirstgame", m_bFinishedFirstGame);
    Load("option.coppaagetimestampyear", m_iAgeTimestampYear);
    Load("option.coppaagetimestampmonth", m_iAgeTimestampMonth);
    Load("option.coppaagetimestampday", m_iAgeTimestampDay);
    using namespace Qorv::StdC;
    // A missing timestamp is set to today, then restrictions are applied and saved.
    if (m_iAgeTimestampYear == -1 || m_iAgeTimestampMonth == -1 || m_iAgeTimestampDay == -1) {
        m_iAgeTimestampYear = int32_t(GetCurrent(kParameterYear, kTimeFrameLocal));
        m_iAgeTimestampMonth = int32_t(GetCurrent(kParameterMonth, kTimeFrameLocal));
        m_iAgeTimestampDay = int32_t(GetCurrent(kParameterDayOfMonth, kTimeFrameLocal));
        Qorv::VantryDavivov::AgeComplianceManager::ApplyAgeRestrictions();
        coppaSave();
        return 1;
    }
    // The anniversary is the timestamp plus one year. Before it, only restrictions are applied,
    // and a save happens only if the finished flag was missing.
    DateTime anniversary;
    anniversary.Set(unsigned(m_iAgeTimestampYear), unsigned(m_iAgeTimestampMonth),
        unsigned(m_iAgeTimestampDay), 0, 0, 0, 0);
    anniversary.AddTime(kParameterYear, 1);
    DateTime now;
    now.Set(kTimeFrameLocal, true);
    if (now.Compare(anniversary, true, true) < 0) {
        Qorv::VantryDavivov::AgeComplianceManager::ApplyAgeRestrictions();
        if (!finishedFound)
            coppaSave();
        return 1;
    }
    // Each load on or after the anniversary adds exactly one year of age and moves the timestamp
    // forward one year.
    m_iAge += 1;
    m_iAgeTimestampYear = int32_t(anniversary.GetParameter(kParameterYear));
    m_iAgeTimestampMonth = int32_t(anniversary.GetParameter(kParameterMonth));
    m_iAgeTimestampDay = int32_t(anniversary.GetParameter(kParameterDayOfMonth));
    Qorv::VantryDavivov::AgeComplianceManager::ApplyAgeRestrictions();
    coppaSave();
    return 1;
}

void GameController::coppaSave()
{
    // Skipping here also skips the ad service registration below.
    if (!m_bPrefsReady)
        return;
    Save("option.coppaage", m_iAge);
    Save("option.coppafinishedfirstgame", m_bFinishedFirstGame);
    Save("option.coppaagetimestampyear", m_iAgeTimestampYear);
    Save("option.coppaagetimestampmonth", m_iAgeTimestampMonth);
    Save("option.coppaagetimestampday", m_iAgeTimestampDay);
    Qorv::VantryDavivov::AdNetworkService::RegisterFTUECompletion(m_iAge);
}
