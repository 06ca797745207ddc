// Turning a finished setup into the running game: house rules and seats into
// the rules model, the setup into the tallies, the environment, and the start
// of the game once its board is ready.
#include "flow/GameController.h"

#include "rules/GameDimensions.h"
#include "rules/GameType.h"

#include "engine/txutility/TXUtil.h"
#include "files/io/AssetStream.h"
#include "files/io/StorageDirectory.h"
#include "files/localization/LocalizationManager.h"
#include "flow/ControllerEvents.h"
#include "flow/GameSetupData.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "flow/events/MenuRecords.h"
#include "flow/events/Records.h"
#include "net/VantryMultiplayerManager.h"
#include "rules/AIPlayer.h"
#include "rules/CommonSettingsMgr.h"
#include "rules/RulePackHeader.h"
#include "services/TelemetryManager.h"
#include "shell/catalogue/ResourceManager.h"

#include <vector>

using Qorv::VantryDavivov::ResourceManager;

namespace {

// Quick-game and tally labels of the seat kinds.
constexpr uint32_t kLabelLevel1 = 0x1442d3f7;
constexpr uint32_t kLabelLevel2 = 0x43bd9c91;
constexpr uint32_t kLabelLevel3 = 0x9c3556b2;

// A text every string pack of the game carries, and the pack of the
// language every bundle has.
constexpr uint32_t kProbeStringId = 0x80c8ca32;
const char* const kFallbackStrings = "Vantry/strings/strings_en_gb.dat";

bool ReadBundleFile(const std::string& path, std::vector<char>& bytes)
{
    Qorv::IO::Path::PathString8 full;
    Qorv::IO::StorageDirectory::GetAppBundledResourceDirectory(full);
    full += path.c_str();
    Qorv::IO::AssetStream stream(full.c_str(), Qorv::IO::AssetStream::kModeFile);
    if (!stream.Open())
        return false;
    bytes.resize(stream.GetSize());
    return bytes.empty() || stream.Read(bytes.data(), uint32_t(bytes.size())) == bytes.size();
}

} // namespace

void GameController::commitHouseRules(const HouseRulesData* r)
{
    // A null record changes nothing. The house-rule fields are copied only when house rules are
    // on. Starting cash and table-top mode are always copied.
    if (r == nullptr)
        return;
    Game& g = m_Game;
    if (g.m_bHouseRulesOn) {
        g.m_sStartingProperties = r->startingProperties;
        g.m_sHotelLevel = r->hotelLevel;
        g.m_sMaxHouses = r->maxHouses;
        g.m_sMaxHotels = r->maxHotels;
        g.m_iJackpotRule = r->jackpotRule;
        // Jackpot rules -1 and -2 start the jackpot at 0; any other rule takes the pack default
        // stored at index 8.
        g.m_iJackpot = (r->jackpotRule == -1 || r->jackpotRule == -2) ? 0 : g.m_iPackDefaults[8];
        g.m_iSalary = r->salary;
        g.m_bDoubleSalaryOnStart = r->doubleSalaryOnStart != 0;
        g.m_iAuctionMode = r->auctionMode;
        g.m_bBonusesOn = r->bonusesOn != 0;
        g.m_bHouseRuleFlag5 = r->houseRuleFlag5 != 0;
        g.m_bNoRentInJail = r->noRentInJail != 0;
        g.m_bMustPassStartToBuy = r->mustPassStartToBuy != 0;
        g.m_bSnakeEyesBonus = r->snakeEyesBonus != 0;
    }
    const int type = g.getGameType();
    // Game types with the speed die add 1000 to the starting cash, so 1500 becomes 2500.
    g.m_iStartingCash = r->startingCash + (throwsSpeedDie(type) ? 1000 : 0);
    g.m_bTableTopMode = r->tableTopMode != 0;
}

uint8_t GameController::commitPlayerSelect(
    const PlayerSelectData* slots, int8_t startSeat, bool keepStarter)
{
    // While a game is running, the seats stay untouched and 1 is returned.
    if (m_Game.isGameRunning())
        return 1;
    int seats = 0;
    for (int k = 0; k < 4; ++k)
        seats += slots[k].inGame;
    m_Game.setNumPlayers(short(uint8_t(seats)));
    short seat = 0;
    // In-game slots are packed into seats in order, so slots 0 and 2 become seats 0 and 1. A human
    // seat's current AI level is set to 3.
    for (int k = 0; k < 4; ++k) {
        const PlayerSelectData& slot = slots[k];
        if (!slot.inGame || seat >= kSeats)
            continue;
        NetPlayer& p = m_Game.seat(seat++);
        p.setColourIndex(slot.tokenNumber);
        p.setSecondName(slot.chosenTokenName);
        p.setTokenName(slot.tokenName);
        p.setSavedInt(slot.extraSeatId);
        p.setHuman(slot.human != 0);
        p.setAILevel(slot.aiLevel);
        p.setAILevelCurrent(slot.human ? 3 : slot.aiLevel);
        p.setName(slot.name);
        p.setNetVersion(unsigned(slot.netVersion));
        p.setClientId(unsigned(slot.clientId), true);
        p.setConnectionId(unsigned(slot.connectionId));
        p.setScreenOrientation(slot.orientation);
    }
    // With keepStarter the starting player is not changed and the result is 1. Otherwise startSeat
    // is applied and the result is 0.
    if (keepStarter)
        return 1;
    m_Game.setStartingPlayer(startSeat);
    return 0;
}

