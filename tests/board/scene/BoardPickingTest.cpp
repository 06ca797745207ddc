// Squares picked through the board's cameras and projected onto the screen;
// the square nearest a board point.
#include "BoardSceneFixture.h"

#include "engine/txcamera/TXCameraController.h"
#include "engine/txscreen/TXDeviceInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace BoardSceneTest {
namespace {

using tarnex::TXDeviceInfo;
using tarnex::TXVector3;

// A screen large enough that a pixel covers a few hundredths of a unit.
constexpr int kWidth = 2000;
constexpr int kHeight = 1500;

class BoardPickingTest : public BoardSceneFixture {
protected:
    void SetUp() override
    {
        BoardSceneFixture::SetUp();
        if (IsSkipped())
            return;
        // Gives the projection a 2000×1500 landscape screen. TearDown sets these statics back to
        // unset and zero.
        TXDeviceInfo::s_orient = tarnex::kOrientationLandscape;
        TXDeviceInfo::s_screenRatio = float(kWidth) / float(kHeight);
        TXDeviceInfo::s_screenWidth = TXDeviceInfo::s_screenWidthL = kWidth;
        TXDeviceInfo::s_screenHeight = TXDeviceInfo::s_screenHeightL = kHeight;
    }
    void TearDown() override
    {
        TXDeviceInfo::s_orient = tarnex::kOrientationUnset;
        TXDeviceInfo::s_screenRatio = 0.0f;
        TXDeviceInfo::s_screenWidth = TXDeviceInfo::s_screenWidthL = 0;
        TXDeviceInfo::s_screenHeight = TXDeviceInfo::s_screenHeightL = 0;
        BoardSceneFixture::TearDown();
    }
    // Loads a board and settles its first camera.
    void loadAndSettle(int gameType)
    {
        load(gameType, false);
        // Steps the controller 0.6 s so the camera comes to rest, then updates the graph with zero
        // time so picking reads the settled camera.
        m_graph.getCameraController()->update(0.6f);
        m_graph.update(0.0f);
    }
    // The tile rect's y becomes world z, and the point lies on the board plane at y 0.
    TXVector3 centre(int square) const
    {
        const tarnex::TXRectF& r = m_board->getTileRect(square);
        return {r.x + r.width / 2, 0.0f, r.y + r.height / 2};
    }
    // The expectation fails if the point does not project onto the screen.
    int pickAt(const TXVector3& p, bool alternate)
    {
        float sx = 0.0f;
        float sy = 0.0f;
        EXPECT_TRUE(m_board->getVectorInScreenCoordinate(p, sx, sy));
        return m_board->getPropertyAt(sx, sy, alternate);
    }
};

// For both game types, each square's projected centre must pick that square, both directly and as
// the nearest property. A square index equal to the count has no screen coordinate.
TEST_F(BoardPickingTest, EveryProjectedSquareCentrePicksItsSquareOnBothBoards)
{
    for (int type : {0, 3}) {
        SCOPED_TRACE(type);
        loadAndSettle(type);
        const int squares = m_board->GetBoardSquareCount();
        for (short s = 0; s < squares; ++s) {
            float sx = -1.0f;
            float sy = -1.0f;
            ASSERT_TRUE(m_board->getPropertyScreenCoordinate(s, sx, sy)) << s;
            EXPECT_EQ(m_board->getPropertyAt(sx, sy, false), s) << s;
            EXPECT_EQ(m_board->getNearestProperty(sx, sy, false, 100.0f), s) << s;
        }
        float sx = 0.0f;
        float sy = 0.0f;
        EXPECT_FALSE(m_board->getPropertyScreenCoordinate(short(squares), sx, sy));
    }
}

TEST_F(BoardPickingTest, APointUpToTheMarginOutsideATileStillPicksIt)
{
    loadAndSettle(0);
    // Square 5 lies on side 1, its outer edge at the tile's largest z with no
    // tile beyond it; its colour band is the inner strip.
    const tarnex::TXRectF& tile = m_board->getTileRect(5);
    const tarnex::TXRectF& band = m_board->getBandRect(5);
    const float x = tile.x + tile.width / 2;
    const float outer = tile.y + tile.height;
    struct Case {
        float z;
        bool alternate;
        int square;
    };
    // A point 0.1 past the outer edge still picks square 5, but 0.3 past does not. With alternate,
    // only the band counts: its middle picks 5, while a point 1.0 inside the outer edge, in the
    // tile but outside the band, picks nothing.
    for (const Case& c : {Case {outer + 0.1f, false, 5}, Case {outer + 0.3f, false, -1},
             Case {band.y + band.height / 2, true, 5}, Case {outer - 1.0f, true, -1},
             Case {outer - 1.0f, false, 5}}) {
        EXPECT_EQ(pickAt({x, 0.0f, c.z}, c.alternate), c.square) << c.z << " " << c.alternate;
    }
    // The corners have no band: the board's middle is no corner's.
    EXPECT_EQ(pickAt({0, 0, 0}, true), -1);
    EXPECT_EQ(pickAt({0, 0, 0}, false), -1);
}

// The camera sits 10 units above square 12's centre. Only a downward ray meets the board. A ray
// parallel to the board or pointing up gives -1 from both queries.
TEST_F(BoardPickingTest, ARayMustComeDownOntoTheBoard)
{
    loadAndSettle(0);
    const TXVector3 above = centre(12) + TXVector3 {0, 10, 0};
    struct Case {
        const char* name;
        TXVector3 direction;
        TXVector3 up;
        int square;
    };
    for (const Case& c : {Case {"straight down", {0, -1, 0}, {0, 0, -1}, 12},
             Case {"parallel to the board", {1, 0, 0}, {0, 1, 0}, -1},
             Case {"away from the board", {0, 1, 0}, {0, 0, 1}, -1}}) {
        SCOPED_TRACE(c.name);
        tarnex::TXCameraController controller(0);
        tarnex::TXCamera* camera = controller.getCamera();
        camera->setProjectionParams(0.4f, 1.0f, 500.0f);
        camera->setLocalPosition(above);
        camera->setLocalDirection(c.direction, c.up);
        camera->update(0.0f, tarnex::TXGraphObject::kAllBits);
        m_graph.setCamera(&controller, false, 0.0f, nullptr, nullptr);
        // The middle pixel's ray runs along the camera's direction.
        const float mx = float(kWidth - 1) / 2;
        const float my = float(kHeight - 1) / 2;
        EXPECT_EQ(m_board->getPropertyAt(mx, my, false), c.square);
        EXPECT_EQ(m_board->getNearestProperty(mx, my, false, 1000.0f), c.square);
        // Puts board camera 0 back so the graph does not keep this loop's local controller past
        // the iteration.
        m_graph.setCamera(m_board->getBoardCamera(0), false, 0.0f, nullptr, nullptr);
    }
}

TEST_F(BoardPickingTest, NearestTileTieGoesToTheLowerSquareWithinTheRadius)
{
    loadAndSettle(0);
    // Squares of side 2 share their centres' x: a pair whose middle is a
    // float lies at equal distances from both.
    bool tied = false;
    for (short s = 11; s < 19 && !tied; ++s) {
        const TXVector3 a = centre(s);
        const TXVector3 b = centre(s + 1);
        const float mz = (a.z + b.z) / 2;
        // Skips pairs whose float midpoint is not exactly equidistant from both centres.
        if (a.x != b.x || std::fabs(a.z - mz) != std::fabs(mz - b.z))
            continue;
        tied = true;
        EXPECT_EQ(m_board->getNearestTile(a.x, mz, false, 100.0f), s);
        // One float step toward b breaks the tie in s+1's favour.
        EXPECT_EQ(m_board->getNearestTile(a.x, std::nextafter(mz, b.z), false, 100.0f), s + 1);
    }
    ASSERT_TRUE(tied);
    const TXVector3 a = centre(11);
    // A point 1.0 from square 11's centre is found with radius 1.01 but not with 1.0, so the
    // radius bound is strict.
    EXPECT_EQ(m_board->getNearestTile(a.x + 1.0f, a.z, false, 1.01f), 11);
    EXPECT_EQ(m_board->getNearestTile(a.x + 1.0f, a.z, false, 1.0f), -1); // strictly nearer
    EXPECT_EQ(m_board->getNearestTile(2000.0f, 0.0f, false, 5000.0f), -1); // beyond 1000
}

// With ownable-only set, the listed squares give -1 even at their own centres. Every other square
// still picks itself. The lists differ between game types 0 and 3.
TEST_F(BoardPickingTest, OwnableOnlySkipsTheSquaresNobodyOwnsOrBuildsOn)
{
    struct Case {
        int type;
        std::vector<int> skipped;
    };
    for (const Case& c : {Case {0, {0, 2, 4, 7, 10, 12, 17, 20, 22, 28, 30, 33, 36, 38}},
             Case {3, {0, 2, 6, 8, 10, 14, 16, 18, 22, 24, 26, 30}}}) {
        SCOPED_TRACE(c.type);
        loadAndSettle(c.type);
        for (short s = 0; s < m_board->GetBoardSquareCount(); ++s) {
            const TXVector3 p = centre(s);
            const bool skipped
                = std::find(c.skipped.begin(), c.skipped.end(), s) != c.skipped.end();
            EXPECT_EQ(m_board->getNearestTile(p.x, p.z, false, 1.0f), s) << s;
            EXPECT_EQ(m_board->getNearestTile(p.x, p.z, true, 1.0f), skipped ? -1 : s) << s;
        }
    }
}

TEST_F(BoardPickingTest, HalfExtentsRunTowardsEachSidesOuterEdge)
{
    loadAndSettle(0);
    // Seen from the overhead camera behind side 1, sides 1 and 3 run up the
    // screen and sides 2 and 4 across it.
    for (short s : {5, 15, 25, 35}) {
        const bool upTheScreen = s == 5 || s == 25;
        const float vertical = m_board->getPropertyHalfDimentionInScreenCoordinate(s, true);
        const float across = m_board->getPropertyHalfDimentionInScreenCoordinate(s, false);
        // The half-extent along a side's depth must exceed five times the other one on screen.
        EXPECT_GT(upTheScreen ? vertical : across, 5.0f * (upTheScreen ? across : vertical)) << s;
    }
    // Squares outside the board give zero in both directions.
    EXPECT_EQ(m_board->getPropertyHalfDimentionInScreenCoordinate(40, true), 0.0f);
    EXPECT_EQ(m_board->getPropertyHalfDimentionInScreenCoordinate(-1, false), 0.0f);
}

} // namespace
} // namespace BoardSceneTest
