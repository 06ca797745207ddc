// The rules model's reports and the board's pass-start report: board
// updates, sounds, UI events and event-log texts.
#include "flow/GameController.h"

#include "rules/GameType.h"

#include "audio/game/AudioManager.h"
#include "engine/txutility/TXUtil.h"
#include "files/localization/LocalizationManager.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "rules/GameCallbacks.h"
#include "screens/Screen_Build.h"

#include <cstdlib>

namespace {

// user must be the GameController given to the rules model with these callbacks.
GameController& Controller(void* user)
{
    return *static_cast<GameController*>(user);
}

// Engine languages whose three-argument building texts put the square
// before the count.
bool PutsSquareBeforeCount()
{
    // Any other language value keeps the count before the square.
    const int lang = tarnex::TXUtil::m_eLang;
    return lang == 7 || lang == 8 || lang == 9; // Japanese, Korean, Simplified Chinese
}

} // namespace

void GameController::ruleSetChanged(void* user, const char* name)
{
    // A game that names no rule set is played on the one selected.
    if (name == nullptr || *name == '\0' || s_RuleSet == name)
        return;
    // The name is recorded even when no controller is given; the rule set is loaded only with one.
    s_RuleSet = name;
    if (user != nullptr)
        Controller(user).loadRuleSet(name);
}

void GameController::diceRollCB(void* user)
{
    GameController& c = Controller(user);
    c.m_BoardManager.rollDice(c.currentPlayer()->isHuman());
}

void GameController::playerJailStateChanged(int seat, bool inJail)
{
    // This report carries no user pointer, so the global controller is used and nothing happens
    // without one.
    GameController* c = sGameController;
    if (c != nullptr)
        c->postUIValue(inJail ? kUiJailIconOn : kUiJailIconOff, seat);
}

void GameController::PassGoCB(void* user)
{
    GameController& c = Controller(user);
    // Only a positive salary passed by a human seat is remembered.
    if (c.m_Game.m_iSalary >= 1 && c.currentPlayer()->isHuman())
        c.m_bHumanPassedStart = 1;
}

int GameController::moneyChangedHandsCB(void* user, short from, short to, int amount, int reason)
{
    GameController& c = Controller(user);
    // Zero amounts are ignored, except building reports, which speed-board games need; the result
    // is 0 when ignored and 1 otherwise.
    if (amount == 0 && reason != kMoneyBuildings)
        return 0;
    const short current = c.m_Game.getCurrentPlayerID();
    bool sound = true;
    switch (reason) {
    case kMoneyTrade:
    case kMoneyPurchase:
    case kMoneyAuction:
        sound = false;
        break;
    case kMoneyBail:
        c.showMoneyChangingHands(to, from, amount, true);
        sound = false;
        break;
    case kMoneyCard: {
        // Card payments are logged only when the current seat pays or receives; without a
        // localization manager the deck name is empty.
        if (to == current || from == current) {
            const CardDeckManager& decks = c.m_Game.getCardDeckManager();
            const char16_t* deck = c.m_pLocalizationManager
                ? c.m_pLocalizationManager->GetString(decks.GetDeckLogStringID(decks.GetLastDeck()))
                : nullptr;
            c.moneyText(amount);
            c.formatMessage(to == current ? 0xed7193b2 : 0x4fda40a0,
                {c.tokenName(current), c.m_szMoneyText, deck ? deck : u""});
            c.addEventToLog(c.m_szMessageText, true);
        }
        c.showMoneyChangingHands(to, from, amount, true);
        break;
    }
    case kMoneySalary:
        c.playSFX(Qorv::VantryDavivov::AudioManager::kSoundMoneyGain, false);
        c.postUIValue(kUiScreenEffect, 2);
        c.showMoneyChangingHands(to, from, amount, false);
        sound = false;
        break;
    case kMoneyRent:
        c.enableDockIconsFromGameState();
        c.showMoneyChangingHands(
            to, from, amount, !c.playRentAnimation(c.currentPlayer()->getSquare()));
        break;
    case kMoneyBuildings:
        c.speedBuildingsReport();
        sound = false;
        break;
    case kMoneyMortgage:
        break;
    case kMoneyLevelRaised:
        c.levelRaisedReport(to, from, amount);
        break;
    default:
        c.showMoneyChangingHands(to, from, amount, true);
        break;
    }
    if (sound) {
        // Money leaving the current seat plays the loss sound; every other transfer plays the gain
        // sound.
        c.playSFX(from == current ? Qorv::VantryDavivov::AudioManager::kSoundMoneyLoss
                                  : Qorv::VantryDavivov::AudioManager::kSoundMoneyGain,
            false);
    }
    c.updateMoneyStacks(from, to);
    return 1;
}

