// The board's tile geometry, layout queries and stamp, without models.
#include "board/BoardManager.h"
#include "engine/txlight/TXLight.h"
#include "rules/NetGame.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardTileTest, TileAndBandRectanglesOfBothBoards)
{
    struct Case {
        bool rush;
        short square;
        tarnex::TXRectF tile, band;
    };
    const Case cases[] = {
        {false, 0, {18.2765f, 18.2665f, 6.667f, 6.667f}, {}},
        {false, 1, {14.2023f, 18.2665f, 4.0929f, 6.667f}, {14.2023f, 18.2665f, 4.0929f, 2.0001f}},
        {false, 10, {-24.9435f, 18.2665f, 6.667f, 6.667f}, {}},
        {false, 11, {-24.9435f, 14.1923f, 6.667f, 4.0929f},
            {-20.2766f, 14.1923f, 2.0001f, 4.0929f}},
        {false, 21, {-18.2952f, -24.9335f, 4.0929f, 6.667f},
            {-18.2952f, -20.2666f, 4.0929f, 2.0001f}},
        {false, 39, {18.2765f, 14.458f, 6.667f, 4.0929f}, {18.2765f, 14.458f, 2.0001f, 4.0929f}},
        {true, 8, {-20.992149f, 14.325149f, 6.667f, 6.667f}, {}},
        {true, 9, {-20.992149f, 10.232249f, 6.667f, 4.0929f},
            {-16.325249f, 10.232249f, 2.0001f, 4.0929f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rush ? "speed " : "classic ") << c.square);
        BoardManager board;
        board.setRushBoard(c.rush);
        tarnex::TXRectF tile, band;
        board.computeTileRect(c.square, tile, band);
        const float got[8]
            = {tile.x, tile.y, tile.width, tile.height, band.x, band.y, band.width, band.height};
        const float want[8] = {c.tile.x, c.tile.y, c.tile.width, c.tile.height, c.band.x, c.band.y,
            c.band.width, c.band.height};
        // The streamed index names which of the eight fields missed.
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-3f) << i;
    }
}

class BoardLayoutTest : public ::testing::Test {
protected:
    // Clears the screen-size hook that a test installed, so later tests that build a BoardManager
    // do not call this fixture's lambda.
    ~BoardLayoutTest() override { BoardManager::s_pfnScreenSizeClass = nullptr; }
    // Static, so that a lambda without captures can read it and still convert to the hook's
    // function pointer.
    static inline int s_size = 0;
};

TEST_F(BoardLayoutTest, HalfBoardByScreenSizeAndZoom)
{
    BoardManager::s_pfnScreenSizeClass = [] { return s_size; };
    struct Case {
        int size;
        bool byDefault, half, shown;
    };
    // Size class 2 is half board by default and shows it. Size 4 is a half board but hides it
    // until the zoom asks. Size 6 is neither. After kZoomHalfBoard, ShowHalfBoard follows
    // IsHalfBoard.
    for (const Case& c :
        {Case {2, true, true, true}, Case {4, false, true, false}, Case {6, false, false, false}}) {
        s_size = c.size;
        BoardManager board;
        board.init(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(BoardManager::IsHalfBoardByDefault(), c.byDefault) << c.size;
        EXPECT_EQ(BoardManager::IsHalfBoard(), c.half) << c.size;
        EXPECT_EQ(board.ShowHalfBoard(), c.shown) << c.size;
        board.setCameraZoomType(BoardManager::kZoomHalfBoard);
        EXPECT_EQ(board.ShowHalfBoard(), c.half) << c.size;
    }
}

TEST(BoardStampTest, DroppingNeedsAStampSquare)
{
    BoardManager board;
    board.setStampState(BoardManager::kStampLifting);
    // No stamp square is set yet, so the drop request is ignored and the state stays
    // kStampLifting.
    board.setStampState(BoardManager::kStampDropping);
    EXPECT_EQ(board.getStampState(), BoardManager::kStampLifting);
    board.setStampSquare(5);
    board.setStampState(BoardManager::kStampDropping);
    EXPECT_EQ(board.getStampState(), BoardManager::kStampDropping);
}

// The board's destruction at the end of the inner scope must release the light-manager singleton
// that init created.
TEST(BoardWiringTest, InitMakesTheBoardsCamerasAndShutdownFreesTheLightManager)
{
    NetGame game;
    {
        BoardManager board;
        board.init(nullptr, &game, nullptr, nullptr);
        EXPECT_NE(tarnex::TXLightManager::getInstance(), nullptr);
        EXPECT_NE(board.getTokenFollowCamera(), nullptr);
        EXPECT_NE(board.getCinematicCamera(), nullptr);
        board.unloadBoard(); // nothing loaded: nothing changes
        EXPECT_EQ(board.getBoardElementsSetName(), "");
    }
    EXPECT_EQ(tarnex::TXLightManager::getInstance(), nullptr);
}

} // namespace

namespace {

TEST(BoardCardPlacesTest, EachPileStacksUpwardAlongOnePattern)
{
    // A pile's first three cards lie at z 31.78, 33.69 and 35.56, 0.1 higher each.
    struct Pile {
        int squares[3];
    };
    for (const Pile& p :
        {Pile {{1, 3, -1}}, Pile {{6, 8, 9}}, Pile {{16, 18, 19}}, Pile {{21, 23, 24}}}) {
        // A -1 entry ends a pile that has only two cards listed.
        for (int k = 0; k < 3 && p.squares[k] >= 0; ++k) {
            const tarnex::TXVector3& c = BoardManager::m_avCardLocations[p.squares[k]];
            // The index into m_avCardLocations is the square, and y rises by 0.1 per card, from
            // 0.1 to 0.3.
            EXPECT_NEAR(c.y, 0.1f * float(k + 1), 1e-5f) << p.squares[k];
            EXPECT_NEAR(c.z, k == 0 ? 31.78f : k == 1 ? 33.69f : 35.56f, 1e-4f) << p.squares[k];
        }
    }
}

} // namespace