void GameController::commonSettingsSave(const GameSetupData& setup)
{
    CommonSettingsMgr* tallies = m_pCommonSettingsMgr;
    if (tallies == nullptr)
        return;
    tallies->addToEnvironmentCount(setup.environmentName);
    const int type = m_Game.getGameType();
    // The type label is chosen in this order: speed die, speed board, house rules, and the
    // standard board otherwise.
    const std::string& typeName = type == kGameTypeSpeedDie ? kDavivovSpeedBoard
        : type == kGameTypeSpeedBoard                       ? kRushBoard
        : m_Game.m_bHouseRulesOn                            ? kHouseBoard
                                                            : kDavivovBoard;
    tallies->addToGameTypeCount(typeName);
    uint32_t seats = 0, humans = 0, level1 = 0, level2 = 0, level3 = 0;
    // Computer seats at levels 2 and 3 are counted apart; any other AI level is counted as level
    // 1. Levels with a count of zero are not added.
    for (const PlayerSelectData& slot : setup.slots) {
        if (!slot.inGame)
            continue;
        ++seats;
        tallies->addToTokensCount(slot.tokenName);
        if (slot.human)
            ++humans;
        else if (slot.aiLevel == 2)
            ++level2;
        else if (slot.aiLevel == 3)
            ++level3;
        else
            ++level1;
    }
    tallies->addToNumberOfPlayersCount(seats);
    tallies->addToNumberOfHumansCount(humans);
    if (level1 != 0)
        tallies->addToAILevelCount(kLabelLevel1, level1);
    if (level2 != 0)
        tallies->addToAILevelCount(kLabelLevel2, level2);
    // A hard computer seat is counted as hard (play now reads the label back).
    if (level3 != 0)
        tallies->addToAILevelCount(kLabelLevel3, level3);
    if (m_Game.m_bHouseRulesOn)
        tallies->addToHouseRulesCount(setup.houseRules);
    tallies->save();
}

void GameController::resolveEnvironment(std::string& name)
{
    // Only the random-environment id is replaced. With one set that set is used; with more,
    // randomDraw picks an index below the count.
    if (name != kRandomEnvironmentStringId)
        return;
    const auto sets
        = ResourceManager::Get()->GetAssetDataSets(Qorv::VantryDavivov::kAssetEnvironments);
    // Without any environment set the name stays as it is.
    if (sets.empty())
        return;
    const int index
        = sets.size() == 1 ? 0 : Qorv::VantryDavivov::AIPlayer::randomDraw(int(sets.size()));
    name = sets[size_t(index)]->GetName();
    Qorv::VantryDavivov::TelemetryManager::GetInstance()->m_bEnvironmentRandom = true;
}

void GameController::setSelectedRuleSet(const std::string& name)
{
    // Assigning s_RuleSet to itself is skipped.
    if (&name != &s_RuleSet)
        s_RuleSet = name;
}

void GameController::setPlayersTokenListToMyTokens(PlayerSelectData* slot)
{
    if (slot == nullptr)
        return;
    slot->tokenList.clear();
    // Speed-board games list the rush tokens; every other game lists the standard tokens.
    const int category = isSpeedBoardGame() ? Qorv::VantryDavivov::kAssetRushTokens
                                            : Qorv::VantryDavivov::kAssetTokens;
    for (const auto* set : ResourceManager::Get()->GetAssetDataSets(category))
        slot->tokenList.push_back(set->GetName());
}

void GameController::setPlayersTokenListToOriginalTokens(PlayerSelectData* slot)
{
    if (slot == nullptr)
        return;
    slot->tokenList.clear();
    for (const auto* set :
        ResourceManager::Get()->GetAssetDataSets(Qorv::VantryDavivov::kAssetTokens))
        slot->tokenList.push_back(set->GetName());
}

