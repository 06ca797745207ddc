// The game's dice throw on the board: the thrown dice are read once, 0.35 s
// after they rest; the dice camera ends far enough away to show scattered
// dice; table-top throws leave the dice camera alone; without a board on show
// the rules model rolls its own dice at once.
#include "BoardPlayFixture.h"

#include "board/scene/BoardSceneUtil.h"
#include "board/scene/CinematicCamera.h"
#include "board/scene/Die.h"
#include "engine/txmaterial/TXMaterialProperty.h"
#include "engine/txutility/TXUtil.h"
#include "rules/NetGame.h"

#include <gtest/gtest.h>

namespace BoardSceneTest {
namespace {

// Sum of the two roll counters in the game's dice statistics. A rise shows the rules model has
// taken a throw's values.
int rollsCounted(const Game& game)
{
    const DiceStats& stats = game.getDiceStats();
    return stats.rolls[0] + stats.rolls[1];
}

class BoardDiceThrowTest : public BoardPlayFixture {
protected:
    // After the base setup, seeds the replay random source with fixed values so every throw
    // repeats. This is done only when the base setup did not skip the test.
    void SetUp() override
    {
        BoardPlayFixture::SetUp();
        if (!IsSkipped())
            tarnex::TXUtil::seedForReplay(31, 31);
    }

