// The controller's small operations: rent effects, money texts, the rate-app
// rule, saved option bytes, and promotion items kept or handed on.
#include "FlowFixture.h"

#include "engine/txmath/TXVector3.h"
#include "flow/UIEvents.h"
#include "flow/events/Records.h"
#include "rules/GameType.h"
#include "rules/VantryPreferences.h"
#include "screens/Screen_DiscoveryStrip.h"
#include "screens/Screen_Mainmenu.h"
#include "services/AdManager.h"

using Platform::Os::CallRecord;
using Qorv::VantryDavivov::ScreenManager;

// Flow fixture with a helper that shows a screen by id through the screen manager.
class Support : public FlowTest {
protected:
    void showScreen(short id) { ScreenManager::GetInstance()->GetScreenById(id)->show(); }
};

TEST_F(Support, RentEffectsFollowTheOwnersHold)
{
    struct Case {
        const char* name;
        std::vector<short> owned; // squares seat 0 owns
        short houses; // on square 1 (5: a hotel)
        short square;
        int effect; // -1: none
    };
    // Classic board: 1 and 3 make the first group, 5 15 25 35 the stations,
    // 12 and 28 the utilities.
    const Case cases[] = {
        {"half a group", {1}, 0, 1, -1},
        {"a whole group", {1, 3}, 0, 1, 8},
        {"three houses", {1, 3}, 3, 1, 11},
        {"a hotel", {1, 3}, 5, 1, 13},
        {"one station", {5}, 0, 5, -1},
        {"two stations", {5, 15}, 0, 5, 14},
        {"four stations", {5, 15, 25, 35}, 0, 5, 16},
        {"one utility", {12}, 0, 12, -1},
        {"both utilities", {12, 28}, 0, 12, 17},
        {"the start square", {}, 0, 0, -1},
    };
    // Each case starts a fresh two-seat game and marks seat 0 as owner by writing m_sOwner
    // directly. playRentAnimation must return true exactly when an effect is expected, and the
    // single kUiScreenEffect then carries the effect number as its data pointer; for example two
    // stations give 14 and four give 16.
    for (const Case& c : cases) {
        startGame(2);
        NetGame& g = controller->game();
        for (short sq : c.owned)
            g.m_sOwner[sq] = 0;
        if (c.houses > 0)
            g.setPropertyHouses(1, c.houses);
        drainUI();
        EXPECT_EQ(controller->playRentAnimation(c.square), c.effect >= 0) << c.name;
        const void* posted = uiData(kUiScreenEffect);
        EXPECT_EQ(uiCount(kUiScreenEffect), c.effect >= 0 ? 1 : 0) << c.name;
        if (c.effect >= 0) {
            EXPECT_EQ(reinterpret_cast<intptr_t>(posted), c.effect) << c.name;
        }
        drainUI();
        // Ownership and houses are undone afterwards.
        for (short sq : c.owned)
            g.m_sOwner[sq] = -1;
        g.setPropertyHouses(1, 0);
    }
}

TEST_F(Support, MoneyChangingHandsIsShownOnlyAroundTheCurrentSeat)
{
    startGame(3); // seat 0's turn
    struct Case {
        short from, to;
        int particles; // the effect record's kind, 0: none
        unsigned text; // 0: none
    };
    // With seat 0 on either side, particles and one money text are posted; between two other seats
    // only particles, and between the bank and another seat nothing.
    const Case cases[] = {
        {1, 2, 20, 0}, // two other seats: particles only
        {0, -1, 5, kUiMoneyGainText}, {-1, 0, 6, kUiMoneyLossText},
        {-1, 2, 0, 0}, // the bank and another seat: nothing
    };
    for (const Case& c : cases) {
        // The call takes the receiver first and the payer second, the reverse of the case fields.
        controller->showMoneyChangingHands(c.to, c.from, 150, true);
        EXPECT_EQ(uiCount(kUiMoneyParticles), c.particles != 0 ? 1 : 0) << c.from << c.to;
        // When a particle record was posted, its effect id must match the case's kind.
        if (auto* p = static_cast<EventParticlesMoneyBetweenPlayers*>(uiData(kUiMoneyParticles))) {
            EXPECT_EQ(int(p->effectId), c.particles);
        }
        EXPECT_EQ(uiCount(kUiMoneyGainText) + uiCount(kUiMoneyLossText), c.text != 0 ? 1 : 0);
        if (c.text != 0) {
            EXPECT_EQ(uiCount(c.text), 1);
        }
        drainUI();
    }
}