void GameController::startGame()
{
    m_uFlags &= ~kFlagInsights;
    // The lost-host dialog appears at most once per network game. Starting a local game resets
    // that guard.
    if (isNetworkGame()) {
        if (!IsConnectedToWifiNetwork() && !m_bLostHostShown) {
            Qorv::VantryDavivov::VantryMultiplayerManager::Get()->ShowLostHostDialog();
            m_bLostHostShown = 1;
        }
    } else {
        m_bLostHostShown = 0;
    }
    // Network and speed-board games use record 3, table-top games record 2, and the rest record 1.
    // The model refills the record, but its table-top mode and unused flag keep their earlier
    // values.
    HouseRulesData& record = (isNetworkGame() || isSpeedBoardGame()) ? m_LastHouseRules[3]
        : m_Game.m_bTableTopMode                                     ? m_LastHouseRules[2]
                                                                     : m_LastHouseRules[1];
    const uint8_t tableTop = record.tableTopMode;
    const uint8_t unused = record.unusedFlag;
    fillHouseRulesFromModel(record, true);
    record.tableTopMode = tableTop;
    record.unusedFlag = unused;
    m_Game.continueGame();
    enableDockIconsFromGameState();
    updateAllPlayersHUDJailStatus();
    // Autosave is allowed again only for a local game.
    if (!isNetworkGame())
        m_uFlags &= ~kFlagNoAutosave;
}

void GameController::generateAndSendEventSetPlayers()
{
    auto* r = new EventSetPlayers;
    r->seatCount = m_Game.getNumPlayers();
    // All kSeats entries are filled, including seats beyond the seat count.
    for (short s = 0; s < kSeats; ++s) {
        Player* p = m_Game.getPlayer(s);
        r->tokenNames[s] = p->getTokenName();
        r->orientations[s] = p->getScreenOrientation();
    }
    postUI(kUiSetPlayers, r);
}

void GameController::showStartingPlayerDialog()
{
    // The starting player is read as the model's next player. Their name goes into the log and the
    // notice, and confirming the notice posts kCtlStartingPlayerConfirmed.
    const short next = m_Game.getNextPlayerID();
    formatMessage(0xEF0B6F4C, {tokenName(next)});
    addEventToLog(m_szMessageText, true, next);
    DialogInit d = makeDialog(DialogInit::kNotice, m_szMessageText);
    d.acceptExitEvent = kCtlStartingPlayerConfirmed;
    queueDialog(d);
}

// The pack path is built from the name, so "classic" gives
// "ResourceFolder/BoardElements/classic/pack.bin". A failed read or parse returns false before the
// rule set name is stored.
bool GameController::loadRuleSet(const std::string& name)
{
    const std::string path = "ResourceFolder/BoardElements/" + name + "/pack.bin";
    std::vector<char> pack;
    if (!ReadBundleFile(path, pack))
        return false;
    RulePackHeader header;
    if (!loadRulePack(pack.data(), pack.size(), header, m_BoardManager, m_Game))
        return false;
    // The rule set travels with the game (saved games, a joining device's
    // copy): the board it is played on is named by it.
    m_Game.m_RuleSetName = name;
    s_MK = header.moneyFormat;
    if (header.extraNames)
        m_uFlags |= kFlagRulePackNames;
    if (m_pLocalizationManager != nullptr) {
        m_pLocalizationManager->LoadStrings();
        // The bundle may not carry the device's language: fall back to the
        // language every bundle has.
        if (m_pLocalizationManager->GetString(kProbeStringId) == nullptr) {
            Qorv::IO::Path::PathString8 fallback;
            Qorv::IO::StorageDirectory::GetAppBundledResourceDirectory(fallback);
            fallback += kFallbackStrings;
            m_pLocalizationManager->LoadStrings(nullptr, fallback.c_str());
        }
    }
    // The currency comes from the pack header for the current engine language.
    m_cCurrency = header.currencyFor(tarnex::TXUtil::m_eLang);
    // Card image names, the 18 help string ids and the 6 house-rule string ids go to the UI in new
    // heap records. The token image load is requested last.
    auto* images = new CardImageInit;
    for (const RulePackHeader::CardImage& image : header.cardImages)
        images->names.push_back(image.name);
    postUI(kUiCardImages, images);
    auto* help = new uint32_t[18];
    for (int i = 0; i < 18; ++i)
        help[i] = header.helpStrings[i];
    postUI(kUiHelpStrings, help);
    auto* rules = new uint32_t[6];
    for (int i = 0; i < 6; ++i)
        rules[i] = header.houseRulesStrings[i];
    postUI(kUiHouseRulesStrings, rules);
    postUI(kUiLoadTokenImages);
    return true;
}
