// Houses and hotels on the board: which slot of a square shows what (built,
// previewed in the build screen, animating or waiting for its neighbour),
// where it stands, and the per-frame step that hands one slot over to the
// next. The rules of the states are BuildingStates'; this applies them to
// the Building objects of the rows. The changes the game flow asks for are
// recorded (Platform::Os::CallRecord).
#include "board/BoardManager.h"
#include "board/scene/BoardSceneUtil.h"
#include "board/scene/Building.h"
#include "board/scene/BuildingStates.h"
#include "engine/txmath/TXMatrix44.h"
#include "engine/txscene/TXGraphObject.h"
#include "platform/os/CallRecord.h"
#include "rules/Game.h"

#include <algorithm>
#include <span>

using Platform::Os::CallRecord;
using tarnex::TXGraphObject;

// The controller's managed square, asked of the controller; without the hook no square counts as
// managed (-1).
short (*BoardManager::s_pfnManagedSquare)(EventHandler*) = nullptr;

namespace {

constexpr int kStateBuild = 27; // the controller's build screen

// houseLimit comes from the game's hotel level; without a game, BuildingRules' own default stays.
BuildingRules rulesOf(const Game* game, bool rush)
{
    BuildingRules rules;
    rules.rushBoard = rush;
    rules.houseLimit = game != nullptr ? game->getHotelLevel() : rules.houseLimit;
    return rules;
}

// Slots of a row the rules use; a row never holds more than its buildings.
int slotsOf(const BuildingRules& rules)
{
    return std::min(BuildingSlotCount(rules), BoardManager::kBuildingsPerRow);
}

// The states of a row's slots, on the stack: the board steps every slot of
// every square each frame.
struct RowStates {
    BuildingState states[BoardManager::kBuildingsPerRow];
    int count = 0;
    // Copies each slot's state in order, so count ends equal to `slots`.
    RowStates(const Building* row, int slots)
    {
        for (; count < slots; ++count)
            states[count] = BuildingState(row[count].getState());
    }
    std::span<BuildingState> all() { return {states, size_t(count)}; }
};

// Drops the materials the board laid over the building at rest.
void clearMeshMaterials(TXGraphObject* node)
{
    if (node == nullptr)
        return;
    if (node->getNodeType() == TXGraphObject::kMesh)
        node->clearModifierMaterials();
    // Walks the whole subtree, because mesh nodes may sit at any depth under the static node.
    for (TXGraphObject* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling())
        clearMeshMaterials(c);
}

int sideOf(int square, bool rush)
{
    // Sides hold 10 squares on the classic board and 8 on the speed board. Example: square 17 is
    // on side 2 classically and on side 3 on the speed board.
    const int corner = rush ? 8 : 10;
    return square / corner + 1;
}

} // namespace

void BoardManager::setBuildingState(Building* building, BuildingState state)
{
    if (building == nullptr || building->getRoot() == nullptr)
        return;
    TXGraphObject* root = building->getRoot();
    // The root is enabled up front, so only the default case below ends with it hidden.
    BoardScene::enable(root, true);
    clearMeshMaterials(building->getStaticNode());
    // Static states push their preview material (null for built and waiting-to-destroy) first,
    // then the common building material, over the static meshes that were just cleared.
    const auto standStill = [&](tarnex::TXMaterial* preview) {
        building->showStatic();
        BoardScene::pushOverMeshes(building->getStaticNode(), preview);
        BoardScene::pushOverMeshes(building->getStaticNode(), m_pCommonBuildingMaterial);
    };
    switch (state) {
    case kBuildingPreviewAdd:
        standStill(m_pAddPreviewMaterial);
        break;
    case kBuildingPreviewRemove:
        standStill(m_pRemovePreviewMaterial);
        break;
    case kBuildingBuilt:
    case kBuildingWaitDestroy:
        standStill(nullptr);
        break;
    case kBuildingBuilding:
    case kBuildingDestroying:
        // The root may have been hidden since it last moved: its place must
        // be current before the clip's effect starts there.
        root->update(0.0f, TXGraphObject::kAllBits);
        building->playAnimation(
            state == kBuildingBuilding ? Building::kClipBuild : Building::kClipDestroy);
        break;
    default: // empty, waiting to build
        BoardScene::enable(root, false);
        break;
    }
    // The stored state is set last, after the nodes already show it.
    building->setState(state);
}

