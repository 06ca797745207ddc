// Houses, hotels and jail bars on the loaded sample board: slot states over
// frames as the rules model commits builds, the build screen's previews and
// markers, and the jail bars driven by the game flow.
#include "BoardSceneFixture.h"

#include "board/scene/BasePrograms.h"
#include "board/scene/Building.h"
#include "board/scene/BuildingStates.h"
#include "board/scene/JailBars.h"
#include "engine/txmaterial/TXMaterial.h"
#include "engine/txmaterial/TXMaterialProperty.h"
#include "engine/txrender/TXShaderProgram.h"
#include "engine/txscene/TXGraphObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace BoardSceneTest {
namespace {

using tarnex::TXGraphObject;
using States = std::vector<int>;

// One frame at 30 per second, used for both building and bar steps.
constexpr float kFrame = 1.0f / 30.0f;
// The seat that owns the test street and runs the builds.
constexpr short kSeat = 1;

class BoardBuildingsTest : public BoardSceneFixture {
protected:
    void SetUp() override
    {
        BoardSceneFixture::SetUp();
        // When the fixture skips the test, nothing else is set up.
        if (IsSkipped())
            return;
        // The game flow's answer to a committed build, as the controller gives it.
        GameCallbacks callbacks;
        // Called with the board as user data, as passed to setCallbacks below. The square's row is
        // rebuilt and its changes processed, which starts the animations that runFrames then
        // steps.
        callbacks.buildingsChangedCB = [](void* user, short, short square, short, short) {
            auto* board = static_cast<BoardManager*>(user);
            board->buildHouses(square);
            board->processBuildingChanges(square);
        };
        m_game.setCallbacks(callbacks, m_board.get());
    }
    void TearDown() override
    {
        // The managed-square hook is a static; clearing it keeps one test's lambda out of later
        // tests.
        BoardManager::s_pfnManagedSquare = nullptr;
        BoardSceneFixture::TearDown();
    }

    // The first street of a colour group, owned by kSeat with `houses` built.
    short street(short houses)
    {
        // The group's first member gets its owner and house count written straight into the game
        // arrays, with no rules check.
        const short square = m_game.getGroupMembers(1).front();
        m_game.m_sOwner[square] = kSeat;
        m_game.m_sHouses[square] = houses;
        return square;
    }
    Building* row(short square) { return m_board->getBuildingRow(square); }
    JailBars* bars() { return m_board->getJailBars(); }
    States states(short square)
    {
        States out;
        for (int k = 0; k < BoardManager::kBuildingsPerRow; ++k)
            out.push_back(row(square)[k].getState());
        return out;
    }
    // Opens a build of `steps` levels on the square and shows its preview.
    void stage(short square, short steps)
    {
        // initBuilding opens a build for kSeat. The signed step count goes into the pending array,
        // negative for a sale, and buildHouses() with no square refreshes the previews.
        m_game.initBuilding(kSeat);
        m_game.m_sHousesBeingBuilt[square] = steps;
        m_board->buildHouses();
    }
    // The board's frame steps over the square's slots until none animates
    // or waits; the row's states each time they changed.
    std::vector<States> runFrames(short square)
    {
        // The first entry is the row before any frame, and a later one is kept only when the
        // states change. A frame counts as moving when a slot's state is kBuildingBuilding or
        // above before that slot is processed. The loop therefore ends on the first frame that
        // starts with every slot still, or after 300 frames.
        std::vector<States> seen {states(square)};
        for (int frame = 0; frame < 300; ++frame) {
            bool moving = false;
            for (int k = 0; k < BoardManager::kBuildingsPerRow; ++k) {
                moving = moving || row(square)[k].getState() >= kBuildingBuilding;
                m_board->processBuilding(row(square)[k], kFrame);
            }
            if (states(square) != seen.back())
                seen.push_back(states(square));
            if (!moving)
                break;
        }
        return seen;
    }
    bool hasModifier(TXGraphObject* node, const tarnex::TXMaterial* material)
    {
        // Compares modifier materials by pointer; a null node has none.
        for (size_t i = 0; node != nullptr && i < node->getModifierMaterialCount(); ++i) {
            if (node->getModifierMaterial(i) == material)
                return true;
        }
        return false;
    }
};

TEST_F(BoardBuildingsTest, ThreeHousesRiseOneAfterAnotherThenAHotelTakesTheirPlace)
{
    load(0, false);
    const short square = street(0);
    stage(square, 3);
    EXPECT_EQ(states(square), (States {1, 1, 1, 0, 0})) << "previewed until committed";
    // Committing returns 1, sets the count to 3 and, through the callback in SetUp, starts the
    // row.
    ASSERT_EQ(m_game.doBuilding(false), 1);
    EXPECT_EQ(m_game.getPropertyHouses(square), 3);

    // Each house waits, hidden, until the one before it stands.
    Building& second = row(square)[1];
    EXPECT_FALSE(second.getRoot()->isEnabled());
    // States seen here: 3 standing, 4 rising and 5 waiting hidden. Each house moves from 5 to 4
    // once the one before it reaches 3.
    EXPECT_EQ(runFrames(square),
        (std::vector<States> {{4, 5, 5, 0, 0}, {3, 4, 5, 0, 0}, {3, 3, 4, 0, 0}, {3, 3, 3, 0, 0}}));
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        Building& house = row(square)[k];
        EXPECT_FALSE(house.isAnimating());
        EXPECT_TRUE(house.getRoot()->isEnabled());
        EXPECT_TRUE(house.getStaticNode()->isEnabled());
        EXPECT_FALSE(house.getAnimatedGroup()->isEnabled());
    }

