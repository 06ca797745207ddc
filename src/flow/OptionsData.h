#pragma once
// The player's options (GameController::s_options): settings, tutorial
// bookkeeping and counters kept in the preference store under "option." keys.

#include <cstdint>

struct OptionsData {
    static constexpr int kNameUnits = 10;

    // Tutorial modes: when tutorial bubbles are shown.
    enum TutorialMode : int32_t {
        kTutorialsOff = 0,
        kTutorialsClassic = 1, // in classic games
        kTutorialsSpeed = 2, // in speed-die games and outside games
        kTutorialsAlways = 3,
    };

    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    int32_t musicState = 0;
    int32_t dice = 0; // dice texture
    uint8_t animations = 1;
    uint8_t didYouKnow = 0;
    uint8_t telemetry = 1;
    char16_t playerName[kNameUnits] = {}; // not terminated when full
    int32_t tutorialMode = kTutorialsAlways;
    uint32_t tutorialsShown[2] = {}; // bit n of the 64: step n was shown
    uint8_t timesLaunched = 0;
    int16_t gamesCreated = 0;
    uint8_t newTokensNoticedLeft = 0;
    uint8_t newTokensNoticedRight = 0;
    char environment[16] = {};
    uint8_t visitedSellIds[256] = {};

    bool isTutorialShown(int step) const
    {
        return step >= 0 && step < 64 && (tutorialsShown[step / 32] >> (step % 32)) & 1u;
    }
    void markTutorialShown(int step)
    {
        if (step >= 0 && step < 64)
            tutorialsShown[step / 32] |= 1u << (step % 32);
    }
};
