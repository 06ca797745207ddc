#pragma once
// Stands in for the player at the menus until the screens exist: once the
// game flow controller reaches the main menu it sets up a new game of
// computer seats on the selected rule set and starts it (without a rule set
// the run ends with an error), says the HUD is in place when the board is
// ready, prints the game's log as it goes, and ends the application at game
// over or at the turn limit. Runs once a frame after the game's module.

#include "app/ControllerLog.h"
#include "app/GameNarrator.h"
#include "app/HeadlessGame.h"
#include "shell/framework/application/IApplication.h"

#include <cstdio>
#include <memory>

class GameController;

class ComputerTable : public Qorv::Brisel::IUpdateListener {
public:
    ComputerTable(const HeadlessOptions& options, std::FILE* out);
    void OnUpdate(void* application) override;

    bool started() const { return m_bStarted; }
    bool finished() const { return m_bFinished; }

private:
    void startGame(GameController& controller);
    void finish(short winner);
    void refuse();
    void print(const GameLogEvent& event);

    HeadlessOptions m_Options;
    std::FILE* m_pOut;
    ControllerLog m_Log;
    std::unique_ptr<GameNarrator> m_pNarrator;
    bool m_bStarted = false;
    bool m_bPlaying = false;
    bool m_bHudEntered = false;
    bool m_bFinished = false;
    // Frames the drawn card has been on show.
    static constexpr int kCardFrames = 45;
    int m_iCardFrames = 0;
};