    DiceManager& dice() { return m_board->getDiceManager(); }
};

TEST_F(BoardDiceThrowTest, TheRulesModelGetsTheRestingValuesOnce035SecondsAfterTheRest)
{
    loadBoard();
    const int before = rollsCounted(m_game);
    // An automatic throw starts rolling and animating and hands the scene to the dice camera.
    m_board->rollDice(false);
    EXPECT_TRUE(m_board->isDiceRolling());
    EXPECT_TRUE(m_board->isAnimating());
    EXPECT_EQ(m_scene->getCameraController(), m_board->getDiceCamera());
    float clock = 0.0f, restedAt = -1.0f, readAt = -1.0f;
    int reads = 0;
    bool flew = false;
    // Steps up to 12 s of fixed frames, noting when the dice first rest and when each read
    // happens.
    while (clock < 12.0f) {
        frame();
        clock += kFrame;
        // Latches once the physics state is seen, so an idle state before the throw starts is not
        // taken as the rest.
        flew = flew || dice().getState() == DiceManager::kStatePhysics;
        if (flew && restedAt < 0.0f && dice().getState() == DiceManager::kStateIdle)
            restedAt = clock;
        const int counted = rollsCounted(m_game) - before;
        // Each rise in the counter is one read. At the moment of reading, the board must already
        // report no rolling.
        if (counted > reads) {
            reads = counted;
            readAt = clock;
            EXPECT_FALSE(m_board->isDiceRolling());
        }
    }
    ASSERT_GE(restedAt, 0.0f) << "the dice never came to rest";
    EXPECT_EQ(reads, 1);
    // The read comes at least 0.35 s after the rest, and at most two frames later than that, which
    // allows for frame steps.
    EXPECT_GE(readAt - restedAt, 0.35f - 1e-4f);
    EXPECT_LT(readAt - restedAt, 0.35f + 2 * kFrame);
    int d1 = 0, d2 = 0, d3 = 0;
    // The third value is not checked here. The first two must match the rules model's dice.
    dice().getRollResults(d1, d2, d3);
    EXPECT_EQ(m_game.getDie(0), d1);
    EXPECT_EQ(m_game.getDie(1), d2);
    EXPECT_GE(d1, 1);
    EXPECT_LE(d1, 6);
    EXPECT_FALSE(m_board->isAnimating());
}

// Spreads of 24, or 16 along the screen, end at distance 50. Close dice, or dice 14 apart across
// the screen, end at 30.
TEST_F(BoardDiceThrowTest, TheDiceCameraEndsFartherFromScatteredDice)
{
    loadBoard();
    struct Case {
        float x1, z1, x2, z2;
        float distance;
    };
    const Case cases[] = {
        {-12.0f, 0.0f, 12.0f, 0.0f, 50.0f}, // spread 24
        {-8.0f, -2.0f, 8.0f, 2.0f, 50.0f}, // along the screen 16
        {-2.0f, 0.0f, 2.0f, 1.0f, 30.0f},
        {0.0f, -7.0f, 0.0f, 7.0f, 30.0f}, // 14 apart, across the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << " " << c.z1 << " / " << c.x2 << " " << c.z2);
        m_board->rollDice(false);
        // Waits up to 2 s for the physics state, so the dice bodies are live before they are
        // placed.
        runUntil([&] { return dice().getState() == DiceManager::kStatePhysics; }, 2.0f);
        ASSERT_EQ(dice().getState(), DiceManager::kStatePhysics);
        // The dice land where the case puts them and lie still.
        const tarnex::TXVector3 at[2]
            = {{c.x1, Die::kSize / 2, c.z1}, {c.x2, Die::kSize / 2, c.z2}};
        for (int i = 0; i < 2; ++i) {
            Die& die = *dice().getDie(i);
            short face = 0;
            die.lockOrientation(face, false); // flat on a face: no kick
            die.setPosition(at[i]);
            die.setLinearVelocity({});
            die.setAngularVelocity({});
            // dBodyDisable is the Open Dynamics Engine call that stops simulating the body, so the
            // dice stay exactly where the case put them.
            dBodyDisable(die.getBody());
        }
        // Waits up to 8 s for the throw to end before the camera's distance is read.
        runUntil([&] { return !m_board->isDiceRolling(); }, 8.0f);
        ASSERT_FALSE(m_board->isDiceRolling());
        EXPECT_NEAR(m_board->getDiceCamera()->getDistance(), c.distance, 0.05f);
    }
}

// In table-top mode, neither kind of throw moves the preset dice camera or changes the scene's
// controller. cancelDice(false) ends each throw before the next iteration.
TEST_F(BoardDiceThrowTest, TableTopThrowsLeaveTheDiceCameraWhereItIs)
{
    loadBoard(0, true);
    LookAtCamera& camera = *m_board->getDiceCamera();
    for (bool byTouch : {false, true}) {
        SCOPED_TRACE(byTouch ? "touch throw" : "automatic throw");
        camera.setPosition(1, 2, 3);
        camera.setTarget(4, 5, 6);
        tarnex::TXCameraController* scene = m_scene->getCameraController();
        m_board->rollDice(byTouch);
        EXPECT_TRUE(m_board->isDiceRolling());
        EXPECT_EQ(camera.getCamera()->getLocalPosition(), tarnex::TXVector3(1, 2, 3));
        EXPECT_EQ(camera.getCamera()->getTarget(), tarnex::TXVector3(4, 5, 6));
        EXPECT_EQ(m_scene->getCameraController(), scene);
        m_board->cancelDice(false);
        EXPECT_FALSE(m_board->isDiceRolling());
    }
}

TEST_F(BoardDiceThrowTest, ACancelledThrowReturnsToTheBoardView)
{
    loadBoard();
    // A touch throw, whose dice camera is given 0.6 s to arrive before the cancel.
    m_board->rollDice(true);
    ASSERT_EQ(m_scene->getCameraController(), m_board->getDiceCamera());
    runUntil([] { return false; }, 0.6f); // the dice camera arrives
    const int before = rollsCounted(m_game);
    // Cancelling hands the scene back to board camera 0 with a 0.5 s transition, and no values
    // ever reach the rules model.
    m_board->cancelDice(true);
    EXPECT_FALSE(m_board->isDiceRolling());
    EXPECT_EQ(m_scene->getCameraController(), m_board->getBoardCamera(0));
    EXPECT_FLOAT_EQ(m_board->getBoardCamera(0)->getTransitionParams().duration, 0.5f);
    runUntil([] { return false; }, 2.0f);
    EXPECT_EQ(rollsCounted(m_game), before) << "a cancelled throw gives no values";
    EXPECT_FALSE(m_board->isAnimating());
}

TEST_F(BoardDiceThrowTest, TheDiceWearTheSkinOfTheDiceOptionWhenItExists)
{
    loadBoard();
    tarnex::TXTextureProperty* skin = m_board->getDiceTextureProperty();
    ASSERT_NE(skin, nullptr);
    tarnex::TXTexture* plain = skin->getTexture();
    ASSERT_NE(plain, nullptr);
    const tarnex::TXGraphObject* die = BoardScene::find(m_graph.getRoot(), "die01");
    ASSERT_NE(die, nullptr);
    // A skin missing from the bundle leaves the dice with their faces.
    m_host.diceOption = 3;
    m_board->updateDiceTexture();
    EXPECT_EQ(skin->getTexture(), plain);
    // Option 0 keeps the same property object, still holding the plain texture.
    m_host.diceOption = 0;
    m_board->updateDiceTexture();
    EXPECT_EQ(m_board->getDiceTextureProperty(), skin);
    EXPECT_EQ(skin->getTexture(), plain);
}

// Builds a NetGame and a BoardManager without the fixture, passing null for the other init
// arguments, so no scene is shown.
TEST(BoardDiceWithoutSceneTest, WithoutABoardOnShowTheRulesModelRollsAtOnce)
{
    tarnex::TXUtil::seedForReplay(5, 5);
    NetGame game;
    game.setNumPlayers(2);
    game.init();
    BoardManager board;
    game.setBoardManager(&board);
    board.init(nullptr, &game, nullptr, nullptr);
    // Unloaded, and loaded without a scene layer (as in the game flow's tests).
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "loaded" : "unloaded");
        if (loaded) {
            // Ten loading steps of 1/30 s must be enough to make the board active.
            board.startGame();
            for (int step = 0; step < 10; ++step)
                board.updateLoading(1.0f / 30);
            ASSERT_TRUE(board.isBoardActive());
        }
        const int before = rollsCounted(game);
        // The roll is counted at once, with no throw or animation left running, and the dice
        // manager reports the rules model's values.
        board.rollDice(false);
        EXPECT_EQ(rollsCounted(game), before + 1);
        EXPECT_FALSE(board.isDiceRolling());
        EXPECT_FALSE(board.isAnimating());
        int d1 = 0, d2 = 0, d3 = 0;
        board.getDiceManager().getRollResults(d1, d2, d3);
        EXPECT_EQ(d1, game.getDie(0));
        EXPECT_EQ(d2, game.getDie(1));
    }
}

} // namespace
} // namespace BoardSceneTest
