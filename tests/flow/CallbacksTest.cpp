/*
 * Tests GameController's static callbacks for money changing hands, buildings, property purchases
 * and jail state. Each test starts a game on the FlowTest fixture and calls a callback with the
 * controller as its user pointer. It then checks the events queued on the presenter, the platform
 * calls recorded by the fixture, and controller fields. The card and building tests change the
 * globals GameController::s_MK and tarnex::TXUtil::m_eLang and set them back at their end, so
 * later tests see the values they restore.
 */
#include "FlowFixture.h"

#include "audio/game/AudioManager.h"
#include "files/localization/LocalizationManager.h"
#include "flow/UIEvents.h"
#include "flow/events/Records.h"
#include "rules/GameCallbacks.h"

#include <string>

namespace {

std::u16string Text(const char* ascii)
{
    std::u16string out;
    for (; *ascii != 0; ++ascii)
        out += char16_t(*ascii);
    return out;
}

// The expected card log lines put this glyph directly before an amount.
const char16_t kCurrency = 0x221E; // the packs' currency glyph

} // namespace

class Callbacks : public FlowTest {
protected:
    // Texts of the event-log lines queued on the presenter.
    std::vector<std::u16string> logLines() const
    {
        std::vector<std::u16string> lines;
        for (size_t i = 0; i < ui->queuedEventCount(); ++i) {
            if (ui->queuedEvent(i).id == kUiLogLine)
                lines.push_back(static_cast<EventLogLine*>(ui->queuedEvent(i).data)->text);
        }
        return lines;
    }
    // The callbacks are static and take the controller back through this pointer.
    void* user() { return controller; }
};

TEST_F(Callbacks, AZeroSalaryIsIgnoredButZeroForBuildingsStillUpdatesTheStacks)
{
    startGame(2);
    // The card test's log lines show the argument order: payer, payee, amount. The -1 sits on the
    // bank's side. A zero salary queues no UI event and plays no sound, while a zero building
    // payment still updates the money stacks.
    GameController::moneyChangedHandsCB(user(), -1, 0, 0, kMoneySalary);
    EXPECT_TRUE(uiEvents().empty());
    EXPECT_EQ(calls("AudioManager::Play("), 0);
    GameController::moneyChangedHandsCB(user(), 0, -1, 0, kMoneyBuildings);
    EXPECT_GT(calls("BoardManager::setPlayerMoneyStackVisible("), 0);
}

TEST_F(Callbacks, MoneyStacksFollowTheThresholdsAndAPayerOnlyShrinks)
{
    startGame(2);
    NetGame& g = controller->game();
    const int start = g.getStartingCash();
    struct Case {
        int fromCash, toCash;
        std::vector<std::string> expected;
    };
    // Player 0 pays player 1 in every case. In the first case, with the payer at twice the
    // starting cash, no expected call names player 0. Where the payer is poorer, its stack calls
    // come first and the payee's follow.
    const Case cases[] = {
        {start * 2, start * 2,
            {"BoardManager::setPlayerMoneyStackVisible(0, 1, 0)",
                "BoardManager::setPlayerMoneyStackVisible(1, 1, 0)",
                "BoardManager::setPlayerMoneyStackVisible(2, 1, 1)",
                "BoardManager::setPlayerMoneyStackShadowVisible(1, 1)"}},
        {0, start / 2,
            {"BoardManager::setPlayerMoneyStackShadowVisible(0, 0)",
                "BoardManager::setPlayerMoneyStackVisible(0, 0, 0)",
                "BoardManager::setPlayerMoneyStackVisible(1, 0, 0)",
                "BoardManager::setPlayerMoneyStackVisible(2, 0, 0)",
                "BoardManager::setPlayerMoneyStackVisible(0, 1, 1)",
                "BoardManager::setPlayerMoneyStackShadowVisible(1, 1)"}},
        {start, start,
            {"BoardManager::setPlayerMoneyStackVisible(2, 0, 0)",
                "BoardManager::setPlayerMoneyStackVisible(1, 0, 1)",
                "BoardManager::setPlayerMoneyStackShadowVisible(0, 1)",
                "BoardManager::setPlayerMoneyStackVisible(0, 1, 0)",
                "BoardManager::setPlayerMoneyStackVisible(1, 1, 1)",
                "BoardManager::setPlayerMoneyStackShadowVisible(1, 1)"}},
    };
    for (const Case& c : cases) {
        g.getPlayer(0)->setCash(c.fromCash);
        g.getPlayer(1)->setCash(c.toCash);
        // Cleared per case so only this payment's calls are compared. rfind(prefix, 0) == 0 is a
        // starts-with test.
        Platform::Os::CallRecord::Clear();
        GameController::moneyChangedHandsCB(user(), 0, 1, 10, kMoneyTrade);
        std::vector<std::string> stacks;
        for (const std::string& call : Platform::Os::CallRecord::Calls()) {
            if (call.rfind("BoardManager::setPlayerMoneyStack", 0) == 0)
                stacks.push_back(call);
        }
        EXPECT_EQ(stacks, c.expected) << c.fromCash << " " << c.toCash;
    }
}

