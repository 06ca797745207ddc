#pragma once
// Plays one whole game without a screen: loads the rule pack and the string
// packs from the bundle, lets computer seats play it to the end and prints the
// game's log with texts from the string packs.

#include <cstdio>

struct HeadlessOptions {
    short seats = 4; // 2-4
    int strengths[4] = {2, 3, 1, 2}; // computer level per seat: 1 easy, 2 normal, 3 hard
    int gameType = 0; // 0 classic, 3 speed board, 4 speed die on the classic board
    unsigned seed = 1; // seeds both random generators
    int maxTurns = 2000;
};

// Returns the process exit code: 0 when the game ran, 1 when the bundle could
// not be read.
int PlayHeadlessGame(const HeadlessOptions& options, std::FILE* out);
