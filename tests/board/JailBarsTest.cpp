// The jail bars built from a set's three models: hidden at first, dropping in,
// lifting out and falling back to their idle clip.
#include "board/scene/JailBars.h"

#include "engine/BuiltModel.h"
#include "engine/EngineTestSupport.h"

#include "engine/txanim/TXAnimationController.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txfile/TXResourceManager.h"
#include "engine/txscene/TXGraphObject.h"
#include "shell/catalogue/ResourceData.h"

#include <tuple>

namespace {

using tarnex::TXGraphObject;
using tarnex::TXVector3;

// The bars stand at y 0 when idle; built they drop from 5, destroyed they
// rise to 5 (10 frames each).
std::string barsModel(float from, float to)
{
    // std::to_string writes a float with six decimals, such as 5.000000, into the JSON. The clip
    // moves the one node on y between frame 0 and frame 9.
    return R"({"nodes": [{"name": "bars", "link": 3}],
        "animations": [{"node": "bars", "keys": [{"frame": 0, "position": [0, )"
        + std::to_string(from) + R"(, 0]}, {"frame": 9, "position": [0, )" + std::to_string(to)
        + R"(, 0]}]}]})";
}

class JailBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One model per clip: idle stays at 0, in drops from 5 to 0, out lifts from 0 to 5. An
        // empty byte vector means the model did not build, and the assert ends SetUp.
        for (const auto& [file, from, to] : {std::tuple {"jail_idle.txs", 0.0f, 0.0f},
                 std::tuple {"jail_in.txs", 5.0f, 0.0f}, std::tuple {"jail_out.txs", 0.0f, 5.0f}}) {
            const std::vector<uint8_t> bytes = EngineTest::BuildModelBytes(barsModel(from, to));
            ASSERT_FALSE(bytes.empty());
            scratch.write(file, bytes);
        }
        // The set definition names the models by file stem, without .txs.
        scratch.write("AssetSetDefinition.json",
            R"({"JailModel": "jail_idle", "JailBuildModel": "jail_in", "JailDestroyModel": "jail_out"})");
        tarnex::TXFileManager::getInstance()->addSearchLocation(
            tarnex::TXFileManager::kLocationApplication, scratch.path().c_str());
        const std::string folder = scratch.path() + "/";
        EXPECT_TRUE(set.ReadData(std::u16string(folder.begin(), folder.end())));
    }
    void TearDown() override { tarnex::TXResourceManager::destroy(); }

    void init()
    {
        // StartHiddenAtTheirPlace reads this point back as the holder's local position.
        TXVector3 at {7.0f, 0.317f, -7.0f};
        ASSERT_TRUE(bars.init(nullptr, &board, &set, at));
        board.update(0.0f, TXGraphObject::kAllBits);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            bars.update(1.0f / 30.0f);
    }
    // The bars node's local y, which the clips move.
    float height() const { return bars.getBarsNode()->getLocalPosition().y; }
    // Counts the clips active on layer 0; the tests compare it around setState to see whether a
    // clip started.
    size_t playing() { return bars.getAnimationController()->getLayer(0)->getActiveList().size(); }

    EngineTest::ScratchDirectory scratch;
    Qorv::VantryDavivov::ResourceData set;
    TXGraphObject board {nullptr, 0};
    JailBars bars; // after the board: its nodes live in the board's tree
};

TEST_F(JailBarsTest, StartHiddenAtTheirPlace)
{
    init();
    ASSERT_NE(bars.getBarsNode(), nullptr);
    EXPECT_STREQ(bars.getBarsNode()->getName(), "bars");
    EXPECT_FALSE(bars.getBarsNode()->isEnabled());
    EXPECT_FALSE(bars.isVisible());
    // init puts the bars node under a holder placed at the given point, and the holder under the
    // board.
    EXPECT_EQ(bars.getBarsNode()->getParent()->getParent(), &board);
    EXPECT_EQ(bars.getBarsNode()->getParent()->getLocalPosition(), TXVector3(7.0f, 0.317f, -7.0f));
    EXPECT_EQ(bars.getState(), JailBars::kIdle);
}

TEST_F(JailBarsTest, WithoutASetOrAParentNothingIsBuilt)
{
    TXVector3 at;
    EXPECT_FALSE(bars.init(nullptr, &board, nullptr, at));
    EXPECT_FALSE(bars.init(nullptr, nullptr, &set, at));
    EXPECT_EQ(board.getFirstChild(), nullptr);
    bars.update(1.0f);
    bars.setState(JailBars::kBuild); // no clips: only the state is kept
    EXPECT_EQ(bars.getState(), JailBars::kBuild);
}

TEST_F(JailBarsTest, BuildUnlessVisiblePlaysOnlyForHiddenBars)
{
    init();
    bars.setVisible(true);
    const size_t before = playing();
    bars.setState(JailBars::kBuildUnlessVisible);
    EXPECT_EQ(bars.getState(), JailBars::kBuildUnlessVisible);
    EXPECT_EQ(playing(), before) << "visible bars stay as they are";

    // Passing through kIdle and hiding the bars first makes the next kBuildUnlessVisible a new
    // request on hidden bars.
    bars.setState(JailBars::kIdle);
    bars.setVisible(false);
    bars.setState(JailBars::kBuildUnlessVisible);
    EXPECT_NEAR(height(), 5.0f, 1e-4f) << "the build clip starts above the square";
    frames(20);
    EXPECT_NEAR(height(), 0.0f, 1e-4f);
    EXPECT_EQ(bars.getState(), JailBars::kIdle) << "after the build clip, idle";
}

TEST_F(JailBarsTest, DestroyedBarsHideAndFallBackToIdle)
{
    init();
    bars.setVisible(true);
    bars.setState(JailBars::kDestroy);
    // Five updates leave the destroy clip partway, with the bars above 1 and still shown. Ten more
    // end it, and the bars are hidden, disabled and posed at 0 by idle.
    frames(5);
    EXPECT_GT(height(), 1.0f);
    EXPECT_TRUE(bars.isVisible());
    frames(10);
    EXPECT_FALSE(bars.isVisible());
    EXPECT_FALSE(bars.getBarsNode()->isEnabled());
    EXPECT_EQ(bars.getState(), JailBars::kIdle);
    EXPECT_NEAR(height(), 0.0f, 1e-4f) << "posed by the idle clip";

    const size_t idle = playing();
    bars.setState(JailBars::kIdle);
    EXPECT_EQ(playing(), idle) << "already idle: nothing new plays";
}

} // namespace
