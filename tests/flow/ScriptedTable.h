#pragma once
// Plays a whole game through the controller's frame with the board and the
// screens standing in: whoever watches answers every dialog, taps each drawn
// card and says the HUD is in place once the board is ready; a seated human
// buys what it can pay for with a reserve left, passes on the rest (and in
// auctions), rolls and ends its turns. The dice are the rules model's.

#include "flow/ControllerEvents.h"
#include "flow/GameController.h"
#include "flow/GameState.h"
#include "flow/TouchCommands.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "rules/Player.h"
#include "screens/Screen_Dialog.h"
#include "ui/ScreenManager.h"

#include <cstdint>
#include <functional>

class ScriptedTable {
public:
    static constexpr float kStep = 1.0f / 30.0f;
    // Cash a seated human keeps back when it buys.
    static constexpr int kHumanReserve = 200;

    struct Seating {
        int gameType = 0;
        short seats = 4;
        short humanSeat = -1; // -1: computers only
        int levels[4] = {1, 2, 3, 2};
    };

    ScriptedTable(GameController& controller, UIManager& ui)
        : m_Controller(controller)
        , m_Ui(ui)
    {
    }

    // Sets the game up as the setup screens would and starts it from the
    // main menu.
    void start(const Seating& seating)
    {
        static const char* const kTokens[4] = {"Hat", "Car", "Dog", "Cat"};
        m_Seating = seating;
        GameSetupData& setup = UIManager::m_GameSetupData;
        setup = GameSetupData();
        for (short k = 0; k < seating.seats && k < 4; ++k) {
            PlayerSelectData& slot = setup.slots[k];
            slot.inGame = 1;
            slot.human = k == seating.humanSeat;
            slot.aiLevel = seating.levels[k];
            slot.tokenName = kTokens[k];
            slot.tokenNumber = int16_t(k);
        }
        setup.environmentName = "Kitchen";
        m_Controller.game().setGameType(seating.gameType);
        m_Controller.m_eState = kStateMainMenu;
        m_Controller.enqueueEvent(kCtlStartNewGame, &setup);
        m_bHudEntered = false;
    }

    // The controller's frame alone (what a benchmark times).
    void update() { m_Controller.update(kStep); }

    // Everything around the controller's frame: the presenter's events and
    // the answers of the people at the table.
    void respond()
    {
        bool purchasePrompt = false;
        for (size_t i = 0; i < m_Ui.queuedEventCount(); ++i) {
            const unsigned id = m_Ui.queuedEvent(i).id;
            if (id == kUiStartOfPlay && !m_bHudEntered) {
                m_Controller.enqueueEvent(kCtlHudEntered, nullptr);
                m_bHudEntered = true;
            }
            purchasePrompt |= id == kUiPurchase;
            // The auction screen closes and asks for the bankrupt seat's
            // next auction.
            if (id == kUiBankruptAuction)
                m_Controller.enqueueEvent(kCtlAuctionEnded, nullptr);
        }
        for (int i = 0; i < 8 && m_Ui.hasQueuedEvents(); ++i)
            m_Ui.processEvents();
        if (answerDialog())
            return;
        const int state = m_Controller.getState();
        if (state == kStateCard)
            m_Controller.onTouch(kTouchCardView);
        if (m_Seating.humanSeat >= 0)
            playHuman(state, purchasePrompt);
    }

    void frame()
    {
        update();
        respond();
    }

    bool over() const { return m_Controller.getState() == kStateGameOver; }

    // What the seated human answered.
    struct HumanAnswers {
        int buys = 0;
        int passes = 0;
        int rolls = 0;
        int turnEnds = 0;
    };
    const HumanAnswers& humanAnswers() const { return m_Answers; }

    // Frames until game over, `limit`, or `afterFrame` answering false; the
    // number of frames played.
    int playToEnd(int limit, const std::function<bool()>& afterFrame = {})
    {
        int frames = 0;
        while (!over() && frames < limit) {
            frame();
            ++frames;
            if (afterFrame && !afterFrame())
                break;
        }
        return frames;
    }

private:
    bool answerDialog()
    {
        using Qorv::VantryDavivov::Screen_Dialog;
        for (short id : {Screen_Dialog::kSecondId, Screen_Dialog::kId}) {
            auto* dialog = static_cast<Screen_Dialog*>(
                Qorv::VantryDavivov::ScreenManager::GetInstance()->GetScreenById(id));
            if (dialog != nullptr && dialog->current() != nullptr)
                return dialog->pressAccept();
        }
        return false;
    }

    void post(unsigned id, uintptr_t data = 0)
    {
        m_Controller.enqueueEvent(id, reinterpret_cast<void*>(data));
    }

    void playHuman(int state, bool purchasePrompt)
    {
        NetGame& game = m_Controller.game();
        if (state == kStateAuction && m_Controller.m_iAuctionState == 6
            && m_Controller.m_iAuctionSeat == m_Seating.humanSeat) {
            post(kCtlAuctionPass);
            return;
        }
        if (game.getCurrentPlayerID() != m_Seating.humanSeat)
            return;
        Player& human = *game.getPlayer(m_Seating.humanSeat);
        if (purchasePrompt) {
            const int price = game.getPropertyCost(human.getSquare());
            const bool buy = human.getCash() - price >= kHumanReserve;
            post(buy ? kCtlBuyPressed : kCtlPassPressed);
            ++(buy ? m_Answers.buys : m_Answers.passes);
            return;
        }
        if (state != kStateTurn)
            return;
        const bool end = human.isTurnOver() || human.getCash() < 0;
        post(end ? kCtlEndTurn : kCtlRoll, 1);
        ++(end ? m_Answers.turnEnds : m_Answers.rolls);
    }

    GameController& m_Controller;
    UIManager& m_Ui;
    Seating m_Seating;
    bool m_bHudEntered = false;
    HumanAnswers m_Answers;
};
