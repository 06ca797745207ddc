// The board camera controllers and camera flights made by loading.
#include "board/BoardManager.h"
#include "board/scene/BoardSceneUtil.h"
#include "board/scene/CinematicCamera.h"
#include "board/scene/ManageCamera.h"
#include "board/scene/TokenFollowCamera.h"
#include "engine/txcamera/TXAnimatedCamera.h"
#include "engine/txmodel/TX3DFile.h"
#include "engine/txscene/TXG3DUtil.h"
#include "rules/Game.h"
#include "shell/catalogue/ResourceManager.h"

#include <cmath>
#include <cstdio>
#include <numbers>

using tarnex::TXAnimatedCamera;
using tarnex::TXCamera;
using tarnex::TXCameraController;
using tarnex::TXGraphObject;
using tarnex::TXVector3;

namespace {

// Sets a model's camera node up to look at the ground: its target lies
// along its view direction as far from it as the camera stands above the
// board plane (y = 0). Null when there is no camera of that name.
TXCamera* addCameraFromRoot(TXGraphObject* root, const char* name)
{
    // Only a node of camera type is accepted.
    TXGraphObject* node = BoardScene::find(root, name);
    if (node == nullptr || node->getNodeType() != TXGraphObject::kCamera)
        return nullptr;
    auto* camera = static_cast<TXCamera*>(node);
    // Updated first so that the local position and direction read below are current.
    node->update(0.0f, TXGraphObject::kAllBits);
    const TXVector3 p = node->getLocalPosition();
    const TXVector3 f = node->getLocalDirection().normalized();
    // Example: a camera at (0, 50, 0) looking straight down gets the target (0, 0, 0).
    TXVector3 target = p + f * std::fabs(p.y);
    for (float* c : {&target.x, &target.y, &target.z}) {
        // Components smaller than 0.0001 in size are snapped to exactly 0.
        if (std::fabs(*c) < 0.0001f)
            *c = 0.0f;
    }
    camera->setUp({0, 1, 0});
    camera->setTarget(target);
    camera->setCameraFlags(camera->getCameraFlags() | TXCamera::kLookAt);
    camera->setDirtyFlags(TXGraphObject::kDirtyTransform, TXGraphObject::kDownward);
    camera->update(0.0f, TXGraphObject::kAllBits);
    return camera;
}

TXCamera* copyOf(TXCamera* camera)
{
    // The clone goes into a camera allocated with new; target, flags and projection are then
    // copied over explicitly.
    auto* copy = new TXCamera;
    camera->clone(*copy);
    copy->setTarget(camera->getTarget());
    copy->setCameraFlags(camera->getCameraFlags());
    copy->setProjectionParams(camera->getHalfFov(), camera->getNear(), camera->getFar());
    return copy;
}

// Moves a slot's camera by dy in height and dz along z. The target follows only the z move, so a
// height change alters the viewing angle. Null slots or cameras are skipped.
void shift(TXCameraController* slot, float dy, float dz, bool lookAt)
{
    if (slot == nullptr || slot->getCamera() == nullptr)
        return;
    TXCamera* c = slot->getCamera();
    c->setLocalPosition(c->getLocalPosition() + TXVector3 {0, dy, dz});
    if (dz != 0.0f)
        c->setTarget(c->getTarget() + TXVector3 {0, 0, dz});
    if (lookAt)
        c->setCameraFlags(c->getCameraFlags() | TXCamera::kLookAt);
}

// Landscape with a fixed orientation in table-top mode, else free.
void tableTopSetUp(TXCameraController* controller, bool tableTop)
{
    // The flag set here decides the reset below. Only fixed cameras get roll 0 and an identity
    // orientation, and they are also the only ones setCameraRoll will turn later.
    if (controller == nullptr || controller->getCamera() == nullptr)
        return;
    TXCamera* c = controller->getCamera();
    if (tableTop) {
        c->setScreenOrientation(1);
        c->setParamsForOrientation();
        c->setCameraFlags(c->getCameraFlags() | TXCamera::kFixedOrientation);
    } else {
        c->setScreenOrientation(0);
        c->setCameraFlags(c->getCameraFlags() & ~uint32_t(TXCamera::kFixedOrientation));
    }
    if (c->getCameraFlags() & TXCamera::kFixedOrientation) {
        c->setRoll(0.0f);
        c->setOrientationMatrix(tarnex::TXMatrix44::identity());
        c->setDirtyFlags(TXGraphObject::kDirtyTransform, TXGraphObject::kDownward);
    }
}

} // namespace