TEST_F(Support, TheRateAppQuestionComesEveryThirdWin)
{
    struct Case {
        int won;
        bool shifted;
        bool shown;
    };
    // Unshifted, the question shows at 3 and 6 wins but not 2 or 7; shifted, 7 shows and 6 does
    // not.
    const Case cases[] = {
        {2, false, false},
        {3, false, true},
        {6, false, true},
        {6, true, false},
        {7, false, false},
        {7, true, true},
    };
    // Finished first game, enabled and armed are all set beforehand; once armed is cleared the
    // question never shows.
    controller->m_bFinishedFirstGame = 1;
    controller->m_bRateAppEnabled = 1;
    controller->m_bRateAppArmed = 1;
    for (const Case& c : cases) {
        controller->game().getStatData().v[StatData::kGamesWon] = c.won;
        controller->m_bRateAppShifted = c.shifted;
        EXPECT_EQ(controller->getRateAppShowCondition(), c.shown) << c.won << " " << c.shifted;
    }
    controller->m_bRateAppArmed = 0;
    EXPECT_FALSE(controller->getRateAppShowCondition());
}

TEST_F(Support, OptionBytesWaitForTheOptionsToBeLoaded)
{
    struct Case {
        const char* key;
        void (*set)(GameController&, bool);
    };
    const Case cases[] = {
        {"option.rateapp",
            [](GameController& c, bool on) {
                c.m_bRateAppEnabled = on;
                c.rateAppSave();
            }},
        {"userQuickGames", [](GameController& c, bool on) { c.quickGamesSave(on); }},
        {"option.ftue2", [](GameController& c, bool on) { c.setFTUE2(on); }},
    };
    // Reads one stored byte; 0xEE is left when nothing is stored.
    auto stored = [](const char* key) {
        unsigned char value = 0xEE; // nothing stored
        VantryPreferences::load(key, &value, 1);
        return int(value);
    };
    // For each key, false is stored as 0 while the options are loaded, a true written before they
    // are loaded leaves the stored 0, and true is stored as 1 once they are loaded again.
    for (const Case& c : cases) {
        controller->m_bPrefsReady = 1;
        c.set(*controller, false);
        ASSERT_EQ(stored(c.key), 0) << c.key;
        controller->m_bPrefsReady = 0;
        c.set(*controller, true);
        EXPECT_EQ(stored(c.key), 0) << c.key << " written before the options were loaded";
        controller->m_bPrefsReady = 1;
        c.set(*controller, true);
        EXPECT_EQ(stored(c.key), 1) << c.key;
    }
}

TEST_F(Support, PromotionIconsAreKeptOnceByIdentityUntilTheStripShows)
{
    controller->setNewFarcastIcon("first", "second", "Promo-A", "fourth");
    // "PROMO-a" matches "Promo-A" ignoring case, so it is not added; only the A and B icons are
    // kept, in arrival order.
    controller->setNewFarcastIcon("first", "second", "PROMO-a", "fourth");
    controller->setNewFarcastIcon("first", "second", "Promo-B", "fourth");
    ASSERT_EQ(controller->m_FarcastIcons.size(), 2u);
    EXPECT_EQ(controller->m_FarcastIcons[0].first, "first");
    CallRecord::Clear();
    // Filling queues each kept icon for load exactly once and leaves the list as it was.
    controller->fillFarcastIconsWithQueue();
    EXPECT_EQ(CallRecord::Count("Screen37::QueuePromoIconForLoad(Promo-A)"), 1);
    EXPECT_EQ(CallRecord::Count("Screen37::QueuePromoIconForLoad(Promo-B)"), 1);
    EXPECT_EQ(controller->m_FarcastIcons.size(), 2u); // the list is kept
    // While the strip shows, an icon goes to it at once.
    showScreen(Qorv::VantryDavivov::Screen_DiscoveryStrip::kId);
    // With the discovery strip showing, Promo-C is queued at once and not added to the list.
    controller->setNewFarcastIcon("first", "second", "Promo-C", "fourth");
    EXPECT_EQ(CallRecord::Count("Screen37::QueuePromoIconForLoad(Promo-C)"), 1);
    EXPECT_EQ(controller->m_FarcastIcons.size(), 2u);
}

