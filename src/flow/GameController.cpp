// The controller object: statics, construction, start-up and tear-down, and
// the small helpers every part of the controller shares.
#include "flow/GameController.h"

#include "audio/game/AudioManager.h"
#include "core/allocator/ICoreAllocator.h"
#include "files/localization/LocalizationManager.h"
#include "flow/TextFormat.h"
#include "flow/TutorialManager.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "net/VantryMultiplayerManager.h"
#include "net/vNetFuns.h"
#include "rules/CommonSettingsMgr.h"
#include "rules/GameDimensions.h"
#include "rules/GameType.h"
#include "rules/QuickGamesMgr.h"
#include "rules/SaveGameMgr.h"
#include "rules/VantryPreferences.h"
#include "sdk/FarcastAPI.h"
#include "services/ConnectionStatus.h"
#include "shell/catalogue/ResourceManager.h"

#include <cstdlib>

const std::string GameController::kCatToken = "Cat";
const std::string GameController::kDogToken = "Dog";
const std::string GameController::kCarToken = "Car";
const std::string GameController::kTopHatToken = "Hat";
const std::string GameController::kBattleshipToken = "Ship";
const std::string GameController::kCatJuniorToken = "JuniorCat";
const std::string GameController::kHelicopterToken = "Helicopter";
const std::string GameController::kKitchenEnvironment = "Kitchen";
const std::string GameController::kDavivovBoard = "Devavor";
const std::string GameController::kHouseBoard = "Davivov_House";
const std::string GameController::kDavivovSpeedBoard = "DavivovSpeed";
const std::string GameController::kRushBoard = "Rush";
const std::string GameController::kRandomEnvironmentStringId = "RANDOM";
// These initialise from statics defined above in this file, which C++ initialises first in
// declaration order, so the copies are not empty.
const std::string GameController::kFTUEEnvironment = GameController::kKitchenEnvironment;
const std::string GameController::kDefaultEnvironment = GameController::kRandomEnvironmentStringId;

// The single controller, created lazily by GetInstance and cleared by DestroyInstance or the
// destructor.
GameController* GameController::sGameController = nullptr;
std::string GameController::s_RuleSet;
// Passed to convertCashToString as a flag by moneyText.
uint8_t GameController::s_MK = 0;
float GameController::s_endTurnTimer = 0.0f;
OptionsData GameController::s_options;

namespace {
// Folders handed to the localization manager: the main strings and the preload set.
const char* const kStringsFolder = "Vantry/strings/";
const char* const kPreloadFolder = "Vantry/content_full_davivov/rules_davivov/strings/preload/";
} // namespace

GameController::GameController()
    : OverrrideSystemManager(Qorv::Allocator::ICoreAllocator::GetDefaultAllocator())
{
    // The five auction values start as the model's saved ones.
    m_iAuctionSeat = m_Game.m_sControllerAuctionState[0];
    // The indices map out of member order: 0 is the seat, 1 the human seat, 2 the bidder, 3 the
    // state and 4 the aux value.
    m_iAuctionState = m_Game.m_sControllerAuctionState[3];
    m_iAuctionHumanSeat = m_Game.m_sControllerAuctionState[1];
    m_iAuctionBidder = m_Game.m_sControllerAuctionState[2];
    m_iAuctionAux = m_Game.m_sControllerAuctionState[4];
    m_pLocalizationManager = Qorv::Localization::LocalizationManager::GetInstance(nullptr,
        Qorv::Allocator::ICoreAllocator::GetDefaultAllocator(), kStringsFolder, kPreloadFolder);
    m_pAudioManager = Qorv::VantryDavivov::AudioManager::GetInstance(
        Qorv::Allocator::ICoreAllocator::GetDefaultAllocator());
    m_pTutorialManager = Qorv::VantryDavivov::TutorialManager::GetInstance();
    Utils::startup();
    Utils::s_networkOverriding = 0;
    Utils::s_overrideCallIsValid = 0;
    // Without a localization manager, the application language is left unchanged.
    if (m_pLocalizationManager != nullptr) {
        Qorv::Korrin::ApplicationEnvironment::getComponent()->setApplicationLanguageCode(
            m_pLocalizationManager->GetLanguageCode());
    }
    // The model is pointed at this controller's own board manager, so both must stay alive
    // together.
    m_Game.setBoardManager(&m_BoardManager);
}

