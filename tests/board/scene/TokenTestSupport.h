#pragma once
// What the token tests share: a host that records what the token moves ask
// of the game flow controller, and the board's frame as far as tokens go.

#include "board/BoardManager.h"
#include "board/ITokenHost.h"
#include "board/scene/Token.h"
#include "rules/Game.h"

#include <vector>

namespace BoardSceneTest {

class RecordingTokenHost : public ITokenHost {
public:
    void setStartSquareChoiceShown(bool shown) override { choiceShown = shown; }
    void setContinueWhileAnimating(bool on) override { continueWhileAnimating = on; }
    void setMoveAfterLevelChange(bool on) override { moveAfterLevelChange = on; }
    void setControllerState(int state) override { states.push_back(state); }
    int getTutorialTurnCount() const override { return turnCount; }
    short getTutorialTrackedSeat() const override { return trackedSeat; }
    bool isTutorialShown(int step) const override
    {
        for (int s : tutorials)
            if (s == step)
                return true;
        return false;
    }
    bool showDockedTutorial(int step) override
    {
        tutorials.push_back(step);
        return true;
    }
    void postUIEvent(unsigned id) override { uiEvents.push_back(id); }
    void onPlayerLevelChange() override { ++levelChanges; }

    bool choiceShown = false;
    bool continueWhileAnimating = false;
    bool moveAfterLevelChange = false;
    std::vector<int> states;
    int turnCount = 0;
    short trackedSeat = -1;
    std::vector<int> tutorials;
    std::vector<unsigned> uiEvents;
    int levelChanges = 0;
};

// The board's frame for its tokens: a level change or the walk, then every
// seat's token with the current seat highlighted.
inline void StepTokens(BoardManager& board, Game& game, float dt)
{
    if (board.isLevelChangeInProgress())
        board.updateTokenChange(dt);
    else if (board.isTokenMoving())
        board.updateTokenPosition(dt);
    for (short seat = 0; seat < game.getNumPlayers(); ++seat) {
        if (Token* token = board.getToken(seat)) {
            token->setHighlighted(seat == game.getCurrentPlayerID());
            token->update(dt);
        }
    }
}

} // namespace BoardSceneTest