void GameController::speedBuildingsReport()
{
    if (!isSpeedBoardGame())
        return;
    Player* p = currentPlayer();
    // The count before the update decides the tutorial: it shows only for a human who already held
    // at least one free hotel card.
    const int before = p->getNumFreeHotelCards();
    p->updateFreeHotelCardCount();
    if (before >= 1 && p->isHuman()) {
        showTutorial(42, nullptr, -1, -1, 0, 0);
    }
}

void GameController::levelRaisedReport(short to, short from, int amount)
{
    showMoneyChangingHands(to, from, amount, true);
    Player* p = currentPlayer();
    // The token is upgraded only below the maximum level; the log entry is written either way.
    if (!p->isAtMaxUpgradeLevel()) {
        const bool animate = areAnimationsEnabled();
        m_BoardManager.upgradeToken(animate, m_Game.getCurrentPlayerID(), false);
    }
    formatMessage(0xc2551b85, {tokenName(m_Game.getCurrentPlayerID())});
    addEventToLog(m_szMessageText, true);
}

void GameController::updateMoneyStacks(short from, short to)
{
    // Stacks follow cash bands relative to starting cash: with 1500, the bands end at 900 and
    // 1950. A payer left with 0 loses every stack and its shadow, one with 900 or less shows only
    // stack 0, one up to 1950 loses stack 2; a payer above 1950 is left as it was.
    const float start = float(m_Game.getStartingCash());
    const short seats = m_Game.getNumPlayers();
    if (from >= 0 && from < seats) {
        const int cash = m_Game.getPlayer(from)->getCash();
        if (cash < 1) {
            m_BoardManager.setPlayerMoneyStackShadowVisible(from, false);
            for (int s = 0; s < 3; ++s)
                m_BoardManager.setPlayerMoneyStackVisible(s, from, false);
        } else if (float(cash) <= 0.6f * start) {
            m_BoardManager.setPlayerMoneyStackVisible(1, from, false);
            m_BoardManager.setPlayerMoneyStackVisible(2, from, false);
            m_BoardManager.setPlayerMoneyStackVisible(0, from, true);
            m_BoardManager.setPlayerMoneyStackShadowVisible(from, true);
        } else if (float(cash) <= 1.3f * start) {
            m_BoardManager.setPlayerMoneyStackVisible(2, from, false);
            m_BoardManager.setPlayerMoneyStackVisible(1, from, true);
            m_BoardManager.setPlayerMoneyStackShadowVisible(from, true);
        }
    }
    if (to >= 0 && to < seats) {
        const int cash = m_Game.getPlayer(to)->getCash();
        // A receiver above 1950 shows only stack 2, above 900 gains stack 1 and loses stack 0,
        // otherwise gains stack 0; its shadow is always turned on.
        if (float(cash) > 1.3f * start) {
            m_BoardManager.setPlayerMoneyStackVisible(0, to, false);
            m_BoardManager.setPlayerMoneyStackVisible(1, to, false);
            m_BoardManager.setPlayerMoneyStackVisible(2, to, true);
        } else if (float(cash) > 0.6f * start) {
            m_BoardManager.setPlayerMoneyStackVisible(0, to, false);
            m_BoardManager.setPlayerMoneyStackVisible(1, to, true);
        } else if (cash > 0) {
            m_BoardManager.setPlayerMoneyStackVisible(0, to, true);
        }
        m_BoardManager.setPlayerMoneyStackShadowVisible(to, true);
    }
}