void BoardManager::makeBoardCameras(TXGraphObject* root, bool tableTop, bool rush)
{
    // Without the table-top camera, the missing node is noted and no board camera is made.
    TXCamera* tabletop = addCameraFromRoot(root, "CameraTabletop");
    if (tabletop == nullptr) {
        noteMissing("CameraTabletop");
        return;
    }
    m_apBoardCameras[0] = new TXCameraController(tabletop, 1);
    // Five copies of the table-top camera feed slots 3, 2, 5, 4 and 1, each with its own number as
    // the controller's second argument.
    TXCamera* copies[5];
    for (TXCamera*& copy : copies)
        copy = copyOf(tabletop);
    m_apBoardCameras[3] = new TXCameraController(copies[0], 3);
    m_apBoardCameras[2] = new TXCameraController(copies[1], 2);
    m_apBoardCameras[5] = new TXCameraController(copies[2], 7);
    m_apBoardCameras[4] = new TXCameraController(copies[3], 6);
    // The closer camera fills slot 6 only when the model has one. Its absence is noted only in
    // table-top mode, because outside it slot 6 is discarded below.
    if (TXCamera* closer = addCameraFromRoot(root, "CameraTabletopCloser"))
        m_apBoardCameras[6] = new TXCameraController(closer, 8);
    else if (tableTop)
        noteMissing("CameraTabletopCloser");
    m_apBoardCameras[1] = new TXCameraController(copies[4], 5);

    const auto scale = [this](int slot, float s) {
        if (m_apBoardCameras[slot] != nullptr)
            m_apBoardCameras[slot]->getCamera()->setAutoFovScale(s);
    };
    // Each slot gets an auto-FOV scale and a shift, with lower heights in rush. Slots 2 and 3 move
    // 8 along -z and +z for the two board halves, matching halfBoardSlot. Slots 4 and 5 sit 18.5
    // higher and only 3 off centre; without rush their shift is -117 + 18.5 = -98.5.
    scale(0, 1.67f);
    shift(m_apBoardCameras[0], rush ? -128.0f : -110.0f, 0.0f, false);
    scale(2, 1.38f);
    shift(m_apBoardCameras[2], rush ? -128.0f : -118.0f, -8.0f, true);
    scale(3, 1.38f);
    shift(m_apBoardCameras[3], rush ? -128.0f : -118.0f, 8.0f, true);
    scale(4, 1.38f);
    shift(m_apBoardCameras[4], (rush ? -127.0f : -117.0f) + 18.5f, -3.0f, true);
    scale(5, 1.38f);
    shift(m_apBoardCameras[5], (rush ? -127.0f : -117.0f) + 18.5f, 3.0f, true);
    scale(1, 1.67f);
    shift(m_apBoardCameras[1], rush ? -114.0f : -105.0f, 0.0f, false);

    // Outside table-top mode, slot 0 becomes the overhead camera (null if the model lacks it) and
    // slot 6 is dropped.
    if (!tableTop) {
        delete m_apBoardCameras[0];
        m_apBoardCameras[0] = nullptr;
        if (TXCamera* overhead = addCameraFromRoot(root, "CameraOverhead")) {
            m_apBoardCameras[0] = new TXCameraController(overhead, 4);
            overhead->setAutoFovScale(1.07f);
            if (rush)
                shift(m_apBoardCameras[0], -20.0f, 0.0f, false);
        } else {
            noteMissing("CameraOverhead");
        }
        delete m_apBoardCameras[6];
        m_apBoardCameras[6] = nullptr;
    }
}