GameController* GameController::GetInstance()
{
    // Creates the controller on the first call; later calls return the same object until
    // DestroyInstance.
    if (sGameController == nullptr)
        sGameController = new GameController();
    return sGameController;
}

void GameController::DestroyInstance()
{
    // delete on null does nothing, so a second call is harmless.
    delete sGameController;
    sGameController = nullptr;
}

GameController::~GameController()
{
    // Queued events are dropped and multiplayer is destroyed before the options are saved. Options
    // are saved while the localization, audio and tutorial singletons still exist.
    discardQueuedEvents();
    Qorv::VantryDavivov::VantryMultiplayerManager::Destroy();
    optionsSave();
    Qorv::Localization::LocalizationManager::Destroy();
    m_pLocalizationManager = nullptr;
    Qorv::VantryDavivov::AudioManager::Destroy();
    m_pAudioManager = nullptr;
    Qorv::VantryDavivov::TutorialManager::Destroy();
    m_pTutorialManager = nullptr;
    Utils::shutdown();
    delete m_pSaveGameMgr;
    m_pSaveGameMgr = nullptr;
    delete m_pQuickGamesMgr;
    m_pQuickGamesMgr = nullptr;
    delete m_pCommonSettingsMgr;
    m_pCommonSettingsMgr = nullptr;
    // Clears the static only when it points at this object, so deleting another instance leaves
    // the singleton alone.
    if (sGameController == this)
        sGameController = nullptr;
}

void GameController::init(SceneManager* scene)
{
    m_pSceneManager = scene;
    // The model is initialised and its callbacks installed before the house rules are reset and
    // copied, and before the board manager is set up against it.
    m_Game.init();
    installModelCallbacks();
    m_Game.resetAllHouseRules();
    // Each slot of m_LastHouseRules gets the model's current values with the four flags cleared.
    for (HouseRulesData& r : m_LastHouseRules)
        fillHouseRulesFromModel(r, false);
    // Local games with one screen orientation per seat run the turn timer.
    m_LastHouseRules[2].houseRuleFlag5 = 1;
    // The rule pack's 16 defaults go into the shared setup record.
    for (int i = 0; i < 16; ++i)
        UIManager::m_GameSetupData.packDefaults[i] = m_Game.m_iPackDefaults[i];
    // The board loads the board-elements set of the selected rule set.
    BoardManager::s_pfnSelectedRuleSet = &GameController::getSelectedRuleSet;
    m_BoardManager.init(this, &m_Game, scene, this);
    m_BoardManager.setPassGoCallback(&GameController::PassGoCB, this);
    m_BoardManager.getDiceManager().setHost(this);
    m_BoardManager.setSquaresHost(this);
    // A captureless lambda, so it converts to the function pointer. It returns the controller's
    // m_iBuildSquare, or -1 for a null controller.
    BoardManager::s_pfnManagedSquare = [](EventHandler* controller) {
        return controller != nullptr ? static_cast<GameController*>(controller)->m_iBuildSquare
                                     : short(-1);
    };
    m_BoardManager.setTokenHost(this);
    m_bNetResyncPending = 0;
    m_bWaitForDialogs = 1;
    optionsLoad();
    m_bManagePending = 0;
    m_pSaveGameMgr = new SaveGameMgr(&m_Game, this);
    m_pQuickGamesMgr = new QuickGamesMgr();
    m_pCommonSettingsMgr = new CommonSettingsMgr();
    m_pCommonSettingsMgr->load();
    m_bPrefsReady = 1;
    // The player counts as a first-time user unless coppaLoad returns 1 and a first game has been
    // finished.
    m_bFirstTimeUser = (coppaLoad() != 1) || !m_bFinishedFirstGame;
    m_bFTUE2 = 1;
    // When option.ftue2 cannot be loaded, the default 1 is saved so the next load finds it.
    if (!VantryPreferences::load("option.ftue2", &m_bFTUE2, 1))
        VantryPreferences::save("option.ftue2", &m_bFTUE2, 1);
    // Tracking is enabled only when the telemetry option is non-zero.
    Qorv::Korrin::Tracking::getComponent()->setEnabled(s_options.telemetry != 0);
    Qorv::VantryDavivov::VantryMultiplayerManager::Get()->Init(this);
    // Button and display items are fetched only when a connection is reported.
    if (IsConnectedToAnyNetwork()) {
        Qorv::FarcastPkg::FarcastAPI::Get()->FetchButtonItems(this, 1);
        Qorv::FarcastPkg::FarcastAPI::Get()->FetchDisplayItems(this);
    }
}

