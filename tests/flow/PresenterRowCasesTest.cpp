// The branches of the presenter's rows that the event table shows in one
// state only: the way into and out of the menu, table-top seating, setups
// handed over on the heap, the amount pad's two purposes, pausing and the
// speed mode's level changes.
#include "PresenterFixture.h"

#include "rules/GameType.h"
#include "rules/SaveGameMgr.h"
#include "screens/Screen_InGame.h"
#include "screens/Screen_MyQuickGames.h"
#include "screens/Screen_PinPad.h"
#include "services/AdManager.h"

#include <array>

using namespace Qorv::VantryDavivov;
using Platform::Os::CallRecord;

using PresenterRows = PresenterTest;

// Each case resets the shared setup record and fills each slot's inGame and human flags. It then
// sends the record itself with the seating event. Slots outside the game get orientation 0. For
// example, "slots 0 and 1" with all humans gives 4 and 1 to the two slots.
TEST_F(PresenterRows, TableTopSeatingPutsTwoHumansAcrossTheDevice)
{
    struct Case {
        const char* name;
        std::array<int, 4> inGame;
        std::array<int, 4> human;
        std::array<int, 4> orientation; // of the slots in the game; 0 otherwise
    };
    const Case cases[] = {
        {"slots 1 and 2", {0, 1, 1, 0}, {1, 1, 1, 1}, {0, 1, 1, 0}},
        {"slots 0 and 1", {1, 1, 0, 0}, {1, 1, 1, 1}, {4, 1, 0, 0}},
        {"slot 0 alone", {1, 0, 0, 0}, {1, 1, 1, 1}, {1, 0, 0, 0}},
        {"four humans", {1, 1, 1, 1}, {1, 1, 1, 1}, {4, 4, 1, 1}},
        {"three, two humans first", {1, 1, 1, 0}, {1, 1, 0, 0}, {4, 1, 1, 0}},
        {"three, all human", {0, 1, 1, 1}, {1, 1, 1, 1}, {0, 4, 1, 1}},
        {"four, two humans first", {1, 1, 1, 1}, {1, 1, 0, 0}, {4, 1, 1, 4}},
        {"four, humans apart", {1, 1, 1, 1}, {1, 0, 1, 0}, {4, 4, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSetupData& setup = UIManager::m_GameSetupData;
        setup = GameSetupData();
        for (int i = 0; i < 4; ++i) {
            setup.slots[i].inGame = uint8_t(c.inGame[size_t(i)]);
            setup.slots[i].human = uint8_t(c.human[size_t(i)]);
        }
        ui->handleEvent(kUiTabletopSeating, &setup);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(setup.slots[i].orientation, c.orientation[size_t(i)]) << "slot " << i;
        // The event also turns on tableTopMode and posts kUiSetupConfirmed. That post carries the
        // same shared record pointer, not a copy.
        EXPECT_EQ(setup.houseRules.tableTopMode, 1);
        ASSERT_EQ(selfPosts(), std::vector<unsigned> {kUiSetupConfirmed});
        EXPECT_EQ(ui->queuedEvent(0).data, &setup);
        // Draining the confirmed event here keeps the next case's selfPosts down to that case's
        // own post.
        ui->processEvents();
    }
}

TEST_F(PresenterRows, TheSplashEndsInTheMenuTheAgeGateOrTheFirstGame)
{
    // A returning player without an age: the controller asks for it.
    controller->m_bFirstTimeUser = 0;
    controller->m_iAge = -1;
    // A returning player with age -1 gets the age request and then menu entry, in that order. The
    // menu starts with its static banner, but screen 2 is not shown.
    ui->handleEvent(kUiSplashDone, nullptr);
    EXPECT_EQ(posts.take(), (std::vector<unsigned> {kCtlAgeDeclined, kCtlMenuEntered}));
    EXPECT_FALSE(isUp(2));
    EXPECT_TRUE(application.m_bMenuStarted);
    EXPECT_TRUE(AdManager::Get()->m_bStaticBanner);

    // A first game without an autosave to resume: straight to its setup.
    application.m_bMenuStarted = false;
    controller->m_bFirstTimeUser = 1;
    ASSERT_FALSE(controller->saveGameMgr()->isAGameResumable(31));
    controller->game().setGameType(kGameTypeSpeedBoard);
    controller->m_bHouseRulesGame = 1;
    // A first-time user with slot 31 not resumable goes straight to a new setup on screen 33. The
    // speed board and house rules are reset to a classic game without house rules, and the menu is
    // not started.
    ui->handleEvent(kUiSplashDone, nullptr);
    EXPECT_EQ(posts.take(), std::vector<unsigned> {kCtlNewSetup});
    EXPECT_TRUE(isUp(33));
    EXPECT_EQ(controller->game().getGameType(), kGameTypeClassic);
    EXPECT_EQ(controller->m_bHouseRulesGame, 0);
    EXPECT_FALSE(application.m_bMenuStarted);
}

TEST_F(PresenterRows, AFirstGameThatCanBeResumedIsResumed)
{
    controller->m_bFirstTimeUser = 1;
    // Flushing the autosave makes slot 31 resumable, so the splash posts a resume instead of a new
    // setup.
    controller->performAutoSave();
    controller->flushAutosave();
    ASSERT_TRUE(controller->saveGameMgr()->isAGameResumable(31));
    // Ads are enabled only around this one event, so exactly one ShowBanner call is recorded and
    // the enable does not carry past it.
    AdManager::Get()->m_bEnabled = true;
    ui->handleEvent(kUiSplashDone, nullptr);
    AdManager::Get()->m_bEnabled = false;
    EXPECT_EQ(posts.take(), std::vector<unsigned> {kCtlResumeAutosave});
    EXPECT_EQ(CallRecord::Count("AdManager::ShowBanner()"), 1);
    EXPECT_FALSE(isUp(33));
}

TEST_F(PresenterRows, BackToTheMenuTearsThePlayScreensDown)
{
    ui->setHudType(UIManager::kHudGame);
    ui->m_flags = UIManager::kFlagPaused | UIManager::kFlagCertificateAsked;
    showAll("16 25 26 27 10");
    controller->m_iAge = -1;
    // With no age the age gate comes up instead of screen 2. The HUD is removed, the listed play
    // screens are hidden and the paused bit is cleared.
    ui->handleEvent(kUiBackToMenu, nullptr);
    EXPECT_EQ(ui->hud(), nullptr);
    EXPECT_TRUE(isUp(1));
    EXPECT_TRUE(isUp(36)) << "no age yet: the age gate";
    EXPECT_FALSE(isUp(2));
    for (short id : {16, 25, 26, 27, 10})
        EXPECT_FALSE(isUp(id)) << id;
    EXPECT_EQ(ui->m_flags & UIManager::kFlagPaused, 0u);
    controller->m_iAge = 30;
    // With an age entered, the same event shows screen 2 and clears every flag, including the
    // certificate request.
    ui->handleEvent(kUiBackToMenu, nullptr);
    EXPECT_TRUE(isUp(2));
    EXPECT_EQ(ui->m_flags, 0u) << "the certificate request does not survive";
}

TEST_F(PresenterRows, MenuRowsThatDependOnWhatIsUp)
{
    // Options confirmed while paused go back to the pause screen only.
    ui->m_flags = UIManager::kFlagPaused;
    // With the paused flag set, confirmed options post kCtlOptionsCommitted and bring back screen
    // 10 instead of screen 2.
    ui->handleEvent(kUiOptionsCommitted, nullptr);
    EXPECT_EQ(posts.take(), std::vector<unsigned> {kCtlOptionsCommitted});
    EXPECT_TRUE(isUp(10));
    EXPECT_FALSE(isUp(2));
    // Leaving the statistics always tells the controller.
    ui->m_flags = 0;
    // Leaving the statistics hides screen 7 and posts menu entry even though no flag is set.
    ui->handleEvent(kUiStatsBack, nullptr);
    EXPECT_FALSE(isUp(7));
    EXPECT_EQ(posts.take(), std::vector<unsigned> {kCtlMenuEntered});
    // Autosave news without the main menu: freed, nothing shown.
    ui->handleEvent(kUiAutosaveNormal, new uint8_t[2] {1, 1});
    EXPECT_EQ(CallRecord::Count("Screen2::setAutosaveNormalAvailable("), 0);
}

TEST_F(PresenterRows, HouseRulesOutsideAMenuSetupShowTheGamesOwnRules)
{
    // The heap HouseRulesData is handed to the presenter. Outside a menu setup, the rules screen
    // is set up with setInitialRules(0) and shown.
    ui->handleEvent(kUiHouseRules, new HouseRulesData);
    EXPECT_EQ(CallRecord::Count("Screen5::setInitialRules(0)"), 1);
    EXPECT_TRUE(isUp(5));
}

TEST_F(PresenterRows, AHeapSetupGoesToTheQuickGamesScreenOrIsFreed)
{
    auto* setup = new GameSetupData;
    screen(Screen_MyQuickGames::kId)->show();
    // With the quick games screen up, a heap setup is handed to that screen's m_pSetup. The screen
    // is then hidden and the game HUD is created.
    ui->handleEvent(kUiSetupConfirmed, setup);
    auto* quickGames = screenOf<Screen_MyQuickGames>();
    EXPECT_EQ(quickGames->m_pSetup.get(), setup);
    EXPECT_FALSE(isUp(Screen_MyQuickGames::kId));
    EXPECT_NE(ui->hud(), nullptr);
    // The shared record is lent, never handed over.
    screen(Screen_MyQuickGames::kId)->show();
    ui->handleEvent(kUiSetupConfirmed, &UIManager::m_GameSetupData);
    EXPECT_EQ(quickGames->m_pSetup.get(), &UIManager::m_GameSetupData);
    quickGames->m_pSetup.reset();
    // Without the screen the presenter frees the record it was handed.
    ui->handleEvent(kUiSetupConfirmed, new GameSetupData);
    ui->handleEvent(kUiStartStoredSetup, new GameSetupData);
    EXPECT_EQ(selfPosts(), std::vector<unsigned> {kUiStartFromSetup});
}

TEST_F(PresenterRows, TheAmountPadServesBidsBeforeTradeCash)
{
    auto* pad = screenOf<Screen_PinPad>();
    // Both purposes pending: the bid is served, the trade cash stays.
    ui->m_flags = UIManager::kFlagPadBid | UIManager::kFlagPadTradeCash;
    pad->show();
    pad->setValue(120);
    ui->handleEvent(kUiPadConfirm, nullptr);
    EXPECT_EQ(posts.take(), std::vector<unsigned> {kCtlAuctionBidEntered});
    EXPECT_EQ(ui->m_flags, uint32_t(UIManager::kFlagPadTradeCash));
    // Trade cash of 0 changes nothing in the trade.
    pad->show();
    // Confirming trade cash of 0 clears its flag without calling cashEntered.
    pad->setValue(0);
    ui->handleEvent(kUiPadConfirm, nullptr);
    EXPECT_EQ(CallRecord::Count("Screen22::cashEntered("), 0);
    EXPECT_EQ(ui->m_flags, 0u);
    // A request while the pad is up is dropped.
    auto* request = new PinPadRequest;
    request->cash = 500;
    // The trade cash request opens the pad with cash 500 and sets the trade cash flag.
    ui->handleEvent(kUiTradeCash, request);
    pad->setValue(250);
    auto* second = new PinPadRequest;
    second->cash = 999;
    // The bid request arrives while the pad is up and is dropped: the pad keeps cash 500, no bid
    // flag is set, and the entered 250 is not overwritten.
    ui->handleEvent(kUiBidPad, second);
    EXPECT_EQ(pad->m_iCash, 500);
    EXPECT_EQ(ui->m_flags, uint32_t(UIManager::kFlagPadTradeCash));
    ui->handleEvent(kUiPadConfirm, nullptr);
    // The pending confirm goes to the trade, which is passed the entered 250.
    EXPECT_EQ(CallRecord::Count("Screen22::cashEntered(250, 0)"), 1);
}

TEST_F(PresenterRows, ABidIsPostedWithTheAmountEntered)
{
    // The record's second and third values land in the pad's bid slots in reverse order, so 120
    // becomes m_iBid[1] and 200 becomes m_iBid[0]. The last value turns on limiting the bid to
    // cash.
    auto* request = new PinPadRequest {800, 120, 200, 1};
    ui->handleEvent(kUiBidPad, request);
    auto* pad = screenOf<Screen_PinPad>();
    EXPECT_EQ(pad->m_iCash, 800);
    EXPECT_EQ(pad->m_iBid[0], 200);
    EXPECT_EQ(pad->m_iBid[1], 120);
    EXPECT_TRUE(pad->m_bLimitToCash);
    pad->setValue(150);
    ui->handleEvent(kUiPadConfirm, nullptr);
    // The bid is posted to the controller's queue. Processing it records the entered 150 as the
    // post's value.
    posts.processEvents();
    ASSERT_EQ(posts.ids, std::vector<unsigned> {kCtlAuctionBidEntered});
    EXPECT_EQ(posts.values[0], 150);
}

TEST_F(PresenterRows, PauseRequestsAreIgnoredOrOfferNoSaveWhenBusy)
{
    ui->setHudType(UIManager::kHudGame);
    // During an auction no save-and-exit is offered.
    screen(15)->show();
    // With screen 15 up, the pause screen is told to hide save-and-exit, and kCtlPaused is posted.
    ui->handleEvent(kUiPause, value(1));
    EXPECT_EQ(CallRecord::Count("Screen10::showSaveAndExit(0)"), 1);
    EXPECT_EQ(posts.take(), std::vector<unsigned> {kCtlPaused});
    // Paused, or in the frame after the pause screen closed: ignored.
    ui->handleEvent(kUiPause, value(1));
    ui->handleEvent(kUiResume, nullptr);
    EXPECT_EQ(posts.take(), std::vector<unsigned> {kCtlResume});
    // This pause lands in the frame after the pause screen closed and is dropped. kUiPauseLeft
    // then ends that state.
    ui->handleEvent(kUiPause, value(1));
    EXPECT_TRUE(posts.take().empty());
    EXPECT_FALSE(isUp(10));
    ui->handleEvent(kUiPauseLeft, nullptr);
    // A certificate asked for during the game takes the pause menu's place.
    screen(15)->hide(0);
    // While the game runs, a certificate request only posts a pause request. The following pause
    // shows screen 43 instead of the pause screen 10.
    ui->handleEvent(kUiCertificate, nullptr);
    EXPECT_EQ(posts.take(), std::vector<unsigned> {kCtlPauseRequest});
    ui->handleEvent(kUiPause, value(1));
    EXPECT_TRUE(isUp(43));
    EXPECT_FALSE(isUp(10));
    // Outside a game it shows at once.
    ScreenManager::GetInstance()->HideAllScreens();
    controller->game().m_bGameRunning = false;
    // With the game no longer running, the certificate shows at once and the request flag is not
    // left set.
    ui->handleEvent(kUiCertificate, nullptr);
    EXPECT_TRUE(isUp(43));
    EXPECT_EQ(ui->m_flags & UIManager::kFlagCertificateAsked, 0u);
}

TEST_F(PresenterRows, HudRowsWithoutAHudChangeNothing)
{
    // Each id is sent with no HUD. Ids whose row expects a record get a heap block of the matching
    // type, and the rest get null.
    for (unsigned id : {10211u, 10224u, 10226u, 10235u, 10237u, 10279u, 10280u, 10281u, 10309u,
             10403u, 10404u, 10264u, 10304u, 10305u, 10372u}) {
        SCOPED_TRACE(id);
        void* data = nullptr;
        if (id == kUiAuctionStart)
            data = new AuctionInit;
        else if (id == kUiTradeOpen)
            data = new TradeData;
        else if (id == kUiSetPlayers)
            data = new EventSetPlayers;
        CallRecord::Clear();
        ui->handleEvent(id, data);
        // Only show and hide may be called on Screen16. Any other Screen16 call in the record
        // fails the case.
        for (const std::string& call : CallRecord::Calls()) {
            const bool hudCall = call.rfind("Screen16::", 0) == 0 && call != "Screen16::show()"
                && call != "Screen16::hide()";
            EXPECT_FALSE(hudCall) << call;
        }
        // Flags are cleared after each id, so a flag one row sets cannot change how the next row
        // behaves.
        ui->m_flags = 0;
    }
}

TEST_F(PresenterRows, ALevelChangeIsReportedOnlyWhenTheLevelChanges)
{
    struct Case {
        unsigned id;
        bool raisedBefore;
        intptr_t reported;
    };
    const Case cases[] = {
        {kUiLevelUp, false, 1},
        {kUiLevelUp, true, 0},
        {kUiRemoteLevelUp, false, 1},
        {kUiLevelDown, true, 1},
        {kUiLevelDown, false, 0},
        {kUiRemoteLevelDown, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.raisedBefore ? " raised" : " base"));
        // Levels exist on the speed board only.
        controller->game().setGameType(kGameTypeSpeedBoard);
        Player* seat = controller->game().getCurrentPlayer();
        seat->downgradeLevel();
        if (c.raisedBefore)
            seat->upgradePlayerLevel();
        ASSERT_EQ(seat->getPlayerLevel(), c.raisedBefore ? 1 : 0);
        // The pending flag is set before each event and must be cleared whether or not the level
        // changed.
        controller->m_bLevelChangePending = 1;
        CallRecord::Clear();
        ui->handleEvent(c.id, nullptr);
        posts.processEvents();
        ASSERT_EQ(posts.ids.size(), 1u);
        // The token post's value is 1 only when the level actually changed, and the HUD is told
        // that same number of times. For example, a level up from level 1 reports 0.
        EXPECT_EQ(posts.ids[0],
            c.id == kUiLevelUp || c.id == kUiRemoteLevelUp ? kCtlTokenUpgraded
                                                           : kCtlTokenDowngraded);
        EXPECT_EQ(posts.values[0], c.reported);
        EXPECT_EQ(CallRecord::Count("Screen16::OnPlayerLevelChange()"), int(c.reported));
        EXPECT_EQ(controller->m_bLevelChangePending, 0);
        // Taking the recorded posts empties them, so the next case's size check sees only its own
        // post.
        posts.take();
    }
}

TEST_F(PresenterRows, AComputerDecidesItsLevelAndAHumanIsAsked)
{
    NetGame& game = controller->game();
    Player* seat = game.getCurrentPlayer();
    ASSERT_TRUE(seat->isHuman());
    // A human on the level square is asked: kUiLevelQuestion is posted, and processing it shows
    // screen 19.
    ui->handleEvent(kUiLevelSquare, nullptr);
    EXPECT_EQ(selfPosts(), std::vector<unsigned> {kUiLevelQuestion});
    ui->processEvents();
    EXPECT_TRUE(isUp(19));
    // A computer on the classic board never takes a level.
    seat->setHuman(false);
    // A computer on the classic board gets kUiLevelDown instead. Processing it marks the change as
    // the computer's, and kUiLevelDecide also resolves to kUiLevelDown.
    ui->handleEvent(kUiLevelSquare, nullptr);
    EXPECT_EQ(selfPosts(), std::vector<unsigned> {kUiLevelDown});
    ui->processEvents();
    EXPECT_EQ(controller->m_bComputerLevelChange, 1);
    ui->handleEvent(kUiLevelDecide, nullptr);
    EXPECT_EQ(selfPosts(), std::vector<unsigned> {kUiLevelDown});
    ui->processEvents();
    // The seat is made human again, as it was at the start of the test.
    seat->setHuman(true);
}
