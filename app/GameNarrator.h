#pragma once
// Turns the steps of a headless game into readable lines, with every name and
// phrase taken from the localised string packs and the rule pack's currency.

#include "rules/GameLogEvent.h"

#include <cstdint>
#include <string>

class Game;
namespace Qorv::Localization {
class LocalizationManager;
}

class GameNarrator {
public:
    // A phrase every language's pack carries; its absence means no pack loaded.
    static constexpr uint32_t kProbeStringId = 0x7a5e0003;

    GameNarrator(Game& game, Qorv::Localization::LocalizationManager& strings, char16_t currency);

    // The line for one step, or an empty string for steps not worth a line.
    std::string Describe(const GameLogEvent& event);

private:
    std::string Text(uint32_t id);
    std::string Seat(short seat);
    std::string Square(int square);
    std::string Money(int amount);
    std::string Format(uint32_t id, const std::string& a = {}, const std::string& b = {},
        const std::string& c = {});
    std::string DescribeStep(const GameLogEvent& event);
    std::string DescribeMoney(const GameLogEvent& event);
    std::string DescribeBuild(const GameLogEvent& event);
    std::string DescribeTrade(const GameLogEvent& event);
    // The dice that moved the token: "3+5", or with the speed die "3+5+2"
    // or its face without a number ("3+5+bus").
    std::string Dice(const GameLogEvent& roll);

    Game& m_Game;
    Qorv::Localization::LocalizationManager& m_Strings;
    std::string m_Currency;
};