void GameController::buildingsChangedCB(
    void* user, short seat, short square, short oldLevel, short newLevel)
{
    GameController& c = Controller(user);
    // No change of level means no board update and no log entry.
    if (oldLevel == newLevel)
        return;
    c.m_BoardManager.buildHouses(square);
    c.m_BoardManager.processBuildingChanges(square);
    const int n = std::abs(newLevel - oldLevel);
    const short hotel = c.m_Game.m_sHotelLevel;
    const char16_t* token = c.tokenName(seat);
    const char16_t* name = c.squareName(square);
    const bool swap = PutsSquareBeforeCount();
    auto counted = [&](uint32_t id, int count) {
        if (swap)
            c.formatMessage(id, {token, name, count});
        else
            c.formatMessage(id, {token, count, name});
    };
    bool force = true;
    // Hotel level 4 as example: raising from 3 to 5 logs the hotel text, a single step another,
    // several steps the counted text; lowering from 5 to 4 or 3 has its own texts, and to 1 counts
    // n - 1, that is 3. Only raises are logged without force.
    if (!c.isSpeedBoardGame()) {
        if (newLevel > oldLevel) {
            force = false;
            if (newLevel > hotel)
                c.formatMessage(0x13bc7ff4, {token, name});
            else if (n == 1)
                c.formatMessage(0x773a18b0, {token, name});
            else
                counted(0x397489da, n);
        } else if (oldLevel == hotel + 1) {
            if (newLevel == hotel)
                c.formatMessage(0xe0db52c1, {token, name});
            else if (newLevel == hotel - 1)
                c.formatMessage(0x3c70234f, {token, name});
            else
                counted(0x143d2c6c, n - 1);
        } else if (n == 1) {
            c.formatMessage(0x845d3585, {token, name});
        } else {
            counted(0x6f342ad4, n);
        }
    } else {
        static const uint32_t kUp[4] = {0x5cecf8ac, 0x61f74caa, 0xa917c3da, 0xa6550208};
        static const uint32_t kDown[4] = {0x55c79343, 0xcd9044e8, 0x3735a870, 0xffd52700};
        const bool up = newLevel > oldLevel;
        // Speed boards index by level: a raise to 1 uses kUp[0], a drop to 1 uses kDown[1];
        // indexes outside 0 to 3 log an empty message.
        const int index = up ? newLevel - 1 : newLevel;
        if (index >= 0 && index < 4)
            c.formatMessage(up ? kUp[index] : kDown[index], {token, name});
        else
            c.m_szMessageText[0] = 0;
    }
    c.addEventToLog(c.m_szMessageText, force);
    // The sound is stored as pending rather than played here.
    c.m_iPendingSound = Qorv::VantryDavivov::AudioManager::kSoundPropertyUpgrade;
}

