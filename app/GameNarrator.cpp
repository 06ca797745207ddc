/*
 * Turns GameLogEvents into one line of text each, using phrases from the localization manager. A
 * phrase is fetched by id and converted from UTF-16 to UTF-8. The string packs' currency glyph in
 * it is replaced by the currency given to the constructor, and its %1 to %3 markers are filled
 * with seats, squares, amounts or numbers. Describe picks the phrase through DescribeStep and its
 * helpers for builds, money and trades, then capitalizes the first letter. An event that makes no
 * line gives an empty string, which ComputerTable::print skips.
 */
#include "app/GameNarrator.h"

#include "core/stdc/StringConversion.h"
#include "files/localization/LocalizationManager.h"
#include "rules/CardDeckManager.h"
#include "rules/Game.h"
#include "rules/GameCallbacks.h"
#include "rules/Player.h"
#include "rules/PropertyData.h"
#include "rules/SquareCodes.h"

namespace {

// Ids of the headless log's phrases. A phrase marks its arguments %1, %2, %3.
enum PhraseId : uint32_t {
    kPhraseClassicStart = 0x7a5e0001,
    kPhraseSpeedStart = 0x7a5e0002,
    kPhraseSeat = 0x7a5e0003,
    kPhraseBank = 0x7a5e0004,
    kPhraseRoll = 0x7a5e0005,
    kPhraseBuy = 0x7a5e0006,
    kPhraseDraw = 0x7a5e0007,
    kPhraseBuild = 0x7a5e0008,
    kPhraseBankrupt = 0x7a5e0009,
    kPhraseWinner = 0x7a5e000a,
    kPhraseRent = 0x7a5e000b,
    kPhraseTax = 0x7a5e000c,
    kPhraseSalary = 0x7a5e000d,
    kPhrasePays = 0x7a5e000e,
    kPhraseMortgage = 0x7a5e000f,
    kPhraseNoWinner = 0x7a5e0010,
    kPhraseAuctionWon = 0x7a5e0011,
    kPhraseAuctionUnsold = 0x7a5e0012,
    kPhraseBail = 0x7a5e0013,
    kPhraseUnmortgage = 0x7a5e0014,
    kPhraseSpeedDieStart = 0x7a5e0015,
    kPhraseRollPassingStart = 0x7a5e0016,
    kPhraseLand = 0x7a5e0017,
    kPhraseBuildHouse = 0x7a5e0018,
    kPhraseBuildHouses = 0x7a5e0019,
    kPhraseBuildHotel = 0x7a5e001a,
    kPhraseSellBuildings = 0x7a5e001b,
    kPhraseBuildStep = 0x7a5e001c,
    kPhraseBuildingsSold = 0x7a5e001d,
    kPhraseFreeHotelCard = 0x7a5e001e,
    kPhraseMortgagedNoRent = 0x7a5e001f,
    kPhraseMortgageSquare = 0x7a5e0020,
    kPhraseUnmortgageSquare = 0x7a5e0021,
    kPhraseToJail = 0x7a5e0022,
    kPhraseOutOfJail = 0x7a5e0023,
    kPhraseTradeAgreed = 0x7a5e0024,
    kPhraseTradeHandOver = 0x7a5e0025,
    kPhraseTradePays = 0x7a5e0026,
    kPhraseFaceBus = 0x7a5e0027,
    kPhraseFaceMascot = 0x7a5e0028,
};

// The controller's name of a jail card ("a ... card").
constexpr uint32_t kJailCardName = 0x830bbcd9;

// The speed board is checked first, then the speed die; any other game type reads as the classic
// board.
uint32_t StartPhrase(int gameType)
{
    if (gameType == kGameTypeSpeedBoard)
        return kPhraseSpeedStart;
    return gameType == kGameTypeSpeedDie ? kPhraseSpeedDieStart : kPhraseClassicStart;
}

// A line is a sentence: its first letter is a capital (a seat or the bank
// may open it).
std::string Sentence(std::string line)
{
    // Only an ASCII first byte is raised; a line that opens with a multibyte UTF-8 letter is left
    // unchanged.
    if (!line.empty() && line[0] >= 'a' && line[0] <= 'z')
        line[0] = char(line[0] - 'a' + 'A');
    return line;
}

// The string packs turn the currency sign of their sources into U+221E; this
// is its UTF-8 form.
const std::string kCurrencyGlyph = "\xe2\x88\x9e";

std::string ToUtf8(const char16_t* text)
{
    if (text == nullptr)
        return {};
    // The first call, given no buffer, is used as the converted length; zero or less yields an
    // empty string.
    const int length = Qorv::StdC::Strlcpy(static_cast<char*>(nullptr), text, 0, size_t(-1));
    if (length <= 0)
        return {};
    // One extra byte leaves room for the terminator that Strlcpy writes; resize then drops it.
    std::string out(size_t(length) + 1, '\0');
    Qorv::StdC::Strlcpy(out.data(), text, out.size(), size_t(-1));
    out.resize(size_t(length));
    return out;
}

} // namespace

