// Every event row of the UI event presenter: the screens it leaves up or
// down, the calls it makes on them, what it posts to the controller, to the
// multiplayer manager and to itself, its flags, and who frees the event's
// data. Blocks the presenter must free are allocated here and never freed by
// the test (the sanitizer build reports a leak); blocks their sender or a
// screen keeps are freed by that owner (a second free is reported).
#include "PresenterFixture.h"

#include "board/DiceManager.h"
#include "core/trace/TraceTestSupport.h"
#include "flow/BaseViewController.h"
#include "flow/MainViewController.h"
#include "flow/events/HouseRulesRecords.h"
#include "flow/events/MenuRecords.h"
#include "flow/events/Records.h"
#include "objects/views/MPP_UIView.h"
#include "screens/Screen_Dialog.h"
#include "screens/Screen_HeatMap.h"
#include "screens/Screen_InGame.h"
#include "screens/Screen_LoadGame.h"
#include "screens/Screen_MyQuickGames.h"
#include "screens/Screen_PinPad.h"
#include "screens/Screen_Trade.h"

#include <sstream>

using namespace Qorv::VantryDavivov;
using Platform::Os::CallRecord;

namespace {

struct Row;
using Make = void* (*)(PresenterTest& t, UIManager& ui);
using Then = void (*)(PresenterTest& t);

// One table row: a UI event id and everything run() checks after handling it. Empty strings and
// vectors mean nothing is expected. Screen ids in before and after are separated by spaces.
struct Row {
    unsigned id;
    const char* before = ""; // screens up before the event
    Make make = nullptr; // state and data of the event (null: no data)
    const char* after = ""; // "+n" up and "-n" down afterwards
    const char* calls = ""; // calls made, '|' between them ("name(" any arguments)
    // Compared for equality in run(), so a missing, extra or reordered post fails the row.
    std::vector<unsigned> posts = {}; // to the controller, in order
    std::vector<unsigned> self = {}; // to the presenter itself, in order
    // Posts to the multiplayer manager, compared exactly like posts.
    std::vector<unsigned> multiplayer = {};
    // Flags that must be set after the event. Any flag outside flagsOn and flagsOff that was not
    // already set when make returned fails the row.
    uint32_t flagsOn = 0;
    uint32_t flagsOff = 0;
    Then then = nullptr; // the player's part after the event (a button pressed)
    // When true, the presenter's self-posts are not compared at all.
    bool controllerPostsToo = false; // the controller's own UI events may follow
};

// Switches the presenter to the game HUD before the event. It returns no data, so it also serves
// as a Make for rows that need only the HUD.
void* BindHud(PresenterTest&, UIManager& ui)
{
    ui.setHudType(UIManager::kHudGame);
    return nullptr;
}

// The floating-text controller's views: in the root controller's view and
// shown, or released.
void ExpectFloatingTextView(PresenterTest& t, bool shown)
{
    // m_viewControllers is the controller being checked. Its loaded, visible and view-loaded
    // states must all equal shown.
    BaseViewController* combat = t.ui->m_viewControllers;
    ASSERT_NE(combat, nullptr);
    EXPECT_EQ(combat->areViewsLoaded(), shown);
    EXPECT_EQ(combat->isVisible(), shown);
    EXPECT_EQ(combat->isViewLoaded(), shown);
    if (shown) {
        // Shown also means attached under the root controller's view and not hidden.
        EXPECT_EQ(combat->_get_view()->superview, t.ui->m_pMainViewController->_get_view());
        EXPECT_EQ(combat->_get_view()->_get_hidden(), 0);
    }
}

// ORs Flags into the presenter before the event. run() reads the flags after make, so these count
// as already set.
template <uint32_t Flags> void* WithFlags(PresenterTest&, UIManager& ui)
{
    ui.m_flags |= Flags;
    return nullptr;
}

// Passes a small integer as the event's data pointer. Nothing is allocated, so there is nothing to
// free.
template <intptr_t V> void* Value(PresenterTest&, UIManager&)
{
    return reinterpret_cast<void*>(V);
}

template <intptr_t V> void* HudValue(PresenterTest& t, UIManager& ui)
{
    BindHud(t, ui);
    return reinterpret_cast<void*>(V);
}

// Points at the presenter's static setup record, which no one frees.
void* SharedSetup(PresenterTest&, UIManager&)
{
    return &UIManager::m_GameSetupData;
}

// Six units ending in zero, shown as "Money" in the recorded calls.
void* OwnText(PresenterTest&, UIManager&)
{
    return new char16_t[6] {u'M', u'o', u'n', u'e', u'y', 0};
}

template <typename T> void* Block(PresenterTest&, UIManager&)
{
    return new T();
}

template <typename T> void* HudBlock(PresenterTest& t, UIManager& ui)
{
    BindHud(t, ui);
    return new T();
}

// Used as a Then for rows whose effect only shows after the player accepts, such as 10132 closing
// screen 19.
void PressAccept(PresenterTest&)
{
    static_cast<Screen_Dialog*>(ScreenManager::GetInstance()->GetScreenById(19))->pressAccept();
}

// The ids of the rows, in the order of the presenter's three tables.
const std::vector<Row>& Rows()
{
    // A function-local static builds the table once, on first use. The designated initializers
    // must keep the field order of Row, or the table does not compile.
    static const std::vector<Row> rows = {
        // ---- Start-up, menus and services ----
        {.id = 10001,
            .before = "0",
            .make = [](PresenterTest& t, UIManager&) -> void* {
                // The row's expectations are met with the first-time flag cleared before the
                // event.
                t.controller->m_bFirstTimeUser = 0;
                return nullptr;
            },
            .after = "-0 +2",
            .posts = {kCtlMenuEntered}},
        {.id = 10002, .make = Value<7>, .calls = "Screen0::setLoadStageCount(7)"},
        {.id = 10003, .make = Value<3>, .calls = "Screen0::setLoadStage(3)"},
        {.id = 10005,
            .before = "16 10 24 22",
            .after = "-16 -10 -22 +1 +2",
            .calls = "Screen24::clearEvents()|Screen24::Unload()",
            .posts = {kCtlMenuEntered},
            .self = {kUiStopEffect},
            .then = [](PresenterTest& t) { ExpectFloatingTextView(t, false); }},
        {.id = 10007,
            .make = [](PresenterTest&, UIManager&) -> void* {
                // The request and both of its texts are allocated here. Only the first text
                // appears in the recorded init call, as "Ok".
                auto* request = new DialogInit;
                request->type = DialogInit::kNotice;
                request->text = new char16_t[3] {u'O', u'k', 0};
                request->text2 = new char16_t[2] {u'x', 0};
                return request;
            },
            .after = "+19",
            .calls = "Screen19::init(Ok)"},
        {.id = 10008, .before = "19", .after = "-19"},
        {.id = 10023, .before = "2", .after = "-2"},
        {.id = 10162, .before = "2", .after = "-2"},
        {.id = 10101, .before = "2", .after = "-2 +4", .calls = "Screen4::setOptionData()"},
        {.id = 10103, .before = "4", .after = "-4"},
        {.id = 10104, .before = "1", .after = "+1 +2", .posts = {10105, kCtlMenuEntered}},
        {.id = 10115,
            .make = [](PresenterTest&, UIManager&) -> void* { return new uint32_t[4] {}; },
            .calls = "Screen7::setHelpStrings()"},
        {.id = 10116, .before = "2", .after = "-2 +7"},
        {.id = 10117, .before = "7", .after = "-7 +2", .posts = {kCtlMenuEntered}},
        {.id = 10118,
            .make = [](PresenterTest& t, UIManager&) -> void* { return t.senderKeeps(new int(2)); },
            .after = "+11",
            .calls = "Screen11::handleEventHelpAboutTextNewShow()"},
        {.id = 10119, .before = "11", .after = "-11 +7"},
        {.id = 10128, .calls = "Screen7::refresh()"},
        {.id = 10129, .before = "2", .after = "-2 +3", .posts = {kCtlStatsRequest}},
        {.id = 10130, .before = "3", .after = "-3"},
        {.id = 10131, .before = "1", .after = "+7", .posts = {kCtlMenuEntered}},
        // The game id travels to the controller with the accepted question.
        {.id = 10132,
            .after = "-19",
            .calls = "Screen19::init(",
            .posts = {kCtlResetStats},
            .then = PressAccept},
        {.id = 10133,
            .make = [](PresenterTest& t, UIManager&) -> void* {
                // senderKeeps holds the string, and only its character data goes to the presenter
                // as the event's block.
                return t.senderKeeps(new std::u16string(u"Leave?"))->data();
            },
            .after = "+19",
            .calls = "Screen19::init(Leave?)"},
        {.id = 10385, .posts = {10385}},
        {.id = 10386, .posts = {10386}},
        {.id = 10134, .after = "+37"},
        {.id = 10135,
            .before = "37",
            .make = [](PresenterTest&, UIManager& ui) -> void* {
                // The row expects 10900, the first field of the block, to be posted to the
                // controller.
                return new PromoStripDone {10900, 4, ui.eventTarget()};
            },
            .after = "-37",
            .posts = {10900}},
        {.id = 10137,
            .before = "2",
            .make = Block<QuickGameDataCollection>,
            .after = "-2",
            .calls = "Screen39::processEventShowMyQuickGames(0)"},
        {.id = 10138,
            .make = Block<QuickGameDataCollection>,
            .calls = "Screen39::processEventRefreshSlots(0)"},
        {.id = 10150,
            .make = Block<SaveGameSlotData>,
            .calls = "Screen8::processEventShowGameLoad(0)"},
        {.id = 10151, .before = "8", .after = "-8", .calls = "Screen8::loadUserSelected()"},
        {.id = 10154, .calls = "Screen8::loadWireless()"},
        {.id = 10155, .flagsOn = UIManager::kFlagSetupFromMenu},
        {.id = 10156, .before = "8", .after = "-8 +2", .posts = {kCtlMenuEntered}},
        {.id = 10157,
            .make = Block<SaveGameSlotData>,
            .calls = "Screen8::processEventRefreshSlots(0)"},
        {.id = 10169,
            .before = "2",
            .make = [](PresenterTest&, UIManager&) -> void* {
                // The two bytes show up as the two call arguments, so {1, 0} gives
                // setAutosaveNormalAvailable(1, 0).
                return new uint8_t[2] {1, 0};
            },
            .calls = "Screen2::setAutosaveNormalAvailable(1, 0)"},
        {.id = 10170,
            .before = "2",
            .make = [](PresenterTest&, UIManager&) -> void* {
                return new uint8_t[2] {0, 1};
            },
            .calls = "Screen2::setAutosaveRushAvailable(0, 1)"},
        {.id = 10173,
            .before = "2",
            .make = [](PresenterTest&, UIManager&) -> void* {
                return new uint8_t[2] {1, 1};
            },
            .calls = "Screen2::setAutosaveTabletopAvailable(1, 1)"},
        {.id = 10175,
            .after = "+2",
            .calls = "Screen5::Unload()|Screen6::Unload()",
            .posts = {kCtlMenuEntered}},
        {.id = 10195},
        {.id = 10201,
            .make = [](PresenterTest& t, UIManager&) -> void* {
                // Points into the game's own statistics, which stay owned by the game.
                return &t.controller->game().getStatData();
            },
            .calls = "Screen3::setStatData()"},
        {.id = 10203, .after = "+19", .calls = "Screen19::init("},
        {.id = 10204, .before = "36", .after = "-36 +2", .calls = "AdManager::ResetTimers()"},
        {.id = 10205, .after = "+36"},
        {.id = 10206, .before = "36", .after = "-36"},
        {.id = 10207,
            .after = "-43",
            .posts = {kCtlPauseRequest},
            .flagsOn = UIManager::kFlagCertificateAsked},
        {.id = 10445},
        {.id = 10446},
        {.id = 10447, .after = "+40"},
        {.id = 10448, .calls = "GameApplication::Exit(0)"},
        // ---- Setup, house rules, Wi-Fi lobby, start of play ----
        {.id = 10014,
            .make = Block<GameSetupData>,
            .after = "+19",
            .calls = "Screen19::init(",
            .self = {kUiStartFromSetup}},
        {.id = 10183, .make = SharedSetup, .posts = {kCtlStartNewGame}},
        {.id = 10021, .before = "2", .after = "-2 +32", .flagsOn = UIManager::kFlagSetupFromMenu},
        {.id = 10029, .before = "2", .after = "-2 +34", .flagsOn = UIManager::kFlagSetupFromMenu},
        {.id = 10077,
            .make = [](PresenterTest& t, UIManager&) -> void* { return t.senderKeeps(new int(7)); },
            .after = "+19",
            .multiplayer = {10040}},
        {.id = 10080,
            .make = [](PresenterTest& t, UIManager&) -> void* {
                // The sender keeps this block. The row expects the house rules to be read from
                // screen 5 and 10081 to be sent to the multiplayer manager.
                return t.senderKeeps(new HouseRulesTransmitData);
            },
            .calls = "Screen5::getHouseRules()",
            .multiplayer = {10081}},
        {.id = 10082,
            .make = Block<HouseRulesPacketData>,
            .calls = "Screen5::updateClientHouseRules()"},
        {.id = 10083, .calls = "Screen30::ReadyAsClient()"},
        {.id = 10086, .make = SharedSetup, .posts = {kCtlAdoptNetworkSetup}},
        {.id = 10090,
            .make = [](PresenterTest&, UIManager&) -> void* { return new uint32_t[3] {}; },
            .calls = "Screen5::setStrings()"},
        {.id = 10091,
            .before = "32",
            .make = [](PresenterTest&, UIManager& ui) -> void* {
                // Setting the menu flag first puts this row in the from-menu case. The recorded
                // calls show setInitialRules(0) and enableControls(1).
                ui.m_flags |= UIManager::kFlagSetupFromMenu;
                return new uint8_t(1);
            },
            .after = "-32",
            .calls = "Screen5::setInitialRules(0)|Screen5::enableControls(1)"},
        {.id = 10092,
            .make = [](PresenterTest&, UIManager& ui) -> void* {
                ui.m_flags |= UIManager::kFlagSetupFromMenu;
                return new HouseRulesData;
            },
            .after = "+5",
            .calls = "Screen5::setInitialRules(1)"},
        {.id = 10093, .before = "5", .after = "-5"},
        {.id = 10094,
            .make = WithFlags<UIManager::kFlagSetupFromMenu>,
            .after = "+32",
            .calls = "Screen5::Unload()"},
        {.id = 10095, .calls = "Screen5::resetRules()"},
        {.id = 10097, .after = "+6"},
        {.id = 10098, .before = "6", .after = "-6"},
        {.id = 10177, .make = SharedSetup, .self = {kUiSetupConfirmed}},
        {.id = 10179,
            .before = "33 30",
            .make = SharedSetup,
            .after = "-33 -30",
            .calls = "Screen5::hideOnly()|Screen6::hideOnly()"},
        {.id = 10180,
            .before = "23",
            .after = "-23",
            .calls = "Screen5::Unload()|Screen6::Unload()"},
        {.id = 10182, .calls = "Screen5::Unload()|Screen6::Unload()"},
        {.id = 10198,
            .make = Block<GameSetupData>,
            .calls = "Screen5::setupScreenFromGameSetupData()"},
        {.id = 10199,
            .make = WithFlags<UIManager::kFlagSetupFromMenu>,
            .calls = "Screen5::setInitialRules(0)|Screen5::setupScreenFromGameSetupData()|"
                     "Screen6::setupScreenFromGameSetupData()",
            .flagsOff = UIManager::kFlagSetupFromMenu},
        {.id = 10209,
            .make
            = [](PresenterTest& t, UIManager&) -> void* { return t.senderKeeps(new float(2.0f)); },
            .after = "+23",
            .calls = "Screen23::setupScreenFromGameSetupData()"},
        {.id = 10163,
            .before = "19 30 1 21",
            .make = Value<2>,
            .after = "-19 -30 -1 -21 +16 +27 +25 +26",
            .then = [](PresenterTest& t) { ExpectFloatingTextView(t, true); }},
        // ---- Play: requests, heat map, amount pad ----
        {.id = 10009,
            .make = [](PresenterTest&, UIManager&) -> void* {
                auto* request = new PassDeviceInit;
                request->text = new char16_t[3] {u'G', u'o', 0};
                request->takingSeat = 1;
                request->handingSeat = 0;
                return request;
            },
            .after = "+17",
            .calls = "Screen17::init(0, 1)"},
        {.id = 10010,
            .make = [](PresenterTest&, UIManager&) -> void* {
                auto* request = new TutorialInit;
                request->tutorialId = 12;
                return request;
            },
            .after = "+21",
            .calls = "Screen21::init(12)"},
        {.id = 10143,
            .before = "3",
            .make = [](PresenterTest&, UIManager&) -> void* {
                auto* map = new HeatMapData;
                // The calling screen 3 stays up beside the heat map, screen 9.
                map->callingScreen = 3;
                return map;
            },
            .after = "+3 +9",
            .calls = "Screen9::SetHeatMapData()"},
        {.id = 10145,
            .make = Block<PinPadRequest>,
            .after = "+14",
            .calls = "Screen14::setMode(0)"},
        {.id = 10222,
            .make = Block<PinPadRequest>,
            .after = "+14",
            .calls = "Screen14::setMode(1)",
            .flagsOn = UIManager::kFlagPadBid},
        {.id = 10239,
            .make = Block<PinPadRequest>,
            .after = "+14",
            .calls = "Screen14::setMode(0)",
            .flagsOn = UIManager::kFlagPadTradeCash},
        {.id = 10146,
            .before = "14",
            .make = WithFlags<UIManager::kFlagPadBid | UIManager::kFlagPadTradeCash>,
            .after = "-14",
            .flagsOff = UIManager::kFlagPadBid | UIManager::kFlagPadTradeCash},
        {.id = 10147,
            .before = "14",
            .make = WithFlags<UIManager::kFlagPadBid>,
            .after = "-14",
            .posts = {kCtlAuctionBidEntered},
            .flagsOff = UIManager::kFlagPadBid},
        // ---- Play: HUD and dock ----
        {.id = 10264,
            .make = HudBlock<EventSetPlayers>,
            .calls = "Screen16::processEventSetPlayers(0)"},
        {.id = 10265,
            .make = [](PresenterTest& t, UIManager& ui) -> void* {
                BindHud(t, ui);
                // The two fields come out as the arguments of setCurrentPlayer(1, 0).
                return new EventCurrentPlayer {1, 0};
            },
            .calls = "Screen16::setCurrentPlayer(1, 0)"},
        {.id = 10266, .make = HudBlock<EventSetPlayerMoney>},
        {.id = 10268, .make = HudValue<0x21>, .posts = {kCtlDockAck}},
        {.id = 10272, .make = BindHud, .calls = "Screen16::processEventSetRollButtonPosition()"},
        {.id = 10274, .make = HudValue<5>},
        {.id = 10275, .make = HudValue<2>, .calls = "Screen16::setPlayerTradeIcon(2, 1)"},
        {.id = 10276, .make = HudValue<2>, .calls = "Screen16::setPlayerTradeIcon(2, 0)"},
        {.id = 10277, .make = HudValue<1>, .calls = "Screen16::setPlayerJailIcon(1, 1)"},
        {.id = 10278, .make = HudValue<1>, .calls = "Screen16::setPlayerJailIcon(1, 0)"},
        {.id = 10279, .make = HudValue<3>, .calls = "Screen16::setPulsePlayer(3, 1)"},
        {.id = 10280, .make = HudValue<3>, .calls = "Screen16::setPulsePlayer(3, 0)"},
        {.id = 10281, .make = HudValue<1>, .calls = "Screen16::processEventShowDock(1)"},
        {.id = 10304,
            .make = [](PresenterTest& t, UIManager& ui) -> void* {
                BindHud(t, ui);
                // Starting from an invisible HUD means the recorded MakeVisible comes from the
                // event.
                ui.hud()->MakeInvisible();
                return nullptr;
            },
            .calls = "Screen16::MakeVisible()"},
        {.id = 10305, .make = BindHud, .calls = "Screen16::MakeInvisible()"},
        {.id = 10328, .calls = "Screen16::setInfoPanelState(1)"},
        {.id = 10329,
            .make = [](PresenterTest&, UIManager&) -> void* {
                return new EventLogLine {2, u"Rent paid"};
            },
            .calls = "Screen16::addEvent(Rent paid)"},
        {.id = 10326, .after = "+24"},
        {.id = 10327, .before = "24", .after = "-24"},
        {.id = 10403, .make = BindHud, .calls = "Screen16::showEndTurnTimerNotification(1)"},
        {.id = 10404, .make = BindHud, .calls = "Screen16::showEndTurnTimerNotification(0)"},
        // ---- Play: buy prompt, cards, texts, particles ----
        {.id = 10375,
            .make = Block<PurchaseInit>,
            .after = "+12",
            .calls = "Screen16::ShowEventLoggerDock(0)|Screen12::init(0)|Screen27::setEffect(7)"},
        {.id = 10378,
            .before = "12",
            .after = "-12",
            .calls = "Screen27::stopEffect()",
            .posts = {kCtlBuildFromPrompt}},
        {.id = 10379,
            .before = "12",
            .after = "-12",
            .calls = "Screen27::stopEffect()",
            .posts = {kCtlTradeFromPrompt}},
        {.id = 10382,
            .before = "16 12",
            .after = "-12",
            .calls = "Screen16::ShowEventLoggerDock(1)|Screen27::stopEffect()"},
        {.id = 10383, .before = "12", .after = "-12"},
        {.id = 10299,
            .make = [](PresenterTest&, UIManager&) -> void* {
                // The second text is the one the card screen receives as its title.
                return new ShowCardData {u"Chance", u"Go back", 3};
            },
            .after = "+28",
            .calls = "Screen28::setCardTitle(Go back)"},
        {.id = 10263,
            .make = Block<CardImageInit>,
            .calls = "Screen28::processEventSetCardImages(0)"},
        {.id = 10331, .before = "28", .after = "-28", .posts = {kCtlCardClosed}},
        {.id = 10332, .posts = {kCtlCardClosed}},
        {.id = 10300, .make = OwnText, .calls = "Screen25::processEventShowCombatText(Money)"},
        {.id = 10396,
            .make = OwnText,
            .after = "+26",
            .calls = "Screen26::setText(Money)|Screen26::startAnimations()"},
        {.id = 10397,
            .make = OwnText,
            .after = "+26",
            .calls = "Screen26::setText(Money)|Screen26::startAnimations()",
            .self = {kUiScreenEffect}},
        {.id = 10398,
            .make = OwnText,
            .after = "+26",
            .calls = "Screen26::setNegativeText(Money)|Screen26::startNegativeAnimations()"},
        {.id = 10399,
            .make = OwnText,
            .after = "+26",
            .calls = "Screen26::setFireText(Money)|Screen26::startFireAnimations()"},
        {.id = 10400, .before = "26", .after = "-26"},
        {.id = 10401, .posts = {kCtlFlyInEnded}},
        {.id = 10393, .make = Value<5>, .calls = "Screen27::setEffect(5)|Screen27::SetVisible(1)"},
        {.id = 10394, .calls = "Screen27::stopEffect()"},
        {.id = 10395,
            .make = [](PresenterTest& t, UIManager& ui) -> void* {
                BindHud(t, ui);
                // The first field, 9, is the effect the particle screen is set to.
                return new EventParticlesMoneyBetweenPlayers {9, 1, 0};
            },
            .calls = "Screen27::setEffect(9)|Screen27::SetVisible(1)"},
        // ---- Play: auction, trade, build, manage ----
        {.id = 10211,
            .before = "19 13 18",
            .make = HudBlock<AuctionInit>,
            .after = "-19 -13 -18 +15",
            .calls = "Screen15::setAuctionData(0)|Screen16::showPlayerShelf(0)"},
        {.id = 10223, .make = Block<AuctionUIStateData>, .calls = "Screen15::refresh(-1, 0)"},
        {.id = 10224,
            .before = "13 15",
            .make = BindHud,
            .after = "-13 -15",
            .calls = "Screen16::showPlayerShelf(1)"},
        {.id = 10226,
            .before = "15",
            .make = BindHud,
            .after = "-15",
            .calls = "Screen15::inBankruptAuction()|Screen16::showPlayerShelf(1)"},
        {.id = 10232, .make = Block<TradePartnerPicker>, .after = "+22"},
        {.id = 10235,
            .make = BindHud,
            .calls = "Screen16::MakeVisible()",
            .posts = {kCtlTradeClose}},
        {.id = 10237,
            .make = HudBlock<TradeData>,
            .after = "+22",
            .calls = "Screen16::MakeInvisible()|Screen22::setTradeData("},
        {.id = 10238, .make = Block<TradeData>, .calls = "Screen22::refresh("},
        {.id = 10240, .after = "+19", .calls = "Screen19::init("},
        {.id = 10242, .after = "+19", .calls = "Screen19::init("},
        {.id = 10243, .after = "+19", .calls = "Screen19::init("},
        {.id = 10244, .after = "+19", .calls = "Screen19::init("},
        {.id = 10257, .after = "+19", .calls = "Screen19::init("},
        {.id = 10260, .after = "+19", .calls = "Screen19::init("},
        {.id = 10261, .after = "+19", .calls = "Screen19::init("},
        {.id = 10246, .posts = {kCtlTradeOfferMade}},
        {.id = 10250, .posts = {kCtlTradeRejectedRemote}},
        {.id = 10259, .posts = {kCtlForcedTradeRefused}},
        {.id = 10253, .before = "22", .after = "-22"},
        {.id = 10254, .posts = {kCtlTradeExit}},
        {.id = 10338, .make = BindHud, .after = "+18", .calls = "Screen16::ShowTurnControls(0)"},
        {.id = 10339,
            .before = "18",
            .make = BindHud,
            .after = "-18",
            .calls = "Screen16::ShowTurnControls(1)"},
        {.id = 10340,
            .make = Block<ManageInit>,
            .after = "+13",
            .calls = "Screen18::ShowControlsUI(0)|Screen13::init(0)"},
        {.id = 10342,
            .make = HudBlock<BuildInit>,
            .calls = "Screen18::setInitData(0)|Screen16::hideManageTip()"},
        {.id = 10343,
            .make = BindHud,
            .calls = "Screen18::ShowBuildUI(1, 0)|Screen16::hideManageTip()"},
        {.id = 10344, .calls = "Screen18::ShowBuildUI(0, 0)"},
        {.id = 10345, .calls = "Screen18::ShowInsightUI(1, 1)"},
        {.id = 10346, .calls = "Screen18::ShowInsightUI(0, 1)"},
        {.id = 10347, .before = "18", .after = "-18"},
        {.id = 10348, .make = Block<HouseInfo>, .calls = "Screen18::updateBuildInfo(0, 0)"},
        {.id = 10361, .posts = {kCtlManageLeft}},
        {.id = 10362, .before = "13", .after = "-13", .calls = "Screen18::ShowControlsUI(1)"},
        {.id = 10368, .calls = "Screen18::enableImprovementsButtons(0)"},
        {.id = 10369, .calls = "Screen18::enableImprovementsButtons(1)"},
        {.id = 10372, .make = BindHud, .calls = "Screen16::showManageTip()"},
        {.id = 10373, .make = BindHud, .calls = "Screen16::hideManageTip()"},
        // ---- Play: pause, orientation, views, speed mode ----
        {.id = 10309,
            .before = "24",
            .make = HudValue<1>,
            .after = "-24 +10",
            .calls = "Screen16::MakeInvisible()|Screen10::showSaveAndExit(1)",
            .posts = {kCtlPaused},
            .flagsOn = UIManager::kFlagPaused},
        {.id = 10311,
            .before = "10",
            .make = WithFlags<UIManager::kFlagPaused>,
            .after = "-10",
            .calls = "Screen16::rearmBackKey()",
            .posts = {kCtlResume},
            .flagsOn = UIManager::kFlagPauseJustClosed,
            .flagsOff = UIManager::kFlagPaused},
        {.id = 10312,
            .make = WithFlags<UIManager::kFlagPauseJustClosed>,
            .flagsOff = UIManager::kFlagPauseJustClosed},
        {.id = 10333, .before = "21", .calls = "Screen21::orientationChange()"},
        {.id = 10334,
            .make = Value<1>,
            .calls = "GameApplication::placeViews(", // the root controller turned the UI
            .posts = {kCtlDiceOrientation}},
        {.id = 10335,
            .make = Value<8>,
            .calls = "GameApplication::placeViews(",
            .posts = {kCtlDiceOrientation}},
        // The root controller takes over the sender's reference to the modal
        // (the sanitizer build reports it if kept).
        {.id = 10391,
            .make = [](PresenterTest&, UIManager&) -> void* {
                // A fresh view controller passed as the event's data. The Then checks that the
                // root controller shows it as a modal, and row 10392 checks that it is gone again.
                return MPP_UIViewController::_alloc_impl();
            },
            .then
            = [](PresenterTest& t) { EXPECT_TRUE(t.ui->m_pMainViewController->isModalShown()); }},
        {.id = 10392,
            .then
            = [](PresenterTest& t) { EXPECT_FALSE(t.ui->m_pMainViewController->isModalShown()); }},
        {.id = 10409,
            .make = Block<SpeedDieChoice>,
            .after = "+35",
            .calls = "Screen35::SetThirdDieFunction(0)|Screen35::SetDisplayProperties(0, 1, -1)"},
        {.id = 10410,
            .make = Block<SpeedDieChoice>,
            .after = "+35",
            .calls = "Screen35::SetThirdDieFunction(1)"},
        {.id = 10411,
            .make = Block<SpeedDieChoice>,
            .after = "+35",
            .calls = "Screen35::SetThirdDieFunction(2)"},
        {.id = 10412,
            .make = [](PresenterTest& t, UIManager&) -> void* {
                // The speed-die choice is cleared before the event. The row then expects the dice
                // to head back to the ready position, and the controller may post its own UI
                // events, so self-posts are not compared.
                t.controller->m_bSpeedDieChoice = 0;
                return t.senderKeeps(new int32_t(6));
            },
            .then =
                [](PresenterTest& t) {
                    // The dice go back to the hand for the throw.
                    EXPECT_EQ(t.controller->board().getDiceManager().getState(),
                        DiceManager::kStateMoveToReady);
                },
            .controllerPostsToo = true},
        {.id = 10413, .self = {kUiLevelQuestion}},
        {.id = 10415, .after = "+19", .calls = "Screen19::init("},
        {.id = 10416, .posts = {kCtlTokenUpgraded}},
        {.id = 10417, .posts = {kCtlTokenDowngraded}},
        {.id = 10418, .posts = {kCtlTokenUpgraded}},
        {.id = 10419, .posts = {kCtlTokenDowngraded}},
    };
    return rows;
}

// Keeps the words of a spec that begin with sign, as numbers. For example, "-24 +10" with '+'
// gives {10}. An empty spec gives no ids.
std::vector<short> ScreenList(const char* spec, char sign)
{
    std::vector<short> ids;
    std::istringstream in(spec);
    for (std::string word; in >> word;) {
        if (word[0] == sign)
            ids.push_back(short(std::stoi(word.substr(1))));
    }
    return ids;
}

// Splits on '|' and drops empty pieces, so an empty spec gives no calls and a trailing '|' adds
// nothing.
std::vector<std::string> CallList(const char* spec)
{
    std::vector<std::string> calls;
    std::istringstream in(spec);
    for (std::string call; std::getline(in, call, '|');) {
        if (!call.empty())
            calls.push_back(call);
    }
    return calls;
}

} // namespace

