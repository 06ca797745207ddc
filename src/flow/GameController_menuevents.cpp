// Events of the menus outside a running game: setup records for the setup
// screens, starting a game from a setup, quick games and play now, saved
// games, the main menu's resume buttons, statistics and a network setup.
#include "flow/GameController.h"

#include "rules/GameDimensions.h"
#include "rules/GameType.h"

#include "core/stdc/Printf.h"
#include "flow/ControllerEvents.h"
#include "flow/GameSetupData.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "flow/events/MenuRecords.h"
#include "flow/events/Records.h"
#include "net/VantryMultiplayerManager.h"
#include "net/vNetFuns.h"
#include "rules/AIPlayer.h"
#include "rules/CommonSettingsMgr.h"
#include "rules/QuickGamesMgr.h"
#include "rules/SaveGameMgr.h"
#include "rules/VantryPreferences.h"
#include "shell/catalogue/ResourceManager.h"

#include <cstring>
#include <memory>

using Qorv::VantryDavivov::ResourceManager;
using Qorv::VantryDavivov::VantryMultiplayerManager;

namespace {

// Seat labels as stored by quick games and the settings tallies: kLabelHuman marks a person, and
// the three level labels mark computer seats of levels 1 to 3.
constexpr uint32_t kLabelHuman = 0x1aff0ae6;
constexpr uint32_t kLabelLevel1 = 0x1442d3f7;
constexpr uint32_t kLabelLevel2 = 0x43bd9c91;
constexpr uint32_t kLabelLevel3 = 0x9c3556b2;

// The starting seat of a setup of n seats: the last of 11 to 20 draws.
uint8_t RandomStartSeat(int n)
{
    // With no seats there is nothing to draw, so seat 0 is returned.
    if (n <= 0)
        return 0;
    return uint8_t(Qorv::VantryDavivov::AIPlayer::randomDraw(n));
}

// Any label other than the three level labels, kLabelHuman included, maps to 0.
int LevelOfLabel(uint32_t label)
{
    switch (label) {
    case kLabelLevel1:
        return 1;
    case kLabelLevel2:
        return 2;
    case kLabelLevel3:
        return 3;
    default:
        return 0;
    }
}

} // namespace

