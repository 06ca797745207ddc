// Feeds one input as a whole rule pack, then plays a few turns on whatever it
// loaded. The reader must refuse or load without reading outside the input, and
// a loaded pack must not crash the rules.
#include "board/BoardManager.h"
#include "engine/txutility/TXUtil.h"
#include "rules/NetGame.h"
#include "rules/RulePackHeader.h"
#include "rules/ScriptedGame.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so any over-read lands outside the allocation.
    std::vector<char> bytes(data, data + size);
    BoardManager board;
    NetGame game;
    game.setBoardManager(&board);
    RulePackHeader header;
    if (!loadRulePack(bytes.data(), bytes.size(), header, board, game))
        return 0;
    ScriptedGame run(game);
    ScriptedGame::Config config;
    config.maxTurns = 40;
    run.start(config);
    run.run();
    return 0;
}