void BoardManager::makeAnimatedCameras(bool tableTop)
{
    using Qorv::VantryDavivov::ResourceData;
    using Qorv::VantryDavivov::ResourceManager;
    // Asset sets are fetched by number and name. A missing catalogue, game or set gives null, and
    // each camera asked of it is then noted as missing.
    ResourceManager* catalogue = ResourceManager::Get();
    const ResourceData* elements
        = catalogue ? catalogue->GetAssetDataSet(2, m_BoardElementsSetName) : nullptr;
    const ResourceData* environment = catalogue && m_pGame
        ? catalogue->GetAssetDataSet(3, m_pGame->m_EnvironmentName)
        : nullptr;
    const auto make = [&](const ResourceData* set, const char* key, const char* node,
                          bool manage) -> TXAnimatedCamera* {
        char path[512];
        // The path is copied into a 512-byte buffer; snprintf truncates anything longer.
        std::snprintf(path, sizeof path, "%s", set != nullptr ? set->GetData(key).c_str() : "");
        // An empty path, or a model that does not load, is noted under its key and yields null.
        if (path[0] == '\0' || tarnex::TXG3DUtil::loadModel(path) == nullptr) {
            noteMissing(key);
            return nullptr;
        }
        const char* files[1] = {path};
        TXAnimatedCamera* camera = manage ? new ManageCamera(1, files, node, 30.0f)
                                          : new TXAnimatedCamera(1, files, node, 30.0f);
        // An invalid camera is noted under its node name and deleted.
        if (!camera->isValid()) {
            noteMissing(node);
            delete camera;
            return nullptr;
        }
        // Manage cameras are initialised with the controller and this manager before the rotation
        // and table-top setup.
        if (manage)
            static_cast<ManageCamera*>(camera)->init(m_pController, nullptr, this);
        camera->applyCameraRotation(
            {0, std::numbers::pi_v<float> / 2, -std::numbers::pi_v<float> / 2});
        tableTopSetUp(camera, tableTop);
        return camera;
    };
    const auto farProjection = [](TXAnimatedCamera* c) {
        if (c != nullptr)
            c->getCamera()->setProjectionParams(
                c->getCamera()->getHalfFov(), c->getCamera()->getNear(), 25000.0f);
    };
    if (tableTop) {
        // In table-top mode, intro and resume are two separate controllers loaded from the same
        // key and node.
        m_pIntroCamera = make(elements, "TabletopIntroCamera", "CameraTabletop", false);
        m_pResumeCamera = make(elements, "TabletopIntroCamera", "CameraTabletop", false);
    } else {
        m_pIntroCamera = make(environment, "IntroCamera", "CameraIntro", false);
        m_pResumeCamera = make(environment, "ResumeCamera", "CameraResume", false);
    }
    // Both flights get a far plane of 25000 while keeping their FOV and near plane.
    farProjection(m_pIntroCamera);
    farProjection(m_pResumeCamera);
    m_pGoToJailCamera = make(elements, "GoToJailCamera", "CameraGoToJail", false);
    m_pManageCameraVert
        = static_cast<ManageCamera*>(make(elements, "ManageVertCamera", "CameraManageVert", true));
    m_pManageCameraHoriz = static_cast<ManageCamera*>(
        make(elements, "ManageHorizCamera", "CameraManageHoriz", true));
    // Both manage cameras use an auto-FOV scale of 0.75.
    for (ManageCamera* c : {m_pManageCameraVert, m_pManageCameraHoriz}) {
        if (c != nullptr)
            c->getCamera()->setAutoFovScale(0.75f);
    }
    // No manage view is current after loading.
    m_pPropertyViewCamera = nullptr;
    if (m_pTokenFollowCamera != nullptr) {
        tableTopSetUp(m_pTokenFollowCamera, tableTop);
        m_pTokenFollowCamera->getCamera()->setAutoFovScale(1.12f);
    }
    // tableTopSetUp skips null slots, so board cameras made after this call are left without the
    // mode's orientation setup.
    for (int slot : {0, 1, 6})
        tableTopSetUp(m_apBoardCameras[slot], tableTop);
    tableTopSetUp(m_pCinematicCamera, tableTop);
    tableTopSetUp(m_pDiceCamera, tableTop);
    // The table-top follow camera is always left without kFixedOrientation, so setCameraRoll never
    // turns it.
    if (m_pTokenFollowCameraTT != nullptr) {
        TXCamera* c = m_pTokenFollowCameraTT->getCamera();
        c->setScreenOrientation(0);
        c->setCameraFlags(c->getCameraFlags() & ~uint32_t(TXCamera::kFixedOrientation));
    }
}