// Returns true for each number it handles, leaving result at 1. Returns false so the caller can
// try the next handler or log the number.
bool GameController::handleMenuEvent(unsigned id, void* data, int& result)
{
    result = 1;
    switch (id) {
    case kCtlStartUp:
        m_bDrawViewTree = 0;
        return true;
    case kCtlAdoptNetworkSetup:
        adoptNetworkSetup(static_cast<GameSetupData*>(data));
        return true;
    case kCtlHouseRulesRequest: {
        auto* rules = new HouseRulesData;
        fillHouseRulesFromModel(*rules, true);
        rules->tableTopMode = m_Game.m_bTableTopMode;
        rules->unusedFlag = 0;
        postUI(kUiHouseRules, rules);
        return true;
    }
    case kCtlResetStats:
        resetStatistics(static_cast<std::string*>(data));
        return true;
    case kCtlNewSetupPlain:
        // A plain setup is reposted as kCtlNewSetup with zero tabletop and zero network flags.
        if (UIManager::getInstance() != nullptr)
            UIManager::getInstance()->postController(kCtlNewSetup, new uint8_t[2] {0, 0});
        return true;
    case kCtlListQuickGames:
        postUI(kUiShowQuickGames, quickGameList());
        return true;
    case kCtlSetUpQuickGame:
        setUpQuickGame(static_cast<const QuickGamesMgr::QuickGameData*>(data));
        return true;
    case kCtlAskDeleteQuickGame:
        slotQuestion(0x58c8b0de, kCtlDeleteQuickGame, data);
        return true;
    case kCtlDeleteQuickGame:
        // The data is the slot index itself, not a pointer. The list is posted again even when
        // there is no manager.
        if (m_pQuickGamesMgr != nullptr)
            m_pQuickGamesMgr->erase(int(reinterpret_cast<intptr_t>(data)));
        postUI(kUiRefreshQuickGames, quickGameList());
        return true;
    case kCtlPlayNow:
        playNow();
        return true;
    case kCtlSaveListFilter:
        // The filter is kept so that later savedGameList calls reuse it.
        m_iSaveListFilter = int32_t(reinterpret_cast<intptr_t>(data));
        postUI(kUiShowSavedGames, savedGameList());
        return true;
    case kCtlListSavedGames:
        postUI(kUiShowSavedGames, savedGameList());
        return true;
    case kCtlLoadScreenClosed:
        postUI(kUiSavedGamesBack);
        return true;
    case kCtlLoadSavedGame: {
        std::unique_ptr<LoadRequest> request(static_cast<LoadRequest*>(data));
        // Only save types 1, 8 and 16 load; a missing request or any other type does nothing.
        if (request && (request->type == 1 || request->type == 8 || request->type == 16))
            loadLocalGame(request->slot);
        return true;
    }
    case kCtlAskDeleteSavedGame:
        slotQuestion(0xf8dbeb61, kCtlDeleteSavedGame, data);
        return true;
    case kCtlDeleteSavedGame:
        if (m_pSaveGameMgr != nullptr)
            m_pSaveGameMgr->erase(int(reinterpret_cast<intptr_t>(data)), false);
        postUI(kUiRefreshSavedGames, savedGameList());
        return true;
    case kCtlResumeAutosave:
        resumeAutosave();
        return true;
    case kCtlSavePresenceFirst:
    case kCtlSavePresenceFirst + 1:
    case kCtlSavePresenceFirst + 2:
    case kCtlSavePresenceFirst + 3:
    case kCtlSavePresenceLast: {
        if (m_pSaveGameMgr == nullptr)
            return true;
        // The five ids must run consecutively from kCtlSavePresenceFirst, because the offset picks
        // both the save type and the UI event. Example: kCtlSavePresenceFirst + 1 checks type 16
        // and posts kUiAutosaveNormal + 1 with the resumable and present flags.
        static const unsigned kTypes[5] = {1, 16, 8, 8, 8};
        const unsigned type = kTypes[id - kCtlSavePresenceFirst];
        postUI(kUiAutosaveNormal + (id - kCtlSavePresenceFirst),
            new uint8_t[2] {
                m_pSaveGameMgr->isAGameResumable(type), m_pSaveGameMgr->saveGamesPresent(type)});
        return true;
    }
    case kCtlHumanCountQuestion:
        humanCountQuestion(static_cast<GameSetupData*>(data));
        return true;
    case kCtlStartNewGame:
        startNewGame(static_cast<GameSetupData*>(data));
        return true;
    case kCtlNewSetup:
    case kCtlNewSetupDefaults: {
        std::unique_ptr<uint8_t[]> payload(static_cast<uint8_t*>(data));
        // payload[0] is the tabletop flag and payload[1] the network flag; a null payload gives
        // both 0.
        buildNewSetup(
            id == kCtlNewSetupDefaults, payload ? payload[0] : 0, payload ? payload[1] : 0);
        return true;
    }
    case kCtlStatsRequest:
        // The UI receives the live statistics, not a copy.
        postUI(kUiStatsData, &m_Game.getStatData());
        return true;
    default:
        return false;
    }
}

// The accept event carries the same slot data, so the delete case receives the slot the question
// was about.
void GameController::slotQuestion(uint32_t textId, int acceptEvent, void* slot)
{
    char16_t text[256];
    Utils::getString(textId, text, 256);
    DialogInit d = makeDialog(DialogInit::kQuestion, text);
    d.acceptExitEvent = acceptEvent;
    d.acceptExitData = slot;
    queueDialog(d);
}

QuickGameDataCollection* GameController::quickGameList()
{
    // The list goes to the UI on the heap. Without a manager it keeps its default count.
    auto* list = new QuickGameDataCollection;
    if (m_pQuickGamesMgr == nullptr)
        return list;
    // At most 3 quick games are copied, even if the manager reports more.
    QuickGamesMgr::QuickGameData* found[3] = {};
    list->count = m_pQuickGamesMgr->getMetaData(found, 3);
    for (int i = 0; i < list->count && i < 3; ++i)
        list->entries[i] = *found[i];
    return list;
}

