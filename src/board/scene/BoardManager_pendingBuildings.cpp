// Building placement and jail bars as the game flow sees them until the board's scene does them:
// every call is recorded and animations are over at once.
#include "board/BoardManager.h"
#include "board/scene/Building.h"
#include "platform/os/CallRecord.h"
#include "rules/Game.h"
#include "rules/GameDimensions.h"

using Platform::Os::CallRecord;

// The call is recorded with its square. No building is placed in the scene.
void BoardManager::buildHouses(short square)
{
    CallRecord::Add("BoardManager::buildHouses", {square});
}

void BoardManager::buildHouses()
{
    CallRecord::Add("BoardManager::buildHouses");
}

void BoardManager::processBuildingChanges(short square)
{
    CallRecord::Add("BoardManager::processBuildingChanges", {square});
}

// Both arguments are recorded. Nothing is saved, so restoreBuildingsFromBackUp has nothing to
// bring back.
void BoardManager::backUpBuildings(int group, bool flag)
{
    CallRecord::Add("BoardManager::backUpBuildings", {group, flag});
}

void BoardManager::restoreBuildingsFromBackUp(int group)
{
    CallRecord::Add("BoardManager::restoreBuildingsFromBackUp", {group});
}

// Returns 1 as soon as any square in the group has houses being built, else 0. This is a flag, not
// a count. Squares whose data is null are skipped.
int BoardManager::housesBeingBuilt(int group)
{
    if (m_pGame == nullptr)
        return 0;
    for (short sq = 0; sq < kSquares; ++sq) {
        const PropertyData* data = m_pGame->square(sq);
        if (data != nullptr && data->groupId == group && m_pGame->getHousesBeingBuilt(sq) != 0)
            return 1;
    }
    return 0;
}

void BoardManager::showSlotLayer(int group, bool visible)
{
    CallRecord::Add("BoardManager::showSlotLayer", {group, visible});
}

// Only records the request. No jail bars are shown or hidden.
void BoardManager::setJailBarsState(int state, bool show)
{
    CallRecord::Add("BoardManager::setJailBarsState", {state, show});
}

void BoardManager::clearBuildingsFromScene()
{
    CallRecord::Add("BoardManager::clearBuildingsFromScene");
}

void BoardManager::buildDemoBuildings(short square)
{
    CallRecord::Add("BoardManager::buildDemoBuildings", {square});
}

// Does nothing with the building or the time step, so no building animation ever advances.
void BoardManager::processBuilding(Building&, float) { }
