// Loading the sample bundle's boards step by step.
#include "BoardSceneFixture.h"

#include "board/scene/BoardSceneUtil.h"
#include "board/scene/Die.h"
#include "board/scene/ManageCamera.h"
#include "boardart/VantrySVGRender.h"
#include "engine/txcamera/TXAnimatedCamera.h"
#include "engine/txmaterial/TXMaterial.h"
#include "engine/txmaterial/TXMaterialProperty.h"
#include "engine/txscene/TXGraphObject.h"
#include "platform/os/CallRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BoardSceneTest {
namespace {

using Platform::Os::CallRecord;

// Adds nothing to the scene fixture.
class BoardLoadingTest : public BoardSceneFixture { };

// Each board loads in six steps with no missing nodes. Board 0 has 40 squares and type 3 has 32,
// each with every per-square node, the card, stamp, light, spec and camera nodes, and four tokens.
TEST_F(BoardLoadingTest, BothBoardsLoadInSixStepsWithEveryRequiredNode)
{
    ASSERT_TRUE(m_packLoaded);
    struct Case {
        int gameType;
        const char* boardNode;
        int squares;
    };
    for (const Case& c : {Case {0, "board", 40}, Case {3, "board_rush", 32}}) {
        SCOPED_TRACE(c.gameType);
        EXPECT_EQ(load(c.gameType, false), 6);
        EXPECT_EQ(m_board->getMissingNodes(), "");
        EXPECT_TRUE(m_board->isBoardActive());
        ASSERT_NE(m_board->getBoardNode(), nullptr);
        EXPECT_STREQ(m_board->getBoardNode()->getName(), c.boardNode);
        EXPECT_EQ(m_board->GetBoardSquareCount(), c.squares);
        for (int s = 0; s < c.squares; ++s) {
            EXPECT_NE(m_board->getOwnerMarkerNode(s), nullptr) << s;
            EXPECT_NE(m_board->getHighlightNode(s), nullptr) << s;
            EXPECT_NE(m_board->getMortgageMarkerNode(s), nullptr) << s;
            EXPECT_NE(m_board->getProbabilityNode(s), nullptr) << s;
        }
        // Deed cards are indexed by square, and square 2 has none. Indices equal to the square
        // count and the one after it are the two jail cards.
        EXPECT_NE(m_board->getCardNode(1), nullptr);
        EXPECT_EQ(m_board->getCardNode(2), nullptr); // no deed on square 2
        EXPECT_NE(m_board->getCardNode(c.squares), nullptr);
        EXPECT_NE(m_board->getCardNode(c.squares + 1), nullptr);
        EXPECT_NE(m_board->getStampNode(), nullptr);
        EXPECT_NE(m_board->getLightGroupNode(), nullptr);
        ASSERT_NE(m_board->getBoardSpecNode(), nullptr);
        // The spec node starts disabled until setBoardSpecVisible turns it on.
        EXPECT_FALSE(m_board->getBoardSpecNode()->isEnabled());
        m_board->setBoardSpecVisible(true);
        EXPECT_TRUE(m_board->getBoardSpecNode()->isEnabled());
        EXPECT_NE(m_board->getIntroCamera(), nullptr);
        EXPECT_NE(m_board->getResumeCamera(), nullptr);
        EXPECT_NE(m_board->getGoToJailCamera(), nullptr);
        EXPECT_NE(m_board->getManageCamera(true), nullptr);
        EXPECT_NE(m_board->getManageCamera(false), nullptr);
        for (short seat = 0; seat < 4; ++seat)
            EXPECT_NE(m_board->getToken(seat), nullptr);
    }
}

// Before startGame, updateLoading does nothing: the phase stays -1 and no elements root exists.
// After loading, another call keeps the phase ready and the same root, so nothing is rebuilt.
TEST_F(BoardLoadingTest, UpdateLoadingWaitsForStartGameAndStopsWhenReady)
{
    m_board->updateLoading(0.0f);
    EXPECT_EQ(m_board->getLoadingPhase(), -1);
    EXPECT_EQ(m_board->getBoardElementsRoot(), nullptr);
    load(0, false);
    tarnex::TXGraphObject* root = m_board->getBoardElementsRoot();
    m_board->updateLoading(0.0f);
    EXPECT_EQ(m_board->getLoadingPhase(), BoardManager::kLoadingReady);
    EXPECT_EQ(m_board->getBoardElementsRoot(), root);
}

TEST_F(BoardLoadingTest, CameraSlotsOfTheOverheadAndTableTopModes)
{
    struct Case {
        bool tableTop;
        int types[BoardManager::kBoardCameraCount]; // -1: no controller
    };
    // Expected controller types for each camera slot, with -1 for an empty slot. Only table-top
    // mode fills the last slot, and it also changes slot 0's type.
    const Case cases[] = {{false, {4, 5, 2, 3, 6, 7, -1}}, {true, {1, 5, 2, 3, 6, 7, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tableTop);
        load(0, c.tableTop);
        EXPECT_EQ(m_board->getMissingNodes(), "");
        for (int slot = 0; slot < BoardManager::kBoardCameraCount; ++slot) {
            tarnex::TXCameraController* camera = m_board->getBoardCamera(slot);
            EXPECT_EQ(camera != nullptr ? camera->getType() : -1, c.types[slot]) << slot;
        }
        // The two half-board views lie 8 units to either side in z.
        const float z2 = m_board->getBoardCamera(2)->getCamera()->getLocalPosition().z;
        const float z3 = m_board->getBoardCamera(3)->getCamera()->getLocalPosition().z;
        // The two half-board views sit 8 units either side, so their z values differ by 8 + 8 =
        // 16.
        EXPECT_NEAR(z3 - z2, 16.0f, 1e-3f);
        const uint32_t fixed = tarnex::TXCamera::kFixedOrientation;
        // The intro camera has the fixed-orientation flag exactly in table-top mode.
        EXPECT_EQ(
            (m_board->getIntroCamera()->getCamera()->getCameraFlags() & fixed) != 0, c.tableTop);
    }
}

TEST_F(BoardLoadingTest, AMissingSetOrNodeIsReportedByName)
{
    // A set that does not exist still loads through to the report, which names each listed set and
    // node. Unloading then removes the elements root.
    m_board->loadBoard("NoSuchBoard");
    const std::string missing = m_board->getMissingNodes();
    for (const char* name :
        {"ElementsModel", "board", "lightgroup", "stamphead", "DiceModel", "CameraTabletop"})
        EXPECT_NE(missing.find(name), std::string::npos) << name;
    m_board->unloadBoard();
    EXPECT_EQ(m_board->getBoardElementsRoot(), nullptr);
}

// What a board loads goes with its unload, and the dice keep none of its
// nodes: only the table's environment, which the scene keeps for the next
// board, stays cached, however many boards came and went.
TEST_F(BoardLoadingTest, UnloadingLeavesOnlyTheEnvironmentCached)
{
    // The engine's resource cache, whose size is compared before and after each unload.
    const tarnex::TXResourceManager& cache = *tarnex::TXResourceManager::getInstance();
    size_t kept = 0;
    // Board 0 loads twice, and later types follow, so any leftovers from a load would show as
    // growth.
    for (int gameType : {0, 3, 0, 4}) {
        SCOPED_TRACE(gameType);
        load(gameType, false);
        const size_t loaded = cache.size();
        const DiceManager& dice = m_board->getDiceManager();
        // Loaded dice have a model. After the unload, all three lose both model and shadow.
        ASSERT_NE(dice.getDie(0)->getModel(), nullptr);
        m_board->unloadBoard();
        EXPECT_EQ(m_board->getBoardElementsRoot(), nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(dice.getDie(i)->getModel(), nullptr) << "die " << i;
            EXPECT_EQ(dice.getDie(i)->getShadow(), nullptr) << "die " << i;
        }
        // The unload leaves less than a quarter of what the load had cached.
        EXPECT_LT(cache.size(), loaded / 4);
        // The first size after an unload is the reference, and every later unload must return to
        // exactly that size.
        if (kept == 0)
            kept = cache.size();
        EXPECT_EQ(cache.size(), kept) << "nothing piles up from load to load";
    }
}

TEST_F(BoardLoadingTest, BoardArtValuesAndTheBoardTextureSize)
{
    // Both records are cleared first, so only entries from this load are counted.
    VantrySVGRender::clearTextMap();
    CallRecord::Clear();
    load(0, false);
    const auto& text = VantrySVGRender::getTextMap();
    // A missing key reads as "(none)", so absence can be tested and shows readably in failure
    // messages.
    const auto at = [&text](const char* key) {
        const auto it = text.find(key);
        return it != text.end() ? it->second : std::string("(none)");
    };
    EXPECT_EQ(at("rent.1.0"), std::to_string(m_game.getPropertyRentData(1, 0, false)));
    EXPECT_EQ(at("rent.1.1"), std::to_string(m_game.getPropertyRentData(1, 0, true)));
    EXPECT_EQ(at("cs.1.0"), std::to_string(m_game.getPropertyRentData(1, 0, true)));
    EXPECT_EQ(at("cost.39"), std::to_string(m_game.getPropertyCost(39)));
    EXPECT_EQ(at("mortgage.3"), std::to_string(m_game.getPropertyMortgageValue(3)));
    EXPECT_EQ(at("rush.hotel.6.4"),
        std::to_string(m_game.getSpecificPropertyRushHotelCost(6, 4, true, false)));
    // A key exists at index getRentCount but not one past it, so the rent entries for square 1
    // stop there.
    const std::string top = "rent.1." + std::to_string(m_game.getRentCount());
    EXPECT_NE(at(top.c_str()), "(none)");
    const std::string beyond = "rent.1." + std::to_string(m_game.getRentCount() + 1);
    EXPECT_EQ(at(beyond.c_str()), "(none)");
    // 640 x 1493 / 720 = 1327 (truncated); the texture rounds up to 2048.
    EXPECT_EQ(CallRecord::Count("VantrySVGRender::generateTexture(1327, 1327)"), 1);
    ASSERT_NE(m_board->getBoardTexture(), nullptr);
    EXPECT_EQ(m_board->getBoardTexture()->getWidth(), 2048);
}

// Each board prints its art through its own material, its base texture
// loaded under it, and the environment-map material the game's programs put
// over the light group (which samples no texture of the board) stays off it.
TEST_F(BoardLoadingTest, EachBoardShowsItsArtThroughItsOwnMaterial)
{
    ProgramTable programs(renderer());
    for (int gameType : {0, 3}) {
        SCOPED_TRACE(gameType);
        load(gameType, false);
        const tarnex::TXMaterial* common = m_board->getCommonBuildingMaterial();
        ASSERT_NE(common, nullptr);
        const tarnex::TXGraphObject* board = m_board->getBoardNode();
        ASSERT_NE(board, nullptr);
        // None of the board node's pushed materials may be the shared building material.
        for (size_t i = 0; i < board->getModifierMaterialCount(); ++i)
            EXPECT_NE(board->getModifierMaterial(i), common);
        const tarnex::TXMaterial* own = board->getOwnMaterial();
        ASSERT_TRUE(own != nullptr && own->getPassCount() > 0);
        std::vector<const tarnex::TXTexture*> unit0;
        for (const tarnex::TXMaterialProperty* property : own->getPass(0)->getProperties()) {
            // Property type 3 is the one this loop casts to TXTextureProperty, and the static_cast
            // relies on it.
            EXPECT_NE(property->identify_ObjectOf(), 6) << "unit 0 turned off: no base texture";
            if (property->identify_ObjectOf() != 3)
                continue;
            const auto* texture = static_cast<const tarnex::TXTextureProperty*>(property);
            if (texture->getUnit() == 0)
                unit0.push_back(texture->getTexture());
        }
        // In pass order, unit 0 gets two textures: a non-null base texture, then the board's art
        // texture.
        ASSERT_EQ(unit0.size(), 2u) << "the base texture, then the art";
        EXPECT_NE(unit0[0], nullptr);
        EXPECT_EQ(unit0[1], m_board->getBoardTexture());
        // The other board of the shared model would cover this one.
        const tarnex::TXGraphObject* other = BoardScene::find(
            m_board->getBoardElementsRoot(), gameType == 3 ? "board" : "board_rush");
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(other->isEnabled());
        EXPECT_TRUE(board->isEnabled());
    }
}

// The textures on units 0 to 3 of the material pushed over the first mesh at
// or below `node` that carries a texture (the fade material carries none).
std::vector<const tarnex::TXTexture*> unitsOverMesh(const tarnex::TXGraphObject* node)
{
    // Four slots start null. A later material that sets the same unit overwrites the earlier one.
    std::vector<const tarnex::TXTexture*> units(4, nullptr);
    // Descends only along first children. If no node with materials is found, all four slots stay
    // null.
    while (node != nullptr && node->getModifierMaterialCount() == 0)
        node = node->getFirstChild();
    for (size_t i = 0; node != nullptr && i < node->getModifierMaterialCount(); ++i) {
        for (const tarnex::TXMaterialProperty* property :
            node->getModifierMaterial(i)->getPass(0)->getProperties()) {
            // dynamic_cast skips properties that are not textures.
            const auto* texture = dynamic_cast<const tarnex::TXTextureProperty*>(property);
            if (texture != nullptr && texture->getUnit() < 4)
                units[texture->getUnit()] = texture->getTexture();
        }
    }
    return units;
}

// The dice skins and normal maps load by the names the bundle gives them;
// the plain dice reflect the first pair of cube maps, the speed die the
// second, in its own skin.
TEST_F(BoardLoadingTest, TheDiceWearTheirSkinsNormalMapsAndTheEnvironment)
{
    ProgramTable programs(renderer());
    // Game type 4 brings the speed die, die03, into the scene.
    load(4, false);
    tarnex::TXGraphObject* root = m_graph.getRoot();
    const auto plain = unitsOverMesh(BoardScene::find(root, "die01"));
    const auto speed = unitsOverMesh(BoardScene::find(root, "die03"));
    ASSERT_NE(m_board->getDiceTextureProperty(), nullptr);
    EXPECT_EQ(plain[0], m_board->getDiceTextureProperty()->getTexture());
    // The second plain die matches the first on all four units.
    EXPECT_EQ(unitsOverMesh(BoardScene::find(root, "die02")), plain);
    for (const auto& units : {plain, speed}) {
        for (const tarnex::TXTexture* texture : units)
            EXPECT_NE(texture, nullptr);
    }
    EXPECT_NE(speed[0], plain[0]) << "the speed die has a skin of its own";
    EXPECT_NE(speed[1], plain[1]);
    // Units 2 and 3 hold cube maps 0 and 2 on the plain dice, and 1 and 3 on the speed die.
    EXPECT_EQ(plain[2], m_board->getCubeMap(0));
    EXPECT_EQ(plain[3], m_board->getCubeMap(2));
    EXPECT_EQ(speed[2], m_board->getCubeMap(1));
    EXPECT_EQ(speed[3], m_board->getCubeMap(3));
}

// The environment's meshes (the galley's table, floor and walls) draw both
// faces and keep fragments from an alpha of a quarter up.
TEST_F(BoardLoadingTest, EnvironmentMeshesDiscardOnlyBelowAQuarterAlpha)
{
    load(0, false);
    for (const char* name : {"table", "floor", "walls"}) {
        SCOPED_TRACE(name);
        const tarnex::TXGraphObject* mesh = BoardScene::find(m_graph.getRoot(), name);
        ASSERT_NE(mesh, nullptr);
        // Keeps the last alpha-test property found across the mesh's materials.
        tarnex::TXMaterialProperty* test = nullptr;
        for (size_t i = 0; i < mesh->getModifierMaterialCount(); ++i) {
            for (auto* p : mesh->getModifierMaterial(i)->getPass(0)->getProperties()) {
                if (dynamic_cast<tarnex::TXAlphaTestProperty*>(p) != nullptr)
                    test = p;
            }
        }
        ASSERT_NE(test, nullptr);
        // As the property leaves the renderer: fragments pass from 0.25 up.
        test->begin();
        EXPECT_EQ(renderer().getAlphaFunc(), tarnex::TXRendererDefs::kGreaterEqual);
        EXPECT_FLOAT_EQ(renderer().getAlphaRef(), 0.25f);
        test->end();
    }
}

} // namespace
} // namespace BoardSceneTest