SaveGameSlotData* GameController::savedGameList()
{
    auto* list = new SaveGameSlotData;
    if (m_pSaveGameMgr == nullptr)
        return list;
    SaveGameMgr::MetaData* found[4] = {};
    // Only saves matching the current filter are listed, at most 4.
    list->count = m_pSaveGameMgr->getMetaData(unsigned(m_iSaveListFilter), found, 4);
    for (int i = 0; i < list->count && i < 4; ++i)
        list->slots[i] = *found[i];
    return list;
}

void GameController::humanCountQuestion(GameSetupData* setup)
{
    if (setup == nullptr)
        return;
    int humans = 0;
    for (const PlayerSelectData& slot : setup->slots)
        humans += slot.inGame && slot.human;
    char16_t format[256];
    Utils::getString(0x59a49da1, format, 256);
    FormatText(m_szMessageText, 256, format, {humans});
    DialogInit d = makeDialog(DialogInit::kQuestion, m_szMessageText);
    d.eventHandler = UIManager::getInstance();
    d.bigLayout = 1;
    // Both answers carry the same setup: accepting goes to tabletop seating, declining goes
    // straight to setup confirmation.
    d.acceptExitEvent = kUiTabletopSeating;
    d.acceptExitData = setup;
    d.declineExitEvent = kUiSetupConfirmed;
    d.declineExitData = setup;
    queueDialog(d);
}

void GameController::startNewGame(GameSetupData* setup)
{
    if (setup == nullptr)
        return;
    m_bPauseRequested = 0;
    resolveEnvironment(setup->environmentName);
    // A client that joined adopts the host's game as a loaded game and skips the local setup.
    if (setup->joinedAsClient) {
        setState(kStateLoadedGame);
    } else {
        if (!isNetworkGame()) {
            // The games-created count grows only after the first game has been finished.
            if (m_bFinishedFirstGame) {
                ++s_options.gamesCreated;
                optionsSave();
            }
            if (m_pSaveGameMgr != nullptr)
                m_pSaveGameMgr->startNewGame();
        }
        m_LastEnvironment = setup->environmentName;
        // The board loads the environment the rules model names.
        m_Game.m_EnvironmentName = setup->environmentName;
        // Without house rules, the setup's rules are replaced by the stored classic ones, and only
        // its tabletop choice is kept.
        if (!m_Game.m_bHouseRulesOn) {
            const uint8_t tableTop = setup->houseRules.tableTopMode;
            setup->houseRules = m_LastHouseRules[0];
            setup->houseRules.tableTopMode = tableTop;
            setup->rulesSource = &m_LastHouseRules[0];
        }
        // Any nonzero tabletop value is stored as 1.
        setup->houseRules.tableTopMode = setup->houseRules.tableTopMode != 0;
        commitHouseRules(&setup->houseRules);
        commitPlayerSelect(setup->slots, int8_t(setup->startingSeat), setup->joinedAsClient != 0);
        commonSettingsSave(*setup);
        m_bNetResyncPending = 1;
        setState(kStateNewGame);
    }
    // The loaded flag ends true only for a game that is not networked and has at least two humans.
    m_bNewGameIsLoaded = 1;
    if (setup->networkGame || m_Game.getNumberOfHumanPlayers() < 2)
        m_bNewGameIsLoaded = 0;
}

void GameController::adoptNetworkSetup(GameSetupData* setup)
{
    if (setup == nullptr)
        return;
    resolveEnvironment(setup->environmentName);
    // A network setup that arrives in the main menu is ignored once its environment is resolved.
    if (setup->networkGame && m_eState == kStateMainMenu)
        return;
    m_LastEnvironment = setup->environmentName;
    m_Game.m_EnvironmentName = setup->environmentName;
    short seat = 0;
    // Net versions go to consecutive seats in slot order, skipping slots out of the game. For
    // example, in-game slots 0 and 2 fill seats 0 and 1.
    for (const PlayerSelectData& slot : setup->slots) {
        if (slot.inGame && seat < kSeats)
            m_Game.seat(seat++).setNetVersion(unsigned(slot.netVersion));
    }
    if (setup->joinedAsClient) {
        setState(kStateLoadedGame);
    } else {
        m_bNetResyncPending = 1;
        setState(kStateNewGame);
    }
    m_bNewGameIsLoaded = 0;
}