void GameController::installModelCallbacks()
{
    // Every model event is routed to a static callback of this class, with this passed as the
    // context.
    GameCallbacks cb;
    cb.moneyChangedHandsCB = &GameController::moneyChangedHandsCB;
    cb.diceRollCB = &GameController::diceRollCB;
    cb.buildingsChangedCB = &GameController::buildingsChangedCB;
    cb.itemTradedCB = &GameController::itemTradedCB;
    cb.propertyStateChangedCB = &GameController::propertyStateChangedCB;
    cb.propertyChangedHandsCB = &GameController::propertyChangedHandsCB;
    cb.buildingCheatUsedCB = &GameController::buildingCheatUsedCB;
    m_Game.setCallbacks(cb, this);
    m_Game.m_pfnRuleSetChanged = &GameController::ruleSetChanged;
    // Each of the kSeats players gets the jail callback, whether or not that seat is in play.
    for (short s = 0; s < kSeats; ++s)
        m_Game.getPlayer(s)->setJailCallback(&GameController::playerJailStateChanged);
}

void GameController::fillHouseRulesFromModel(HouseRulesData& r, bool withFlags)
{
    r.startingProperties = m_Game.m_sStartingProperties;
    r.hotelLevel = m_Game.m_sHotelLevel;
    r.maxHouses = int16_t(m_Game.getMaxHousesInBank());
    r.maxHotels = int16_t(m_Game.getMaxHotelsInBank());
    r.jackpotRule = m_Game.m_iJackpotRule;
    r.startingCash = m_Game.m_iStartingCash;
    r.salary = m_Game.m_iSalary;
    r.doubleSalaryOnStart = m_Game.m_bDoubleSalaryOnStart;
    r.auctionMode = m_Game.m_iAuctionMode;
    r.bonusesOn = m_Game.m_bBonusesOn;
    // With withFlags false, the four flag fields are always zero, whatever the model holds.
    r.houseRuleFlag5 = withFlags && m_Game.m_bHouseRuleFlag5;
    r.noRentInJail = withFlags && m_Game.m_bNoRentInJail;
    r.mustPassStartToBuy = withFlags && m_Game.m_bMustPassStartToBuy;
    r.snakeEyesBonus = withFlags && m_Game.m_bSnakeEyesBonus;
}

bool GameController::IsConnectedToAnyNetwork() const
{
    const int type = Qorv::Network::ConnectionStatus::GetActiveDataNetworkType();
    // Only types 2, 3 and 4 count as a connection.
    return type >= 2 && type <= 4;
}

bool GameController::IsConnectedToWifiNetwork() const
{
    return Qorv::Network::ConnectionStatus::GetActiveDataNetworkType()
        == Qorv::Network::ConnectionStatus::kWifi;
}

