// Squares under screen points (a ray through the scene's camera meets the
// board plane y = 0), squares nearest a board point, and squares projected
// onto the screen.
#include "board/BoardManager.h"
#include "board/scene/Building.h"
#include "engine/txcamera/TXCamera.h"
#include "engine/txcamera/TXCameraController.h"
#include "engine/txscene/TXSceneGraph.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "services/AdManager.h"

#include <algorithm>
#include <cmath>

using tarnex::TXVector3;

namespace {

constexpr float kPickMargin = 0.2f;
constexpr float kFarthest = 1000.0f;
constexpr float kHalfExtent = 5.36125f;
constexpr float kHalfExtentRush = 5.37995f;

// Squares that can be neither owned nor built on.
constexpr int kUnownableClassic[] = {0, 2, 4, 7, 10, 12, 17, 20, 22, 28, 30, 33, 36, 38};
constexpr int kUnownableRush[] = {0, 2, 6, 8, 10, 14, 16, 18, 22, 24, 26, 30};

template <size_t N> bool listed(const int (&list)[N], int square)
{
    return std::find(std::begin(list), std::end(list), square) != std::end(list);
}

// Where a ray through a screen point meets the board plane; false when it
// runs parallel to the plane or away from it.
bool boardPoint(tarnex::TXCamera* camera, float x, float y, float& px, float& pz)
{
    if (camera == nullptr)
        return false;
    const auto* ads = Qorv::VantryDavivov::AdManager::Get();
    TXVector3 start;
    TXVector3 direction;
    camera->getRayFromScreenPoint(
        x, y, start, direction, ads != nullptr ? ads->GetBannerHeight() : 0);
    if (direction.y == 0.0f)
        return false;
    const float t = -start.y / direction.y;
    if (!(t >= 0.0f) || !std::isfinite(t))
        return false;
    px = start.x + t * direction.x;
    pz = start.z + t * direction.z;
    return true;
}

} // namespace

tarnex::TXCamera* BoardManager::sceneCamera() const
{
    const tarnex::TXCameraController* controller
        = m_pSceneGraph != nullptr ? m_pSceneGraph->getCameraController() : nullptr;
    return controller != nullptr ? controller->getCamera() : nullptr;
}

TXVector3 BoardManager::tileCentre(int square) const
{
    if (square < 0 || square >= kClassicSquareCount)
        return {};
    const tarnex::TXRectF& r = m_aTileRects[square];
    return {r.x + r.width / 2, 0.0f, r.y + r.height / 2};
}

int BoardManager::getPropertyAt(float x, float y, bool alternate)
{
    float px = 0.0f;
    float pz = 0.0f;
    if (!boardPoint(sceneCamera(), x, y, px, pz))
        return -1;
    for (int s = 0; s < m_iSquareCount; ++s) {
        const tarnex::TXRectF& r = alternate ? m_aBandRects[s] : m_aTileRects[s];
        // Corners have no colour band: their empty rectangle lies at the
        // board's centre and must not catch points there.
        if (r.width <= 0.0f || r.height <= 0.0f)
            continue;
        if (r.containsWithin(px, pz, kPickMargin))
            return s;
    }
    return -1;
}

int BoardManager::getNearestProperty(float x, float y, bool ownableOnly, float radius)
{
    float px = 0.0f;
    float pz = 0.0f;
    if (!boardPoint(sceneCamera(), x, y, px, pz))
        return -1;
    return getNearestTile(px, pz, ownableOnly, radius);
}

int BoardManager::getNearestTile(float x, float z, bool ownableOnly, float radius) const
{
    int nearest = -1;
    float best = std::min(kFarthest, radius);
    for (int s = 0; s < m_iSquareCount; ++s) {
        if (ownableOnly
            && (m_bRushBoard ? listed(kUnownableRush, s) : listed(kUnownableClassic, s)))
            continue;
        const TXVector3 c = tileCentre(s);
        const float distance = std::hypot(c.x - x, c.z - z);
        if (distance < best) {
            best = distance;
            nearest = s;
        }
    }
    return nearest;
}

bool BoardManager::getVectorInScreenCoordinate(const TXVector3& p, float& sx, float& sy) const
{
    sx = sy = 0.0f;
    const tarnex::TXCamera* camera = sceneCamera();
    if (camera == nullptr)
        return false;
    tarnex::TXVector4 clip;
    clip.multiplyPoint(camera->getProjectionMatrix() * camera->getViewMatrix(), p);
    if (!(clip.w > 0.0f))
        return false;
    sx = (clip.x / clip.w + 1.0f) * float(tarnex::TXDeviceInfo::s_screenWidth) * 0.5f;
    sy = (-clip.y / clip.w + 1.0f) * float(tarnex::TXDeviceInfo::s_screenHeight) * 0.5f;
    return true;
}

bool BoardManager::getPropertyScreenCoordinate(short square, float& sx, float& sy) const
{
    if (square < 0 || square >= m_iSquareCount) {
        sx = sy = 0.0f;
        return false;
    }
    return getVectorInScreenCoordinate(tileCentre(square), sx, sy);
}

float BoardManager::getPropertyHalfDimentionInScreenCoordinate(int square, bool vertical) const
{
    if (square < 0 || square >= m_iSquareCount)
        return 0.0f;
    // The outer end of a side: side 1 towards +z, 2 towards -x, 3 towards
    // -z, 4 towards +x.
    static const TXVector3 kOutward[4] = {{0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}};
    const int side = square / (m_bRushBoard ? 8 : 10);
    const TXVector3 centre = tileCentre(square);
    const TXVector3 end = centre + kOutward[side] * (m_bRushBoard ? kHalfExtentRush : kHalfExtent);
    float cx = 0.0f;
    float cy = 0.0f;
    float ex = 0.0f;
    float ey = 0.0f;
    if (!getVectorInScreenCoordinate(centre, cx, cy) || !getVectorInScreenCoordinate(end, ex, ey))
        return 0.0f;
    return vertical ? std::fabs(ey - cy) : std::fabs(ex - cx);
}

void BoardManager::getSquareNodePosition(short square, int node, float out[3]) const
{
    out[0] = out[1] = out[2] = 0.0f;
    if (square < 0 || square >= m_iSquareCount || (node != 0 && node != 1))
        return;
    // The first building slot where the square has a row, else the middle of
    // its colour band where the slots stand (a corner's tile); the property is
    // its highlight node, else its tile's centre.
    const tarnex::TXGraphObject* found = nullptr;
    TXVector3 p;
    if (node == 0) {
        found = m_apBuildingRows[square] != nullptr ? m_apBuildingRows[square][0].getSlotNode()
                                                    : nullptr;
        const tarnex::TXRectF& band = m_aBandRects[square];
        p = band.width > 0.0f ? TXVector3 {band.x + band.width / 2, 0.0f, band.y + band.height / 2}
                              : tileCentre(square);
    } else {
        found = m_apHighlightNodes[square];
        p = tileCentre(square);
    }
    if (found != nullptr)
        p = found->getWorldPosition();
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}