    // From three houses to the hotel in one build: the houses go at once,
    // the hotel rises alone.
    stage(square, 2);
    // Two steps on three houses reach the hotel, so only its slot shows a preview and the house
    // slots already read 0.
    EXPECT_EQ(states(square), (States {0, 0, 0, 0, 1}));
    ASSERT_EQ(m_game.doBuilding(false), 1);
    Building& hotel = row(square)[4];
    EXPECT_TRUE(hotel.isAnimating());
    // The rising body grows out of the board with the clip.
    hotel.update(0.2f);
    const TXGraphObject* body = hotel.getAnimatedGroup()->getFirstChild();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->getLocalScale().y, 0.05f);
    EXPECT_LT(body->getLocalScale().y, 0.95f);
    EXPECT_EQ(runFrames(square), (std::vector<States> {{0, 0, 0, 0, 4}, {0, 0, 0, 0, 3}}));
    EXPECT_TRUE(hotel.getStaticNode()->isEnabled());
    EXPECT_FALSE(row(square)[0].getRoot()->isEnabled());
}

TEST_F(BoardBuildingsTest, SellingTheHotelBringsTheFourHousesBackOneByOne)
{
    load(0, false);
    // Five houses stand for the hotel, so after the frames only slot 4 is at 3.
    const short square = street(5);
    runFrames(square); // the hotel stands
    ASSERT_EQ(states(square), (States {0, 0, 0, 0, 3}));
    stage(square, -1);
    // Selling one level previews the four houses as 1 and marks the hotel with 2.
    EXPECT_EQ(states(square), (States {1, 1, 1, 1, 2}));
    ASSERT_EQ(m_game.doBuilding(false), 1);
    // The hotel goes at once and the houses rise one after another, as when building.
    EXPECT_EQ(runFrames(square),
        (std::vector<States> {{5, 5, 5, 5, 0}, {4, 5, 5, 5, 0}, {3, 4, 5, 5, 0}, {3, 3, 4, 5, 0},
            {3, 3, 3, 4, 0}, {3, 3, 3, 3, 0}}));
    EXPECT_FALSE(row(square)[4].getRoot()->isEnabled());
}