// Picks the rule set of a named board; true for the house-rules board.
bool GameController::selectBoard(GameSetupData& setup, const std::string& name)
{
    // The house board plays the kDavivovBoard rule set in the classic type with rush decks off. It
    // leaves the setup's house rules for the caller to fill.
    if (name == kHouseBoard) {
        loadRuleSet(kDavivovBoard);
        s_RuleSet = kDavivovBoard;
        m_Game.setHouseRulesOn(true);
        m_bHouseRulesGame = 1;
        m_Game.getCardDeckManager().SetRushMode(false);
        m_Game.setGameType(kGameTypeClassic);
        return true;
    }
    m_Game.setHouseRulesOn(false);
    m_bHouseRulesGame = 0;
    // The rush board loads its own rule set and decks. Any other name uses kDavivovBoard, with the
    // speed-die type only for kDavivovSpeedBoard.
    if (name == kRushBoard) {
        loadRuleSet(name);
        s_RuleSet = name;
        m_Game.setGameType(kGameTypeSpeedBoard);
        m_Game.getCardDeckManager().InitializeRushDecks();
        m_Game.getCardDeckManager().SetRushMode(true);
    } else {
        loadRuleSet(kDavivovBoard);
        s_RuleSet = kDavivovBoard;
        m_Game.getCardDeckManager().SetRushMode(false);
        m_Game.setGameType(name == kDavivovSpeedBoard ? kGameTypeSpeedDie : kGameTypeClassic);
    }
    // Every board but the house board starts from the stored classic house rules.
    setup.houseRules = m_LastHouseRules[0];
    setup.rulesSource = &m_LastHouseRules[0];
    return false;
}

void GameController::finishSetup(GameSetupData& setup)
{
    // Every setup also carries the classic rules and the model's pack defaults.
    setup.classicRules = m_LastHouseRules[0];
    for (int i = 0; i < GameSetupData::kPackDefaults; ++i)
        setup.packDefaults[i] = m_Game.m_iPackDefaults[i];
}

void GameController::setUpQuickGame(const QuickGamesMgr::QuickGameData* quick)
{
    if (quick == nullptr)
        return;
    auto setup = std::make_unique<GameSetupData>();
    setup->environmentName = quick->m_Environment;
    resolveEnvironment(setup->environmentName);
    // Only a house-board quick game with its own rules uses them. rulesSource is then null because
    // those rules come from no stored set.
    if (selectBoard(*setup, quick->m_GameTypeName) && quick->m_pHouseRules) {
        setup->houseRules = *quick->m_pHouseRules;
        setup->rulesSource = nullptr;
    }
    finishSetup(*setup);
    int seats = 0;
    for (int k = 0; k < 4; ++k) {
        const uint32_t kind = uint32_t(quick->m_iSeatLabel[k]);
        PlayerSelectData& slot = setup->slots[k];
        // A zero label leaves the seat out. Filled seats copy their colour and token from the
        // quick game.
        if (kind == 0) {
            slot.inGame = 0;
            continue;
        }
        slot.inGame = 1;
        ++seats;
        slot.extraFlag1 = 0;
        slot.tokenNumber = quick->m_sSeatColour[k];
        slot.tokenName = slot.chosenTokenName = quick->m_SeatToken[k];
        slot.extraValue = 0;
        if (kind == kLabelHuman) {
            slot.human = 1;
        } else if (LevelOfLabel(kind) != 0) {
            slot.human = 0;
            slot.aiLevel = LevelOfLabel(kind);
        }
    }
    setup->startingSeat = RandomStartSeat(seats);
    // The setup is handed to the UI as confirmed through release.
    postUI(kUiSetupConfirmed, setup.release());
}

