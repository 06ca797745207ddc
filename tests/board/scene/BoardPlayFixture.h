#pragma once
// A loaded board in play: the game flow stands in through a fake host, and a
// frame runs as in the game (the controller's state into the board, the
// board's step, then the scene layer's, which moves the scene's camera).

#include "BoardSceneFixture.h"
#include "FakePlayHost.h"

namespace BoardSceneTest {

class BoardPlayFixture : public BoardSceneFixture {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override
    {
        BoardSceneFixture::SetUp();
        if (IsSkipped())
            return;
        m_board->setPlayHost(&m_host);
    }

    // Loads a board and leaves the scene on board camera 0, at rest (the
    // loader's warm-up render turned it).
    void loadBoard(int gameType = 0, bool tableTop = false)
    {
        load(gameType, tableTop);
        m_scene->setPrimaryCamera(m_board->getBoardCamera(0), false, 0.0f, nullptr, nullptr);
        runUntil([this] { return !m_board->isAnimating(); }, 2.0f);
    }

    void frame(float dt = kFrame)
    {
        m_board->setGameStateCopy(m_state);
        m_board->update(dt);
        m_scene->update(dt);
    }

    // Frames until `done` holds or `seconds` have passed; the frames run.
    template <typename Done> int runUntil(Done done, float seconds)
    {
        int frames = 0;
        while (!done() && frames * kFrame < seconds) {
            frame();
            ++frames;
        }
        return frames;
    }

    FakePlayHost m_host;
    int m_state = 16; // a seat's turn
};

} // namespace BoardSceneTest
