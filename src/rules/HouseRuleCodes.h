#pragma once

// Game::m_iJackpotRule: 0 no jackpot, a positive value a fixed jackpot.
enum JackpotRule : int {
    kJackpotNone = 0,
    kJackpotTaxes = -1, // collects taxes and fines
    kJackpotTaxesAndCards = -2, // also card payments
};

constexpr bool jackpotCollects(int rule)
{
    return rule == kJackpotTaxes || rule == kJackpotTaxesAndCards;
}

// Game::m_sStartingProperties: 0 none, n per seat, or every property dealt.
constexpr short kDealAllProperties = 256;

// Player::payIncomeTax kinds; other kinds pay nothing.
enum IncomeTaxKind : int {
    kIncomeTaxLower = 0, // the lower of the flat and the percentage tax
    kIncomeTaxFlat = 1,
    kIncomeTaxPercent = 2, // total worth / divisor (the flat tax when the divisor is 0)
};

// The bank's buildings: the default stock, and the large bank a house-rules
// record asks for with 88 houses.
constexpr short kDefaultBankHouses = 32;
constexpr short kDefaultBankHotels = 12;
constexpr short kLargeBankHouses = 88;
constexpr short kLargeBankHotels = 22;

constexpr short bankHotelsFor(short houses)
{
    return houses == kLargeBankHouses ? kLargeBankHotels : kDefaultBankHotels;
}

// Extra starting cash of the games that throw the speed die.
constexpr int kSpeedStartingCashBonus = 1000;
constexpr unsigned char kDefaultMaxJailTurns = 3;

// Indices of the rule pack's sixteen defaults (Game::m_iPackDefaults); the
// others are stored without a use.
enum PackDefault : int {
    kPackBail = 1,
    kPackJailCardPrice = 2, // in money units (computer trades)
    kPackStartingCash = 4,
    kPackSalary = 6,
    kPackFixedJackpot = 8,
    kPackIncomeTax = 9, // flat, also the cap of the percentage tax
    kPackIncomeTaxDivisor = 10,
    kPackLuxuryTax = 11,
    kPackMortgageInterestDivisor = 12,
    kPackTradeMoneyStep = 13, // in money units (computer trades)
    kPackDefaultCount = 16,
};