void BoardManager::setBuildingPosition(Building* building, int square, int slot)
{
    // Bounds are checked against the classic square count on both boards.
    if (building == nullptr || square < 0 || square >= kClassicSquareCount)
        return;
    const bool rush = gameType() == 3;
    const tarnex::TXRectF& tile = m_aTileRects[square];
    const BuildingPlacement at = PlaceBuildingSlot(rulesOf(m_pGame, rush), sideOf(square, rush),
        tile.x, tile.y, tile.width, tile.height, slot, building->isHotel());
    tarnex::TXMatrix44 turn;
    turn.setRotateY(at.yaw);
    // The root and the slot root take the same place and yaw.
    for (TXGraphObject* node : {building->getRoot(), building->getSlotRoot()}) {
        if (node == nullptr)
            continue;
        node->setLocalPosition(at.x, at.y, at.z);
        node->setLocalRotation(turn);
    }
}

void BoardManager::buildDemoBuildings(short square)
{
    Building* row
        = square >= 0 && square < kClassicSquareCount ? m_apBuildingRows[square] : nullptr;
    if (row == nullptr || m_pGame == nullptr)
        return;
    const BuildingRules rules = rulesOf(m_pGame, gameType() == 3);
    const int houses = m_pGame->getPropertyHouses(square);
    const int target = m_pGame->getHousesBeingBuiltTo(square);
    const short managed
        = s_pfnManagedSquare != nullptr ? s_pfnManagedSquare(m_pController) : short(-1);
    // Slot markers show only in the build screen, on a square the current player owns that shares
    // a colour group with the managed square.
    const bool managing = m_iGameStateCopy == kStateBuild
        && m_pGame->getPropertyOwner(square) == m_pGame->getCurrentPlayerID() && managed >= 0
        && m_pGame->getPropertyGroupID(managed) == m_pGame->getPropertyGroupID(square);
    for (int k = 0; k < slotsOf(rules); ++k) {
        Building& slot = row[k];
        // Slots at kBuildingBuilding or above are left alone, so this rebuild never cuts short
        // their clips or hand-overs.
        if (slot.getState() < kBuildingBuilding)
            setBuildingState(&slot, PlannedSlotState(rules, houses, target, k));
        slot.showSlot(managing && PlannedSlotMarker(rules, target, k));
    }
}

void BoardManager::buildHouses(short square)
{
    CallRecord::Add("BoardManager::buildHouses", {square});
    buildDemoBuildings(square);
}

void BoardManager::buildHouses()
{
    CallRecord::Add("BoardManager::buildHouses");
    for (short s = 0; s < m_iSquareCount; ++s)
        buildDemoBuildings(s);
}

void BoardManager::processBuildingChanges(short square)
{
    CallRecord::Add("BoardManager::processBuildingChanges", {square});
    Building* row
        = square >= 0 && square < kClassicSquareCount ? m_apBuildingRows[square] : nullptr;
    if (row == nullptr)
        return;
    const BuildingRules rules = rulesOf(m_pGame, gameType() == 3);
    // Comparing the snapshot before and after the commit lets only the slots that changed be set
    // again; unchanged slots keep their running clips.
    const RowStates before(row, slotsOf(rules));
    RowStates after = before;
    CommitBuildingPreviews(rules, after.all());
    for (int k = 0; k < after.count; ++k) {
        if (after.states[k] != before.states[k])
            setBuildingState(&row[k], after.states[k]);
    }
}