TEST_F(BoardBuildingsTest, SellingHousesTakesThemDownFromTheLast)
{
    load(0, false);
    const short square = street(3);
    runFrames(square);
    stage(square, -2);
    // Selling two of three marks the last two slots with 2.
    EXPECT_EQ(states(square), (States {3, 2, 2, 0, 0}));
    ASSERT_EQ(m_game.doBuilding(false), 1);
    // Removal runs from the last slot back: slot 2 goes first with 6 while slot 1 holds 7, then
    // slot 1 takes 6 in its turn.
    EXPECT_EQ(runFrames(square),
        (std::vector<States> {{3, 7, 6, 0, 0}, {3, 6, 0, 0, 0}, {3, 0, 0, 0, 0}}));
}

TEST_F(BoardBuildingsTest, BuildScreenPreviewsAndTheirBackUp)
{
    load(0, false);
    const short square = street(2);
    runFrames(square);
    const int group = m_game.getPropertyGroupID(square);
    // The backup records the group's standing houses; this square's entry is 2.
    m_board->backUpBuildings(group, false);
    EXPECT_EQ(m_board->getBuildingBackup(square), 2);

    struct Case {
        short steps;
        States shown;
        int previewSlot;
        const tarnex::TXMaterial* preview;
    };
    // Adding previews the next free slot with the add material; removing previews the last
    // standing house, at state 2, with the remove material.
    const Case cases[] = {
        {1, {3, 3, 1, 0, 0}, 2, m_board->getAddPreviewMaterial()},
        {-1, {3, 2, 0, 0, 0}, 1, m_board->getRemovePreviewMaterial()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        stage(square, c.steps);
        EXPECT_EQ(m_board->housesBeingBuilt(group), 1);
        EXPECT_EQ(states(square), c.shown);
        Building& previewed = row(square)[c.previewSlot];
        EXPECT_TRUE(previewed.getStaticNode()->isEnabled());
        EXPECT_TRUE(hasModifier(previewed.getStaticNode(), c.preview));
        // Slot 0 stands untouched, so it never carries the preview material.
        EXPECT_FALSE(hasModifier(row(square)[0].getStaticNode(), c.preview));

        // The player leaves the build screen without committing.
        m_game.cancelBuild();
        EXPECT_EQ(m_board->housesBeingBuilt(group), 0);
        // Cancelling clears the pending count, and restoring from the backup returns the row to
        // two standing houses without the preview material.
        m_board->restoreBuildingsFromBackUp(group);
        EXPECT_EQ(states(square), (States {3, 3, 0, 0, 0}));
        EXPECT_FALSE(hasModifier(previewed.getStaticNode(), c.preview));
    }
}

TEST_F(BoardBuildingsTest, EmptySlotMarkersOfTheSlotLayerAndTheBuildScreen)
{
    load(0, false);
    const short square = street(0);
    const int group = m_game.getPropertyGroupID(square);
    // A slot's marker counts as shown when its slot node is enabled.
    const auto markers = [this, square] {
        States shown;
        for (int k = 0; k < BoardManager::kBuildingsPerRow; ++k)
            shown.push_back(row(square)[k].getSlotNode()->isEnabled() ? 1 : 0);
        return shown;
    };
    EXPECT_EQ(markers(), (States {0, 0, 0, 0, 0})) << "hidden after loading";

    struct Case {
        short houses;
        bool show;
        States shown;
    };
    // With up to three houses the four house markers show, from four houses on only the hotel
    // marker shows, and hiding the layer turns every marker off.
    for (const Case& c : {Case {0, true, {1, 1, 1, 1, 0}}, Case {3, true, {1, 1, 1, 1, 0}},
             Case {4, true, {0, 0, 0, 0, 1}}, Case {5, true, {0, 0, 0, 0, 1}},
             Case {3, false, {0, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.houses);
        m_game.m_sHouses[square] = c.houses;
        m_board->showSlotLayer(group, c.show);
        EXPECT_EQ(markers(), c.shown);
    }

    // On the build screen the markers follow the target of the build, for
    // the managing seat's squares of the managed group only.
    m_game.m_sHouses[square] = 2;
    m_game.m_sCurrentPlayer = kSeat;
    // A static, since the hook is a lambda without captures.
    static short s_managed;
    s_managed = square;
    BoardManager::s_pfnManagedSquare = [](EventHandler*) { return s_managed; };
    // With the game state copy at 27, the markers follow the target of the pending build. As in
    // the table above, 2 + 2 houses shows the hotel marker and 2 + 1 shows the house markers.
    m_board->setGameStateCopy(27);
    stage(square, 2);
    EXPECT_EQ(markers(), (States {0, 0, 0, 0, 1})) << "building to the hotel";
    stage(square, 1);
    EXPECT_EQ(markers(), (States {1, 1, 1, 1, 0}));
    // With another seat current, the square is no longer the managing seat's, and every marker
    // hides.
    m_game.m_sCurrentPlayer = 0;
    m_board->buildHouses(square);
    EXPECT_EQ(markers(), (States {0, 0, 0, 0, 0})) << "another seat's square";
}

TEST_F(BoardBuildingsTest, SpeedBoardHotelsChangeLevelThroughAPreview)
{
    load(3, false);
    // On the speed board each slot is a hotel level; one level stands in slot 0.
    const short square = street(1);
    m_board->buildHouses(square);
    EXPECT_EQ(states(square), (States {3, 0, 0, 0, 0}));
    stage(square, 1);
    // A step up previews slot 1 while slot 0 already reads 0; after the commit slot 1 rises and
    // shows the model named hotelbuild_02.
    EXPECT_EQ(states(square), (States {0, 1, 0, 0, 0}));
    ASSERT_EQ(m_game.doBuilding(false), 1);
    EXPECT_EQ(runFrames(square), (std::vector<States> {{0, 4, 0, 0, 0}, {0, 3, 0, 0, 0}}));
    EXPECT_STREQ(row(square)[1].getStaticNode()->getName(), "hotelbuild_02");
}

TEST_F(BoardBuildingsTest, ClearingTheSceneHidesEverySlot)
{
    load(0, false);
    const short square = street(3);
    runFrames(square);
    m_board->clearBuildingsFromScene();
    EXPECT_EQ(states(square), (States {0, 0, 0, 0, 0}));
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(row(square)[k].getRoot()->isEnabled()) << k;
}

TEST_F(BoardBuildingsTest, BothBoardsLoadRowsOnTheStreetsAndTheJailBars)
{
    struct Case {
        int gameType;
        int squares;
        int slots;
        short jail;
    };
    // The classic board has 40 squares, five slots and the jail on square 10; the speed board has
    // 32 squares, four slots and the jail on 8.
    for (const Case& c : {Case {0, 40, 5, 10}, Case {3, 32, 4, 8}}) {
        SCOPED_TRACE(c.gameType);
        load(c.gameType, false);
        EXPECT_EQ(m_board->getMissingNodes(), "");
        for (short s = 0; s < c.squares; ++s) {
            SCOPED_TRACE(s);
            // A square carries a row exactly when its house cost is at least 1, or on the speed
            // board its first-level hotel cost.
            const bool carries = c.gameType == 3
                ? m_game.getSpecificPropertyRushHotelCost(s, 1, true, false) >= 1
                : m_game.getPropertyHouseCost(s) >= 1;
            ASSERT_EQ(row(s) != nullptr, carries);
            for (int k = 0; carries && k < BoardManager::kBuildingsPerRow; ++k) {
                SCOPED_TRACE(k);
                Building& slot = row(s)[k];
                // Rows are kBuildingsPerRow long on both boards; slots past the board's count have
                // no root.
                if (k >= c.slots) {
                    EXPECT_EQ(slot.getRoot(), nullptr);
                    continue;
                }
                // Every speed-board slot is a hotel; on the classic board only slot 4 is.
                const bool hotel = c.gameType == 3 || k == 4;
                EXPECT_EQ(slot.getSquare(), s);
                EXPECT_EQ(slot.getSlotIndex(), k);
                EXPECT_EQ(slot.isHotel(), hotel);
                ASSERT_NE(slot.getStaticNode(), nullptr);
                ASSERT_NE(slot.getAnimatedGroup(), nullptr);
                ASSERT_NE(slot.getSlotNode(), nullptr);
                EXPECT_STREQ(
                    slot.getSlotNode()->getName(), hotel ? "HotelSlotGroup" : "HouseSlotModel");
                EXPECT_FALSE(slot.getRoot()->isEnabled());
                // On the square's colour band.
                const tarnex::TXRectF& band = m_board->getBandRect(s);
                const tarnex::TXVector3 at = slot.getRoot()->getLocalPosition();
                EXPECT_GE(at.x, band.x);
                EXPECT_LE(at.x, band.x + band.width);
                EXPECT_GE(at.z, band.y);
                EXPECT_LE(at.z, band.y + band.height);
                // The marker root stands at the same point as the building.
                EXPECT_EQ(slot.getSlotRoot()->getLocalPosition(), at);
            }
        }
        JailBars* bars = m_board->getJailBars();
        ASSERT_NE(bars, nullptr);
        ASSERT_NE(bars->getBarsNode(), nullptr);
        EXPECT_FALSE(bars->getBarsNode()->isEnabled());
        const tarnex::TXRectF& tile = m_board->getTileRect(c.jail);
        // The bars' holder sits at the centre of the jail tile, at height 0.317.
        EXPECT_EQ(bars->getBarsNode()->getParent()->getLocalPosition(),
            tarnex::TXVector3(tile.x + tile.width / 2, 0.317f, tile.y + tile.height / 2));
    }
}

// The materials drawn through the game's programs exist only with them; the
// jail bars reflect the environment from the first load on.
TEST_F(BoardBuildingsTest, ProgramMaterialsOfBuildingsStampLightMapsAndJailBars)
{
    // True when any pass of the material holds a property whose identify_ObjectOf is 15; a null
    // material gives false.
    const auto programmed = [](const tarnex::TXMaterial* material) {
        for (size_t p = 0; material != nullptr && p < material->getPassCount(); ++p) {
            for (const tarnex::TXMaterialProperty* property :
                material->getPass(p)->getProperties()) {
                if (property->identify_ObjectOf() == 15)
                    return true;
            }
        }
        return false;
    };
    // The texture a material binds on a unit.
    const auto unit = [](const tarnex::TXMaterial* material, unsigned u) -> tarnex::TXTexture* {
        for (const tarnex::TXMaterialProperty* property : material->getPass(0)->getProperties()) {
            if (property->identify_ObjectOf() == 3) {
                const auto* texture = static_cast<const tarnex::TXTextureProperty*>(property);
                if (texture->getUnit() == u)
                    return texture->getTexture();
            }
        }
        return nullptr;
    };
    // The node's last modifier material, or null for a null node or one without modifiers.
    const auto lastModifier = [](const TXGraphObject* node) -> const tarnex::TXMaterial* {
        const size_t n = node != nullptr ? node->getModifierMaterialCount() : 0;
        return n > 0 ? node->getModifierMaterial(n - 1) : nullptr;
    };
    for (bool withPrograms : {false, true}) {
        SCOPED_TRACE(withPrograms);
        // The program table is built before load, so the board loads with it, and it is destroyed
        // at the end of each pass.
        std::unique_ptr<ProgramTable> programs;
        if (withPrograms)
            programs = std::make_unique<ProgramTable>(renderer());
        load(0, false);
        // Cube maps 0 and 2 are the textures checked on the units below.
        tarnex::TXTexture* diffuse = m_board->getCubeMap(0);
        tarnex::TXTexture* specular = m_board->getCubeMap(2);
        ASSERT_NE(diffuse, nullptr);
        ASSERT_NE(specular, nullptr);

        const tarnex::TXMaterial* common = m_board->getCommonBuildingMaterial();
        ASSERT_EQ(common != nullptr, withPrograms);
        TXGraphObject* iron = bars()->getBarsNode()->getFirstChild();
        const tarnex::TXMaterial* jail = lastModifier(iron);
        const tarnex::TXMaterial* stamp = lastModifier(m_board->getStampNode());
        TXGraphObject* table = TXGraphObject::findByName(m_graph.getRoot(), "table");
        ASSERT_NE(table, nullptr);
        // The light map's material comes first, the environment's fix-up after it.
        ASSERT_GE(table->getModifierMaterialCount(), 2u);
        EXPECT_EQ(programmed(table->getModifierMaterial(0)), withPrograms) << "light map";
        // Without programs none of these materials is programmed, and the rest of the pass is
        // skipped.
        if (!withPrograms) {
            EXPECT_FALSE(programmed(jail));
            EXPECT_FALSE(programmed(stamp));
            continue;
        }
        EXPECT_TRUE(programmed(common));
        EXPECT_EQ(unit(common, 0), diffuse);
        EXPECT_EQ(unit(common, 1), specular);
        ASSERT_TRUE(programmed(jail));
        EXPECT_NE(unit(jail, 0), nullptr) << "the set's colour texture";
        // The jail material binds cube map 0 on unit 1 and cube map 2 on unit 2, where the common
        // material uses units 0 and 1.
        EXPECT_EQ(unit(jail, 1), diffuse);
        EXPECT_EQ(unit(jail, 2), specular);
        ASSERT_TRUE(programmed(stamp));
        EXPECT_NE(unit(stamp, 0), nullptr);
        EXPECT_EQ(unit(stamp, 2), specular);
        // The stamp's shaft has its own programmed material, with a unit-0 texture other than the
        // stamp's.
        const tarnex::TXMaterial* shaft
            = lastModifier(TXGraphObject::findByName(m_board->getStampNode(), "stampshaft"));
        ASSERT_TRUE(programmed(shaft));
        EXPECT_NE(unit(shaft, 0), nullptr);
        EXPECT_NE(unit(shaft, 0), unit(stamp, 0));

        // A built house wears the common material over its own.
        const short square = street(1);
        runFrames(square);
        EXPECT_TRUE(hasModifier(row(square)[0].getStaticNode(), common));
    }
}

// The bars as the game flow drives them: dropping in when a token goes to
// jail, left standing by a second drop, lifted and hidden when it leaves.
TEST_F(BoardBuildingsTest, JailBarsStates)
{
    load(0, false);
    JailBars* bars = m_board->getJailBars();
    ASSERT_NE(bars, nullptr);
    // Steps the bars for at most 120 frames until they are idle, and returns the state reached.
    const auto settle = [bars] {
        for (int frame = 0; frame < 120 && bars->getState() != JailBars::kIdle; ++frame)
            bars->update(kFrame);
        return bars->getState();
    };
    const auto height = [bars] { return bars->getBarsNode()->getLocalPosition().y; };
    EXPECT_EQ(settle(), JailBars::kIdle) << "the loading's destroy clip falls back to idle";
    EXPECT_FALSE(bars->isVisible());
    // One more frame poses the hidden bars with the idle clip, giving the rest height.
    bars->update(kFrame); // the idle clip's pose
    const float rest = height();
    EXPECT_LT(rest, 0.0f) << "standing on the board";

    // Building enables the node at once; a frame later the bars hang more than 1 above rest.
    m_board->setJailBarsState(JailBars::kBuild, true);
    EXPECT_TRUE(bars->getBarsNode()->isEnabled());
    bars->update(kFrame);
    EXPECT_GT(height(), rest + 1.0f) << "dropping from above";
    EXPECT_EQ(settle(), JailBars::kIdle);
    EXPECT_NEAR(height(), rest, 1e-3f);
    EXPECT_TRUE(bars->isVisible());

    m_board->setJailBarsState(JailBars::kBuildUnlessVisible, true);
    bars->update(kFrame);
    EXPECT_NEAR(height(), rest, 1e-3f) << "already standing: no second drop";

    m_board->setJailBarsState(JailBars::kDestroy, false);
    EXPECT_EQ(settle(), JailBars::kIdle);
    EXPECT_FALSE(bars->isVisible());
    EXPECT_FALSE(bars->getBarsNode()->isEnabled());
}

} // namespace
} // namespace BoardSceneTest