GameNarrator::GameNarrator(
    Game& game, Qorv::Localization::LocalizationManager& strings, char16_t currency)
    : m_Game(game)
    , m_Strings(strings)
{
    // A single char16_t with a terminator, converted so that m_Currency holds its UTF-8 bytes.
    const char16_t glyph[2] = {currency, 0};
    m_Currency = ToUtf8(glyph);
}

std::string GameNarrator::Text(uint32_t id)
{
    std::string text = ToUtf8(m_Strings.GetString(id));
    // The search resumes after the inserted currency, so a currency text that contains the glyph
    // is not matched again in an endless loop. With a 1-byte currency, the next search starts 1
    // byte after the replacement.
    for (size_t at = text.find(kCurrencyGlyph); at != std::string::npos;
         at = text.find(kCurrencyGlyph, at + m_Currency.size()))
        text.replace(at, kCurrencyGlyph.size(), m_Currency);
    return text;
}

std::string GameNarrator::Format(
    uint32_t id, const std::string& a, const std::string& b, const std::string& c)
{
    const std::string phrase = Text(id);
    const std::string* args[3] = {&a, &b, &c};
    std::string out;
    // Example: the phrase "%2 pays %1" with a="x" and b="y" gives "y pays x". A % that is not
    // followed by 1 to 3, or that ends the phrase, is copied as it is.
    for (size_t i = 0; i < phrase.size(); ++i) {
        if (phrase[i] == '%' && i + 1 < phrase.size() && phrase[i + 1] >= '1'
            && phrase[i + 1] <= '3') {
            // phrase[i + 1] - '1' maps the digits '1' to '3' onto indices 0 to 2 of args.
            out += *args[phrase[i + 1] - '1'];
            ++i;
        } else {
            out += phrase[i];
        }
    }
    return out;
}

std::string GameNarrator::Seat(short seat)
{
    // Seats are 0-based in events and 1-based in text, so seat 0 reads with the number 1. Any
    // negative seat is the bank.
    return seat < 0 ? Text(kPhraseBank) : Format(kPhraseSeat, std::to_string(seat + 1));
}

std::string GameNarrator::Square(int square)
{
    const PropertyData* data = m_Game.square(short(square));
    // A square with no data is told by its number.
    return data == nullptr ? std::to_string(square) : Text(uint32_t(data->nameStringId));
}

std::string GameNarrator::Money(int amount)
{
    // No separators are added, so 1500 reads as the currency followed by 1500.
    return m_Currency + std::to_string(amount);
}

std::string GameNarrator::Describe(const GameLogEvent& e)
{
    return Sentence(DescribeStep(e));
}

std::string GameNarrator::Dice(const GameLogEvent& e)
{
    // a and b are the two dice. A bus or mascot face in e takes the third place; otherwise d is
    // appended only when it is above 0.
    std::string dice = std::to_string(e.a) + "+" + std::to_string(e.b);
    if (e.e == GameLogEvent::kFaceBus)
        return dice + "+" + Text(kPhraseFaceBus);
    if (e.e == GameLogEvent::kFaceMascot)
        return dice + "+" + Text(kPhraseFaceMascot);
    return e.d > 0 ? dice + "+" + std::to_string(e.d) : dice;
}

std::string GameNarrator::DescribeTrade(const GameLogEvent& e)
{
    // For an agreed trade, seat and a are the two trade seats that ControllerLog took from the
    // game.
    if (e.b == kTradeExecuted)
        return Format(kPhraseTradeAgreed, Seat(e.seat), Seat(short(e.a)));
    const bool jailCard = e.b == kTradeItemJailCardDeck0 || e.b == kTradeItemJailCardDeck1;
    // Negative items other than the jail cards give no line.
    if (!jailCard && e.b < 0)
        return {};
    return Format(kPhraseTradeHandOver, Seat(e.seat), jailCard ? Text(kJailCardName) : Square(e.b),
        Seat(short(e.a)));
}

