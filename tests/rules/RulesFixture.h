/*
 * Gives rules tests a NetGame built from the rule pack on disk, with both random generators seeded
 * for replay and each money transfer the game reports appended to a log. SetUp loads the pack into
 * the board and game, installs the callback with the fixture as its user pointer, then calls init.
 * start then sets seats and type, starts the game, advances to the first turn and empties the log.
 */
#pragma once

#include "board/BoardManager.h"
#include "engine/txutility/TXUtil.h"
#include "rules/NetGame.h"
#include "rules/RulePackHeader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

// Reads the bundle's rule pack as the build wrote it.
inline std::vector<char> readBundlePack()
{
    // An unopened file gives an empty vector, which SetUp turns into a failed assertion.
    std::ifstream in(
        std::string(DAVIVOV_BUNDLE_DIR) + "/ResourceFolder/BoardElements/Devavor/pack.bin",
        std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct MoneyRecord {
    short from, to;
    int amount, reason;
};

// A game with the bundle's rule pack loaded, seeded generators and a money log.
class RulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tarnex::TXUtil::seedForReplay(7, 7);
        game = std::make_unique<NetGame>();
        game->setBoardManager(&board);
        const std::vector<char> pack = readBundlePack();
        ASSERT_FALSE(pack.empty()) << "bundle pack.bin missing: build the bundle first";
        RulePackHeader header;
        ASSERT_TRUE(loadRulePack(pack.data(), pack.size(), header, board, *game));
        GameCallbacks cb;
        // Captures nothing; the fixture comes back through the user pointer that setCallbacks
        // pairs with these callbacks.
        cb.moneyChangedHandsCB = [](void* user, short from, short to, int amount, int reason) {
            static_cast<RulesTest*>(user)->money.push_back({from, to, amount, reason});
            return 1;
        };
        game->setCallbacks(cb, this);
        game->init();
    }

    void start(short seats, int type = 0)
    {
        game->setGameType(type);
        game->setNumPlayers(seats);
        game->setStartingPlayer(0);
        game->startGame();
        game->nextTurn();
        // Drops transfers made while starting, so the log holds only what the test triggers.
        money.clear();
    }

    Player& seat(short s) { return *game->getPlayer(s); }

    void own(short s, std::initializer_list<short> squares)
    {
        for (short sq : squares)
            game->setPlayerAsPropertyOwner(s, sq);
    }

    BoardManager board;
    std::unique_ptr<NetGame> game;
    std::vector<MoneyRecord> money;
};
