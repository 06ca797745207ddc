#pragma once

#include "RulesFixture.h"

#include "rules/ScriptedGame.h"

#include <cstdint>
#include <vector>

// One device's model: a NetGame over its own board with the bundle's rule pack.
struct GameDevice {
    BoardManager board;
    NetGame game;

    GameDevice()
    {
        game.setBoardManager(&board);
        const std::vector<char> pack = readBundlePack();
        RulePackHeader header;
        loaded = !pack.empty() && loadRulePack(pack.data(), pack.size(), header, board, game);
        game.init();
    }

    std::vector<char> blob(unsigned version = kSaveVersionCurrent)
    {
        std::vector<char> buf(Game::kSaveBufferSize);
        const int n = game.saveGame(buf.data(), version, true);
        buf.resize(n > 0 ? size_t(n) : 0);
        return buf;
    }

    bool loaded = false;
};

// Rewinds the seeds, so two games replay the same draws.
struct ReplayClock {
    // Seeds both generators and the reseeds that follow identically.
    static void rewind(int seed)
    {
        tarnex::TXUtil::seedForReplay(static_cast<unsigned>(seed), seed);
    }
};