// ---- Shared helpers ----

void GameController::postUI(unsigned id, void* data)
{
    UIManager* ui = UIManager::getInstance();
    // Without a UI manager, the event data is freed here, so the caller gives the data up in
    // either case.
    if (ui != nullptr)
        ui->enqueueEvent(id, data);
    else
        UIManager::freeEventData(id, data);
}

void GameController::releaseEventData(unsigned id, void* data)
{
    freeEventData(id, data);
}

const char16_t* GameController::formatMessage(uint32_t id, std::initializer_list<TextArg> args)
{
    // Both buffers hold 256 units. The returned pointer is m_szMessageText, so it stays valid only
    // until the next formatMessage call.
    Utils::getString(id, m_szFormat, 256);
    FormatText(m_szMessageText, 256, m_szFormat, args);
    return m_szMessageText;
}

const char16_t* GameController::moneyText(int amount, int capacity)
{
    // m_szMoneyText is shared across calls, and capacity is passed through as given, so it must
    // not exceed that buffer's size.
    Utils::convertCashToString(amount, m_szMoneyText, capacity, s_MK != 0, true);
    return m_szMoneyText;
}

const char16_t* GameController::tokenName(short seat)
{
    Player* p = m_Game.getPlayer(seat);
    if (p == nullptr || m_pLocalizationManager == nullptr)
        return u"";
    // The token's own asset type is tried first, then the generic token set. StringID is parsed as
    // decimal; a missing set, a zero id or a missing string gives an empty text rather than null.
    const auto* set = Qorv::VantryDavivov::ResourceManager::Get()->GetAssetDataSet(
        p->getTokenAssetType(), p->getTokenName());
    if (set == nullptr)
        set = Qorv::VantryDavivov::ResourceManager::Get()->GetAssetDataSet(
            Qorv::VantryDavivov::kAssetTokens, p->getTokenName());
    const uint32_t id
        = set ? uint32_t(std::strtoul(set->GetData("StringID").c_str(), nullptr, 10)) : 0;
    const char16_t* text = id != 0 ? m_pLocalizationManager->GetString(id) : nullptr;
    return text != nullptr ? text : u"";
}

const char16_t* GameController::squareName(short square)
{
    const char16_t* text = m_pLocalizationManager != nullptr
        ? m_pLocalizationManager->GetString(uint32_t(m_Game.getPropertyName(square)))
        : nullptr;
    // Empty rather than null when there is no localization manager or no string.
    return text != nullptr ? text : u"";
}

DialogInit GameController::makeDialog(int type, const char16_t* text)
{
    // Other DialogInit fields keep their default values, and replies go to this controller.
    DialogInit d;
    d.type = type;
    d.text = text;
    d.eventHandler = this;
    return d;
}

void GameController::queueDialog(DialogInit& dialog, int screen)
{
    UIManager* ui = UIManager::getInstance();
    // Without a UI manager, the dialog is dropped.
    if (ui != nullptr)
        ui->queueDialog(dialog, 0, screen);
}

Player* GameController::currentPlayer()
{
    return m_Game.getCurrentPlayer();
}

bool GameController::isLocalHuman(const Player* p) const
{
    return p != nullptr && p->isHuman() && !p->isRemote();
}

short GameController::thisDeviceSeat()
{
    // Looks for the seat whose client id matches this device's network id, checking at most kSeats
    // seats; falls back to seat 0 when none matches.
    const unsigned me = vNetFuns::getMyNetId();
    for (short s = 0; s < m_Game.getNumPlayers() && s < kSeats; ++s) {
        if (m_Game.seat(s).getClientId(true) == me)
            return s;
    }
    return 0;
}

EventHandler* GameController::UIManagerTarget()
{
    return UIManager::getInstance();
}

bool GameController::isSpeedBoardGame() const
{
    return m_Game.getGameType() == kGameTypeSpeedBoard;
}
