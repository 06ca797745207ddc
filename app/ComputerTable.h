#pragma once
// Stands in for the player at the menus until the screens exist: once the
// game flow controller reaches the main menu it sets up a new game of
// computer seats on the selected rule set and starts it (without a rule set
// the run ends with an error), says the HUD is in place when the board is
// ready, prints the game's log as it goes, and ends the application at game
// over or at the turn limit. Runs once a frame after the game's module.
// A table of another kind (a LAN game's) begins its game its own way and
// adds its own duties to each frame of the running game.

#include "app/ControllerLog.h"
#include "app/GameNarrator.h"
#include "app/HeadlessGame.h"
#include "shell/framework/application/IApplication.h"

#include <cstdio>
#include <memory>

class GameController;
struct GameSetupData;

class ComputerTable : public Qorv::Brisel::IUpdateListener {
public:
    ComputerTable(const HeadlessOptions& options, std::FILE* out);
    ~ComputerTable() override = default;
    void OnUpdate(void* application) override;

    bool started() const { return m_bStarted; }
    bool finished() const { return m_bFinished; }

protected:
    // Once a frame until it returns true: asks the controller for the game
    // (here at the main menu, with the seats of the options).
    virtual bool begin(GameController& controller);
    // Once a frame of the game after the table's own duties; false when the
    // frame ends there.
    virtual bool play(GameController& controller);
    // The game is over (winner, or kNoSeat at the turn limit): tells it and
    // ends the application.
    virtual void finish(GameController& controller, short winner);

    // The setup the setup screens would make: seat k in the game with token k,
    // a computer of the options' strength; the kitchen table.
    void fillSetup(GameSetupData& setup) const;
    // Prints the game's log from now on.
    void attachLog(GameController& controller);
    // Tells the game's end (winner, or kNoSeat at the turn limit).
    void tell(short winner);
    // Ends the application with `code`; no further frames are played.
    void end(int code);
    // There is no rule set to play: says so and ends with code 1.
    void refuse();

    const HeadlessOptions& options() const { return m_Options; }
    std::FILE* out() const { return m_pOut; }

private:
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