void GameController::playNow()
{
    CommonSettingsMgr* tallies = m_pCommonSettingsMgr;
    if (tallies == nullptr)
        return;
    auto setup = std::make_unique<GameSetupData>();
    setup->environmentName = tallies->getMostCommonEnvironment();
    // An empty most-common environment falls back to kDefaultEnvironment.
    if (setup->environmentName.empty())
        setup->environmentName = kDefaultEnvironment;
    resolveEnvironment(setup->environmentName);
    // For the house board, the most common house rules, built from the classic ones, replace the
    // defaults.
    if (selectBoard(*setup, tallies->getMostCommonGameType())) {
        std::unique_ptr<HouseRulesData> common(
            tallies->getMostCommonHouseRules(m_LastHouseRules[0]));
        setup->houseRules = *common;
        setup->rulesSource = nullptr;
    }
    finishSetup(*setup);
    const int players = int(tallies->getMostCommonNumberOfPlayers());
    const int humans = int(tallies->getMostCommonNumberOfHumans());
    // A token name is kept only when an asset set of that name exists.
    const std::vector<std::string> tokens = tallies->getMostCommonTokens(
        players, isSpeedBoardGame(), [](int category, const char* name) {
            return ResourceManager::Get()->GetAssetDataSet(category, name) != nullptr;
        });
    const int level = LevelOfLabel(tallies->getMostCommonAILevel());
    // Seats fill from the front. With 3 players and 1 human, seat 0 is human, seats 1 and 2 are
    // computers and seat 3 is out.
    for (int i = 0; i < 4; ++i) {
        PlayerSelectData& slot = setup->slots[i];
        slot.tokenNumber = int16_t(i);
        slot.inGame = i < players;
        slot.human = i < humans;
        if (slot.inGame && !slot.human && level != 0)
            slot.aiLevel = level;
        if (size_t(i) < tokens.size())
            slot.tokenName = slot.chosenTokenName = tokens[size_t(i)];
    }
    setup->startingSeat = RandomStartSeat(players);
    postUI(kUiSetupConfirmed, setup.release());
}

