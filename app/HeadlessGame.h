#pragma once
// Plays one whole game without a screen: loads the rule pack and the string
// packs from the bundle, lets computer seats play it to the end and prints the
// game's log with texts from the string packs.

#include "rules/GameDimensions.h"
#include "rules/GameType.h"
#include "rules/SeatCodes.h"

#include <cstdio>

struct HeadlessOptions {
    short seats = kSeats; // kMinSeatsInPlay to kSeats
    int strengths[kSeats] = {kAILevelNormal, kAILevelHard, kAILevelEasy, kAILevelNormal};
    int gameType = kGameTypeClassic;
    unsigned seed = 1; // seeds both random generators
    int maxTurns = 2000;
};

// Returns the process exit code: 0 when the game ran, 1 when the bundle could
// not be read.
int PlayHeadlessGame(const HeadlessOptions& options, std::FILE* out);

// The currency sign the bundle's rule pack gives the language of the string
// packs (a two-letter code, or "en_gb" style); '$' when the pack is unreadable.
char16_t RulePackCurrency(const char* languageCode);
