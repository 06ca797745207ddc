// The headless game's log as a player reads it, with the bundle's English
// strings and rule pack.
#include "app/GameNarrator.h"

#include "board/BoardManager.h"
#include "files/localization/LocalizationManager.h"
#include "rules/GameCallbacks.h"
#include "rules/GameType.h"
#include "rules/NetGame.h"
#include "rules/RulePackHeader.h"
#include "rules/SquareCodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads a whole bundle file into memory as raw bytes. A path that can't be opened gives an empty
// vector.
std::vector<char> ReadBundleFile(const std::string& path)
{
    std::ifstream in(std::string(DAVIVOV_BUNDLE_DIR) + "/" + path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GameNarratorTest : public ::testing::Test {
protected:
    // The order matters. The board manager is attached before the rule pack loads into board and
    // game, and the strings are added next. Only then is a two-seat game started with seat 0 first
    // and advanced with nextTurn. The narrator is built last, over the ready game and strings,
    // with ¤ as the currency sign that the expected lines use.
    void SetUp() override
    {
        game.setBoardManager(&board);
        const std::vector<char> pack
            = ReadBundleFile("ResourceFolder/BoardElements/Devavor/pack.bin");
        RulePackHeader header;
        ASSERT_TRUE(loadRulePack(pack.data(), pack.size(), header, board, game));
        const std::vector<char> text = ReadBundleFile("Vantry/strings/strings_en_gb.dat");
        // A result of zero or more from AddStrings counts as success; a negative result fails the
        // setup.
        ASSERT_GE(strings.AddStrings(
                      reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size())),
            0);
        game.init();
        game.setNumPlayers(2);
        game.setStartingPlayer(0);
        game.startGame();
        game.nextTurn();
        narrator = std::make_unique<GameNarrator>(game, strings, u'\u00a4');
    }

    // A square's name as the log gives it.
    std::string SquareName(short sq)
    {
        // Cuts the square's name out of seat 0's land line by dropping the fixed prefix and the
        // closing full stop. For example, a 30-character line gives substr(18, 30 - 18 - 1), which
        // is 11 characters.
        const std::string land = narrator->Describe({GameLogEvent::kLand, 0, sq});
        const std::string prefix = "Player 1 lands on ";
        return land.substr(prefix.size(), land.size() - prefix.size() - 1);
    }

    BoardManager board;
    NetGame game;
    // Built with four null arguments; its only text is what AddStrings adds in SetUp.
    Qorv::Localization::LocalizationManager strings {nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<GameNarrator> narrator;
};

TEST_F(GameNarratorTest, LinesTellWhatHappened)
{
    using E = GameLogEvent;
    // The name comes through the narrator itself, so the expected lines hold no bundle text of
    // their own.
    const std::string square1 = SquareName(1);
    struct Case {
        E event;
        std::string line;
    };
    // Each event is paired with its exact line, and an empty line means the event is not told at
    // all, as with a zero card or tax payment to the bank. Seats are told counting from one. A
    // roll with kNoSquare leaves out the landing. Build cases go from an old level to a new one: 0
    // to 1 is a house, 1 to 3 is 2 houses, 4 to 5 is a hotel, and a drop is a sale.
    const Case cases[] = {
        {{E::kStart, kNoSeat, 3, kGameTypeSpeedDie},
            "A classic game with the speed die for 3 seats begins."},
        {{E::kStart, kNoSeat, 2, kGameTypeSpeedBoard}, "A speed-board game for 2 seats begins."},
        {{E::kStart, kNoSeat, 4, kGameTypeClassic}, "A classic game for 4 seats begins."},
        {{E::kRoll, 0, 3, 5, 1, 2}, "Player 1 rolls 3+5+2 and lands on " + square1 + "."},
        {{E::kRoll, 1, 6, 6, kNoSquare}, "Player 2 rolls 6+6."},
        {{E::kMoney, kBank, 0, 20, kMoneyCard}, "The bank pays Player 1 \u00a420."},
        {{E::kMoney, 0, kBank, 0, kMoneyCard}, ""},
        {{E::kMoney, 1, kBank, 0, kMoneyTax}, ""},
        {{E::kAuction, 1, 1, 270}, "Player 2 wins the auction for " + square1 + " at \u00a4270."},
        {{E::kBuild, 0, 1, 0, 1}, "Player 1 builds a house on " + square1 + "."},
        {{E::kBuild, 0, 1, 1, 3}, "Player 1 builds 2 houses on " + square1 + "."},
        {{E::kBuild, 0, 1, 4, 5}, "Player 1 builds a hotel on " + square1 + "."},
        {{E::kBuild, 0, 1, 5, 4}, "Player 1 sells buildings on " + square1 + "."},
        {{E::kMoney, 0, kBank, 0, kMoneyBuildings}, "Player 1 builds with a free hotel card."},
        {{E::kMortgage, 0, 1, kPropertyUnmortgaged, 33},
            "Player 1 unmortgages " + square1 + " for \u00a433."},
        {{E::kRoll, 0, 3, 5, 1, 0, E::kFaceBus},
            "Player 1 rolls 3+5+bus and lands on " + square1 + "."},
        {{E::kRoll, 1, 2, 2, kNoSquare, 0, E::kFaceMascot}, "Player 2 rolls 2+2+harbourmaster."},
        {{E::kJail, 1, 1}, "Player 2 goes to the Lockhouse."},
        {{E::kJail, 1, 0}, "Player 2 leaves the Lockhouse."},
        {{E::kTrade, 0, 1, kTradeExecuted}, "Player 1 and Player 2 agree on a trade."},
        {{E::kTrade, 1, 0, 1}, "Player 2 hands " + square1 + " to Player 1."},
        {{E::kTrade, 0, 1, kTradeItemJailCardDeck1},
            "Player 1 hands a Harbour Pass card to Player 2."},
        {{E::kMoney, 1, 0, 150, kMoneyTrade}, "Player 2 pays Player 1 \u00a4150 in a trade."},
    };
    // The streamed line is added to any failure message, so the failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(narrator->Describe(c.event), c.line) << c.line;
}

// A rent of nothing on a mortgaged square is not a payment.
TEST_F(GameNarratorTest, NoRentOnAMortgagedSquareSaysWhy)
{
    const std::string square1 = SquareName(1);
    // Seat 1 owns square 1, the square is mortgaged and seat 0 stands on it, so the zero rent from
    // seat 0 to seat 1 is explained instead of left out.
    game.setPlayerAsPropertyOwner(1, 1);
    game.setPropertyAsMortgaged(1, true);
    game.getPlayer(0)->setSquare(1);
    EXPECT_EQ(narrator->Describe({GameLogEvent::kMoney, 0, 1, 0, kMoneyRent}),
        "Player 1 owes no rent: " + square1 + " is mortgaged.");
}

} // namespace