TEST_F(Support, PromotionButtonsByTypeMenuAndAge)
{
    struct Case {
        const char* name;
        int type;
        bool menuShows;
        int age;
        const char* fourth;
        bool toMenu;
        bool kept;
    };
    // Type 0 buttons go to the main menu only while it shows and are never kept; type 1 buttons
    // are kept, except for the ten-year-old with "Big SLOTS", while "slot" and an older player's
    // "Slots" are kept.
    const Case cases[] = {
        {"menu button while the menu is away", 0, false, 30, "Cards", false, false},
        {"menu button on the menu", 0, true, 30, "Cards", true, false},
        {"kept button", 1, false, 30, "Cards", false, true},
        {"young player, slots", 1, false, 10, "Big SLOTS", false, false},
        {"young player, short text", 1, false, 10, "slot", false, true},
        {"older player, slots", 1, false, 30, "Slots", false, true},
    };
    for (const Case& c : cases) {
        // The list and call record are cleared each case so counts are per button.
        controller->m_FarcastButtons.clear();
        controller->m_iAge = c.age;
        auto* menu = ScreenManager::GetInstance()->GetScreenById(
            Qorv::VantryDavivov::Screen_Mainmenu::kId);
        if (c.menuShows)
            menu->show();
        else
            menu->hide(0);
        CallRecord::Clear();
        controller->setNewFarcastButton("a", "b", "c", c.fourth, "e", c.type);
        EXPECT_EQ(CallRecord::Count("Screen2::queuePromoButtonForLoad("), c.toMenu ? 1 : 0)
            << c.name;
        EXPECT_EQ(controller->m_FarcastButtons.size(), c.kept ? 1u : 0u) << c.name;
    }
}

TEST_F(Support, APromotionFallsBackToItsStorePageAndReportsWhatHappened)
{
    // The launcher opens nothing in tests: the store page is tried and the error logged.
    CallRecord::Clear();
    // The app link opens nothing, so the click is logged with the promotion id and 0, the store
    // page fallback logs an error, and no install is reported.
    controller->farcastLaunch("game://open", "https://store.example/game", "promo7");
    EXPECT_EQ(CallRecord::Count("TelemetryManager::LogFarcastClick(promo7, 0)"), 1);
    EXPECT_EQ(CallRecord::Count("TelemetryManager::LogFarcastError(promo7)"), 1);
    EXPECT_EQ(CallRecord::Count("TelemetryManager::LogFarcastAppInstalled("), 0);
}

TEST_F(Support, TheDiceAskTheControllerAboutTheGame)
{
    for (const int type : {kGameTypeClassic, kGameTypeSpeedDie, kGameTypeSpeedBoard}) {
        startGame(2, type);
        // Through the IDiceHost interface the controller reports the started game type, no rush
        // die for the current seat at the start, and table-top mode mirroring m_bTableTopMode.
        IDiceHost& host = *controller;
        EXPECT_EQ(host.getGameType(), type);
        // A seat on the speed board throws the speed die only from its raised level.
        EXPECT_FALSE(host.currentSeatThrowsRushDie()) << type;
        controller->game().m_bTableTopMode = true;
        EXPECT_TRUE(host.isTableTop());
        controller->game().m_bTableTopMode = false;
        EXPECT_FALSE(host.isTableTop());
    }
    // No camera to cast from: a ray without a direction meets nothing.
    tarnex::TXVector3 start(1, 2, 3), direction(4, 5, 6);
    // With a null camera the direction comes back as the zero vector.
    static_cast<IDiceHost&>(*controller).getPickingRay(nullptr, 10, 10, start, direction);
    EXPECT_TRUE(direction == tarnex::TXVector3());
}