std::string GameNarrator::DescribeStep(const GameLogEvent& e)
{
    using Event = GameLogEvent;
    switch (e.kind) {
    case Event::kStart:
        // a is the seat count and b the game type.
        return Format(StartPhrase(e.b), std::to_string(e.a));
    case Event::kRoll:
        // kNoSquare marks a roll told before its landing because wages were paid on the way, so
        // the passing-start phrase names no square.
        return e.c == kNoSquare ? Format(kPhraseRollPassingStart, Seat(e.seat), Dice(e))
                                : Format(kPhraseRoll, Seat(e.seat), Dice(e), Square(e.c));
    case Event::kLand:
        return Format(kPhraseLand, Seat(e.seat), Square(e.a));
    case Event::kBuild:
        return DescribeBuild(e);
    case Event::kMortgage:
        return Format(e.b == kPropertyMortgaged ? kPhraseMortgageSquare : kPhraseUnmortgageSquare,
            Seat(e.seat), Square(e.a), Money(e.c));
    case Event::kBuy:
        return Format(kPhraseBuy, Seat(e.seat), Square(e.a));
    case Event::kDraw: {
        const CardData* card = m_Game.getCardDeckManager().GetCard(e.a, e.b);
        // An unknown card still gives a line, with "?" in place of its text.
        return Format(kPhraseDraw, Seat(e.seat), card ? Text(card->textStringId) : "?");
    }
    case Event::kMoney:
        return DescribeMoney(e);
    case Event::kAuction:
        // A negative seat means nobody bought the square.
        return e.seat < 0 ? Format(kPhraseAuctionUnsold, Square(e.a))
                          : Format(kPhraseAuctionWon, Seat(e.seat), Square(e.a), Money(e.b));
    case Event::kBankrupt:
        return Format(kPhraseBankrupt, Seat(e.seat));
    case Event::kGameOver:
        return e.seat < 0 ? Text(kPhraseNoWinner) : Format(kPhraseWinner, Seat(e.seat));
    case Event::kJail:
        return Format(e.a != 0 ? kPhraseToJail : kPhraseOutOfJail, Seat(e.seat));
    case Event::kTrade:
        return DescribeTrade(e);
    }
    // Kinds outside the switch give an empty line, which is not printed.
    return {};
}

// Buildings rise by houses to a hotel on the classic board, by steps on the
// speed board; a lower level is a sale (a mortgage has its own lines).
std::string GameNarrator::DescribeBuild(const GameLogEvent& e)
{
    const int oldLevel = e.b;
    const int newLevel = e.c;
    // Any drop in level is told as a sale, whatever the board.
    if (newLevel < oldLevel)
        return Format(kPhraseSellBuildings, Seat(e.seat), Square(e.a));
    // The speed board tells the new level as a number.
    if (m_Game.isRushBoard())
        return Format(kPhraseBuildStep, Seat(e.seat), Square(e.a), std::to_string(newLevel));
    // A level above getHotelLevel is told as a hotel.
    if (newLevel > m_Game.getHotelLevel())
        return Format(kPhraseBuildHotel, Seat(e.seat), Square(e.a));
    // A negative old level counts as 0. Example: a rise from 1 to 3 gives 2 houses and the plural
    // phrase; a rise from 0 to 1 gives the single-house phrase.
    const int houses = newLevel - (oldLevel > 0 ? oldLevel : 0);
    return houses == 1
        ? Format(kPhraseBuildHouse, Seat(e.seat), Square(e.a))
        : Format(kPhraseBuildHouses, Seat(e.seat), std::to_string(houses), Square(e.a));
}

std::string GameNarrator::DescribeMoney(const GameLogEvent& e)
{
    const int amount = e.b;
    // Zero rent is told only when the payer stands on a mortgaged square; any other zero rent
    // gives no line.
    if (e.c == kMoneyRent && amount == 0) {
        const Player* payer = m_Game.getPlayer(e.seat);
        const short sq = payer != nullptr ? payer->getSquare() : kNoSquare;
        return m_Game.isPropertyMortgaged(sq)
            ? Format(kPhraseMortgagedNoRent, Seat(e.seat), Square(sq))
            : std::string();
    }
    // A zero payment for buildings is told as the free hotel card.
    if (e.c == kMoneyBuildings && amount == 0)
        return Format(kPhraseFreeHotelCard, Seat(e.seat));
    // Nothing changed hands: not a payment.
    if (amount == 0)
        return {};
    // Purchases and auctions have their own lines.
    switch (e.c) {
    case kMoneyBuildings:
        // When the bank pays (negative seat), seat a sold buildings; when a seat pays, it paid to
        // build.
        return e.seat < 0 ? Format(kPhraseBuildingsSold, Seat(short(e.a)), Money(amount))
                          : Format(kPhraseBuild, Seat(e.seat), Money(amount));
    case kMoneyBail:
        return Format(kPhraseBail, Seat(e.seat), Money(amount));
    case kMoneyRent:
        return Format(kPhraseRent, Seat(e.seat), Seat(short(e.a)), Money(amount));
    case kMoneyTax:
        return Format(kPhraseTax, Seat(e.seat), Money(amount));
    case kMoneySalary:
        return Format(kPhraseSalary, Seat(short(e.a)), Money(amount));
    case kMoneyMortgage:
        // When the bank pays, seat a took a mortgage; when a seat pays, it paid off a mortgage.
        return e.seat < 0 ? Format(kPhraseMortgage, Seat(short(e.a)), Money(amount))
                          : Format(kPhraseUnmortgage, Seat(e.seat), Money(amount));
    case kMoneyTrade:
        return Format(kPhraseTradePays, Seat(e.seat), Seat(short(e.a)), Money(amount));
    case kMoneyCard:
    case kMoneyBankruptCash:
        // Card payments and a bankrupt seat's cash share one payer-to-payee phrase.
        return Format(kPhrasePays, Seat(e.seat), Seat(short(e.a)), Money(amount));
    default:
        return {};
    }
}