void BoardManager::processBuilding(Building& building, float dt)
{
    const short square = building.getSquare();
    Building* row
        = square >= 0 && square < kClassicSquareCount ? m_apBuildingRows[square] : nullptr;
    if (row == nullptr || m_pGame == nullptr)
        return;
    const uint8_t state = building.getState();
    // While a build or destroy clip still plays, the slot only advances it; the hand-over waits
    // until the clip has finished.
    if ((state == kBuildingBuilding || state == kBuildingDestroying) && building.isAnimating()) {
        building.update(dt);
        return;
    }
    const BuildingRules rules = rulesOf(m_pGame, gameType() == 3);
    RowStates states(row, slotsOf(rules));
    // The rules step decides from the row's states, this slot, whether it still animates, and the
    // square's current and in-progress house counts; each change returned is applied to its slot.
    const BuildingChanges changes
        = StepBuildingSlot(rules, states.all(), building.getSlotIndex(), building.isAnimating(),
            m_pGame->getPropertyHouses(square), m_pGame->getHousesBeingBuilt(square));
    for (const BuildingChange& change : changes)
        setBuildingState(&row[change.slot], change.state);
}

void BoardManager::showSlotLayer(int group, bool visible)
{
    CallRecord::Add("BoardManager::showSlotLayer", {group, visible});
    if (m_pGame == nullptr)
        return;
    const BuildingRules rules = rulesOf(m_pGame, gameType() == 3);
    for (short square : m_pGame->getGroupMembers(short(group))) {
        Building* row
            = square >= 0 && square < kClassicSquareCount ? m_apBuildingRows[square] : nullptr;
        if (row == nullptr)
            continue;
        const int houses = m_pGame->getPropertyHouses(square);
        // A slot's marker depends on the square's house count, on whether the slot is the hotel
        // slot, and on `visible`.
        for (int k = 0; k < slotsOf(rules); ++k)
            row[k].showSlot(SlotLayerMarker(rules, houses, IsHotelSlot(rules, k), visible));
    }
}

void BoardManager::backUpBuildings(int group, bool flag)
{
    CallRecord::Add("BoardManager::backUpBuildings", {group, flag});
    if (m_pGame == nullptr)
        return;
    for (short square : m_pGame->getGroupMembers(short(group))) {
        if (square >= 0 && square < kClassicSquareCount)
            m_aBuildingBackup[square] = uint8_t(m_pGame->getPropertyHouses(square));
    }
}

void BoardManager::restoreBuildingsFromBackUp(int group)
{
    CallRecord::Add("BoardManager::restoreBuildingsFromBackUp", {group});
    if (m_pGame == nullptr)
        return;
    // Every member's row is laid out again from the game's current counts through
    // buildDemoBuildings.
    for (short square : m_pGame->getGroupMembers(short(group)))
        buildDemoBuildings(square);
}

int BoardManager::housesBeingBuilt(int group)
{
    if (m_pGame == nullptr)
        return 0;
    // Answers 1 as soon as any member of the group has houses being built, and 0 when none has or
    // there is no game.
    for (short square : m_pGame->getGroupMembers(short(group))) {
        if (m_pGame->getHousesBeingBuilt(square) != 0)
            return 1;
    }
    return 0;
}

void BoardManager::clearBuildingsFromScene()
{
    CallRecord::Add("BoardManager::clearBuildingsFromScene");
    for (Building* row : m_apBuildingRows) {
        // Squares without a row are skipped.
        for (int k = 0; row != nullptr && k < kBuildingsPerRow; ++k)
            setBuildingState(&row[k], kBuildingEmpty);
    }
}

void BoardManager::createBuildingRows()
{
    // Old rows are deleted first, so rebuilding on every load leaves no rows behind; without a
    // game every row stays null.
    destroyBuildingNodes();
    if (m_pGame == nullptr)
        return;
    const bool rush = gameType() == 3;
    for (short s = 0; s < m_iSquareCount; ++s) {
        const int price = rush ? m_pGame->getSpecificPropertyRushHotelCost(s, 1, true, false)
                               : m_pGame->getPropertyHouseCost(s);
        // Only squares with a building price of at least 1 get a row; all others stay null, and
        // every method here skips a null row.
        if (price >= 1)
            m_apBuildingRows[s] = new Building[kBuildingsPerRow];
    }
}

void BoardManager::destroyBuildingNodes()
{
    for (Building*& row : m_apBuildingRows) {
        delete[] row;
        // Nulled after deleting, so later calls see that the square has no row.
        row = nullptr;
    }
}