void GameController::itemTradedCB(void* user, short from, short to, short item, int value)
{
    GameController& c = Controller(user);
    // An item below -2 with no value is ignored.
    if (item < -2 && value == 0)
        return;
    const short a = c.m_Game.m_sTradePlayers[0];
    const short b = c.m_Game.m_sTradePlayers[1];
    // Paired marker values of item and value report the start, execution or cancellation of the
    // trade between the two seats in m_sTradePlayers.
    if (item == kTradeExecuted && value == kTradeExecuted) {
        c.formatMessage(0xe1a8821a, {c.tokenName(a), c.tokenName(b)});
        c.addEventToLog(c.m_szMessageText, false);
        return;
    }
    if (item == kTradeCancelled && value == kTradeCancelled) {
        c.postUIValue(kUiTradeIconOff, a);
        c.postUIValue(kUiTradeIconOff, b);
        return;
    }
    if (item == kTradeStarted && value == kTradeStarted) {
        c.formatMessage(0x39fdb273, {c.tokenName(a), c.tokenName(b)});
        c.addEventToLog(c.m_szMessageText, false);
        c.postUIValue(kUiTradeIconOn, a);
        c.postUIValue(kUiTradeIconOn, b);
        return;
    }
    // A non-negative item is a square, whose owner, buildings and cards the board refreshes; a
    // positive value is logged separately as cash, so one report can log both.
    if (item >= 0) {
        c.formatMessage(0x4f87704a, {c.tokenName(to), c.squareName(item), c.tokenName(from)});
        c.addEventToLog(c.m_szMessageText, false);
        c.m_BoardManager.buildHouses(item);
        c.m_BoardManager.processBuildingChanges(item);
        c.m_BoardManager.dealCards();
        c.m_BoardManager.setPropertyOwners();
    }
    if (value >= 1) {
        char16_t money[32];
        Utils::convertCashToString(value, money, 32, s_MK != 0, true);
        c.formatMessage(0x4f87704a, {c.tokenName(to), money, c.tokenName(from)});
        c.addEventToLog(c.m_szMessageText, false);
    }
    if (item == kTradeItemJailCardDeck0 || item == kTradeItemJailCardDeck1) {
        char16_t card[256];
        Utils::getString(0x830bbcd9, card, 256);
        c.formatMessage(0x4f87704a, {c.tokenName(to), card, c.tokenName(from)});
        c.addEventToLog(c.m_szMessageText, false);
        c.m_BoardManager.dealCards();
    }
}

void GameController::propertyStateChangedCB(
    void* user, short seat, short square, int state, int amount)
{
    GameController& c = Controller(user);
    // Reports arriving before the turn-start state are ignored.
    if (c.m_eState < kStateTurnStart)
        return;
    uint32_t format = 0;
    switch (state) {
    case kPropertyUnmortgaged:
        c.m_BoardManager.setMortgagedProperty(square, seat, kPropertyUnmortgaged);
        format = 0x10c5148e;
        break;
    case kPropertyMortgaged:
        c.m_BoardManager.buildHouses(square);
        c.m_BoardManager.processBuildingChanges(square);
        c.m_BoardManager.setMortgagedProperty(square, seat, kPropertyMortgaged);
        format = 0x2289844c;
        break;
    case kPropertyBought: {
        Player* p = c.m_Game.getPlayer(seat);
        // Purchases by computer seats spawn a marker on the square.
        if (p != nullptr && !p->isHuman())
            c.m_BoardManager.spawnMarkerParticle(square);
        format = 0x53ba885e;
        break;
    }
    // Other states are neither shown nor logged.
    default:
        return;
    }
    char16_t money[32];
    Utils::convertCashToString(amount, money, 32, s_MK != 0, true);
    c.formatMessage(format, {c.tokenName(seat), c.squareName(square), money});
    c.addEventToLog(c.m_szMessageText, false);
    c.m_BoardManager.setPropertyOwners();
    if (state == kPropertyBought)
        c.m_BoardManager.dealCards();
}

void GameController::propertyChangedHandsCB(void* user, short square, short previousOwner)
{
    GameController& c = Controller(user);
    c.m_BoardManager.checkPropVantry(square);
    // For a square that had no owner, an owner outside seats 0 to 3 stops here, and a computer
    // buyer gets only the purchase sound.
    if (previousOwner < 0) {
        const short owner = c.m_Game.getPropertyOwner(square);
        if (owner < 0 || owner > 3)
            return;
        if (!c.m_Game.getPlayer(owner)->isHuman()) {
            c.playPropertyBoughtSound();
            return;
        }
    }
    c.m_BoardManager.propChangedOwners(square);
    // The dock is shown unless the auction is moving on, and the pending decision step is reset.
    if (c.m_eState != kStateAuctionNext)
        c.postUI(kUiShowDock);
    c.m_bDecideStep = 0;
}

void GameController::buildingCheatUsedCB(void* user, short seat)
{
    GameController& c = Controller(user);
    // The cheat entry is always logged with force.
    c.formatMessage(0xb873fe74, {c.tokenName(seat)});
    c.addEventToLog(c.m_szMessageText, true);
}