// Each run starts from a known state: all screens hidden, flags cleared, no HUD, and the in-game
// screen visible. The row's before screens are shown on top of that.
class PresenterEventTable : public PresenterTest {
protected:
    void run(const Row& row)
    {
        SCOPED_TRACE(testing::Message() << "UI event " << row.id);
        ScreenManager::GetInstance()->HideAllScreens();
        ui->m_flags = 0;
        ui->setHudType(UIManager::kHudNone);
        screenOf<Screen_InGame>()->MakeVisible();
        showAll(row.before);
        // make runs after the reset, so the flags and HUD it sets survive. It also runs before
        // flagsBefore is read, so its flags count as already set.
        void* data = row.make != nullptr ? row.make(*this, *ui) : nullptr;
        const uint32_t flagsBefore = ui->m_flags;
        // Clearing the call record and pending posts here limits every check below to what
        // handleEvent and then did.
        CallRecord::Clear();
        posts.take();
        // The presenter returns 1 for an event it handles.
        EXPECT_EQ(ui->handleEvent(row.id, data), 1);
        // then runs before the screen checks, so the after list reflects the player's action. For
        // example, accepting on row 10132 takes screen 19 down.
        if (row.then != nullptr)
            row.then(*this);
        for (short id : ScreenList(row.after, '+'))
            EXPECT_TRUE(isUp(id)) << "screen " << id << " should be up";
        for (short id : ScreenList(row.after, '-'))
            EXPECT_FALSE(isUp(id)) << "screen " << id << " should be down";
        // Every listed call must occur at least once. Extra calls do not fail the row.
        for (const std::string& call : CallList(row.calls))
            EXPECT_GE(CallRecord::Count(call), 1) << "missing call " << call;
        EXPECT_EQ(posts.take(), row.posts);
        if (!row.controllerPostsToo) {
            EXPECT_EQ(selfPosts(), row.self);
        }
        EXPECT_EQ(multiplayerPosts(), row.multiplayer);
        EXPECT_EQ(ui->m_flags & row.flagsOn, row.flagsOn);
        EXPECT_EQ(ui->m_flags & row.flagsOff, 0u);
        // For example, row 10309 starts with no flags, so it may only add kFlagPaused.
        EXPECT_EQ(ui->m_flags & ~(row.flagsOn | row.flagsOff | flagsBefore), 0u)
            << "no other flag set";
        // What the presenter posted to itself runs, so that its blocks go too.
        ui->processEvents();
        // Posts made by those self-events are taken and discarded, so they do not reach the next
        // row's checks.
        posts.take();
        multiplayerPosts();
    }
};

// Runs all rows in one test under a trace capture, then searches the trace for each id's no-action
// message. A handler missing from the presenter shows up as that message.
TEST_F(PresenterEventTable, EveryRowShowsFeedsHidesAndPostsAsItsTableSays)
{
    // The capture spans every run, so its text holds the messages of all rows.
    TraceTest::TraceCapture capture;
    for (const Row& row : Rows())
        run(row);
    // Every row has an action: none was dropped as unknown.
    for (const Row& row : Rows()) {
        const std::string dropped = "UI event " + std::to_string(row.id) + " has no action";
        EXPECT_EQ(capture.Text().find(dropped), std::string::npos) << dropped;
    }
}