TEST_F(Callbacks, SalaryShowsItsEffect)
{
    startGame(2);
    GameController::moneyChangedHandsCB(user(), -1, 0, 200, kMoneySalary);
    ASSERT_EQ(uiCount(kUiScreenEffect), 1);
    // The effect's event data carries the integer 2 in its pointer.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(uiData(kUiScreenEffect)), 2u);
}

TEST_F(Callbacks, BuildingTextsTakeTheirCountsInTheLanguagesOrder)
{
    startGame(2);
    const std::u16string square = controller->GetLocalizationManager()->GetString(
        uint32_t(controller->game().getPropertyName(1)));
    struct Case {
        int language;
        std::u16string expected;
    };
    const Case cases[] = {
        {1, Text("Rowboat builds 3 houses on ") + square + u"."},
        // Japanese, Korean and Chinese texts take the square before the count.
        {7, Text("Rowboat builds ") + square + Text(" houses on 3.")},
    };
    for (const Case& c : cases) {
        // A global that every later test sees, hence the reset to 1 after the loop. With two
        // cases, buildHouses(1) is recorded twice.
        tarnex::TXUtil::m_eLang = c.language;
        GameController::buildingsChangedCB(user(), 1, 1, 0, 3);
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_EQ(logLines()[0], c.expected);
        drainUI();
    }
    tarnex::TXUtil::m_eLang = 1;
    EXPECT_EQ(calls("BoardManager::buildHouses(1)"), 2);
    EXPECT_EQ(controller->m_iPendingSound, 13);
}

TEST_F(Callbacks, CardMoneyIsLoggedWithTheMoneyTextInTheRuleSetsStyle)
{
    startGame(2);
    // Selecting deck 0 first gives the card text its source.
    controller->game().getCardDeckManager().SetLastDeck(0);
    GameController::moneyChangedHandsCB(user(), -1, 0, 150, kMoneyCard);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], Text("Lantern receives ") + kCurrency + Text("150 from a card."));
    drainUI();
    // With s_MK set, 250000 is written as "250K". It goes back to 0 so other tests log full
    // amounts.
    GameController::s_MK = 1;
    GameController::moneyChangedHandsCB(user(), 0, -1, 250000, kMoneyCard);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], Text("Lantern pays ") + kCurrency + Text("250K for a card."));
    GameController::s_MK = 0;
}

TEST_F(Callbacks, AComputerBuyingFromTheBankOnlyPlaysTheBoughtSound)
{
    startGame(2);
    // The model reports the new owner itself.
    ASSERT_EQ(controller->m_uPropertyBoughtSoundCounter, 0);
    // Setting the owner on the model alone reaches the controller, and the bought-sound counter
    // goes from 0 to 1.
    controller->game().setPlayerAsPropertyOwner(1, 1);
    // The two bought sounds alternate.
    EXPECT_EQ(controller->m_uPropertyBoughtSoundCounter, 1);
    EXPECT_EQ(calls("BoardManager::checkPropVantry(1)"), 1);
    EXPECT_EQ(uiCount(kUiShowDock), 0);
}

TEST_F(Callbacks, JailStateGoesToTheHud)
{
    startGame(2);
    // Each change queues one HUD event, in call order: on for true, off for false.
    GameController::playerJailStateChanged(1, true);
    GameController::playerJailStateChanged(0, false);
    EXPECT_EQ(uiEvents(), (std::vector<unsigned> {kUiJailIconOn, kUiJailIconOff}));
}