void GameController::buildNewSetup(bool defaults, uint8_t tableTop, uint8_t network)
{
    auto setup = std::make_unique<GameSetupData>();
    auto* multiplayer = VantryMultiplayerManager::Get();
    setup->joinedAsClient = network;
    setup->houseRules.tableTopMode = tableTop;
    setup->houseRules.unusedFlag = 0;
    // When joining as a client the last environment is reused; otherwise the first environment
    // asset is used, or the default when there is none.
    if (network) {
        setup->environmentName = m_LastEnvironment;
    } else {
        const auto sets
            = ResourceManager::Get()->GetAssetDataSets(Qorv::VantryDavivov::kAssetEnvironments);
        setup->environmentName = sets.empty() ? kDefaultEnvironment : sets.front()->GetName();
    }
    resolveEnvironment(setup->environmentName);
    // The host case covers both a running server and a hosting multiplayer session.
    const bool host = network && (isServer() || multiplayer->m_bHosting);
    // Defaults reset the model's house rules. A local setup reuses stored set 2 for tabletop, or
    // set 1 otherwise. Network setups use set 3, refreshed from the model when hosting.
    if (defaults) {
        m_Game.resetAllHouseRules();
        fillHouseRulesFromModel(setup->houseRules, false);
    } else if (!isNetworkGame() && !multiplayer->m_bHosting && !multiplayer->m_bJoined) {
        setup->houseRules = m_LastHouseRules[tableTop ? 2 : 1];
        setup->rulesSource = &m_LastHouseRules[tableTop ? 2 : 1];
    } else {
        if (host)
            fillHouseRulesFromModel(m_LastHouseRules[3], false);
        setup->houseRules = m_LastHouseRules[3];
        setup->rulesSource = &m_LastHouseRules[3];
    }
    setup->houseRules.tableTopMode = tableTop;
    setup->houseRules.unusedFlag = 0;
    finishSetup(*setup);
    const bool clearedSlots = !host;
    // The host mirrors the current seats. Other clients' seats are cleared to client 0, while the
    // host's own seat keeps its id and takes the local player name, copied up to kNameUnits or the
    // first zero.
    if (host) {
        const unsigned me = vNetFuns::getMyNetId();
        for (short k = 0; k < 4; ++k) {
            PlayerSelectData& slot = setup->slots[k];
            NetPlayer& seat = m_Game.seat(k);
            slot.inGame = k < m_Game.getNumPlayers();
            slot.clientId = int32_t(seat.getClientId(false));
            slot.netVersion = 6;
            slot.human = seat.isHuman();
            slot.tokenName = seat.getTokenName();
            slot.chosenTokenName = seat.getSecondName();
            slot.aiLevel = seat.getAILevel();
            if (seat.getClientId(false) != me) {
                slot.extraSeatId = 0;
                seat.setClientId(0, true);
            } else {
                setup->ownSeat = uint8_t(k);
                slot.extraSeatId = int32_t(seat.getClientId(false));
                std::memset(slot.name, 0, sizeof slot.name);
                for (int i = 0; i < OptionsData::kNameUnits && s_options.playerName[i] != 0; ++i)
                    slot.name[i] = s_options.playerName[i];
            }
        }
        setup->networkGame = 1;
        setup->networkValue = 0;
        setup->hosting = 1;
    } else {
        for (PlayerSelectData& slot : setup->slots) {
            slot.inGame = 0;
            slot.tokenName.clear();
            slot.chosenTokenName.clear();
        }
        // A setup counts as local when not joined, not hosting, and either offline or the server.
        // Local setups mark networkValue as -1.
        const bool local = !multiplayer->m_bJoined && (!isNetworkGame() || isServer())
            && !multiplayer->m_bHosting;
        setup->networkGame = local ? 0 : 1;
        setup->networkValue = local ? -1 : 0;
        setup->hosting = 0;
        setup->ownSeat = 0;
    }
    for (PlayerSelectData& slot : setup->slots)
        setPlayersTokenListToMyTokens(&slot);
    // A default setup makes seat 1 a computer, adds seat 2 as a computer, sets both to AI level 0,
    // and is posted as a stored setup.
    if (defaults) {
        setup->slots[1].human = 0;
        setup->slots[1].aiLevel = 0;
        setup->slots[2].inGame = 1;
        setup->slots[2].human = 0;
        setup->slots[2].aiLevel = 0;
        (void)clearedSlots;
        postUI(kUiStartStoredSetup, setup.release());
        return;
    }
    // A first-time user gets a level 1 computer with the top hat in seat 0, a human in seat 1, a
    // random start between the two, and the first-time environment.
    if (m_bFirstTimeUser) {
        PlayerSelectData& computer = setup->slots[0];
        computer.inGame = 1;
        computer.human = 0;
        computer.aiLevel = 1;
        computer.tokenNumber = 0;
        computer.tokenName = computer.chosenTokenName = kTopHatToken;
        PlayerSelectData& human = setup->slots[1];
        human.inGame = 1;
        human.human = 1;
        human.tokenNumber = 1;
        human.tokenName.clear();
        human.chosenTokenName.clear();
        setup->startingSeat = RandomStartSeat(2);
        setup->environmentName = kFTUEEnvironment;
        resolveEnvironment(setup->environmentName);
        s_RuleSet = kDavivovBoard;
        if (UIManager::getInstance() != nullptr)
            UIManager::getInstance()->setHudType(UIManager::kHudGame);
    }
    postUI(kUiSetupRecord, setup.release());
}

void GameController::resetStatistics(std::string* key)
{
    std::unique_ptr<std::string> owned(key);
    StatData& stats = m_Game.getStatData();
    Game::resetStats(&stats);
    // Stats are saved only when a key is given and preferences are ready.
    if (key != nullptr && m_bPrefsReady) {
        char storeKey[64];
        // The storage key is "stats." followed by the key, truncated to fit 64 bytes.
        Qorv::StdC::Snprintf(storeKey, sizeof storeKey, "stats.%s", key->c_str());
        int32_t values[StatData::kCount];
        for (int i = 0; i < StatData::kCount; ++i)
            values[i] = stats.v[i];
        VantryPreferences::save(storeKey, values, int(sizeof values));
    }
    // The UI receives the live statistics after the reset.
    postUI(kUiStatsData, &stats);
}
