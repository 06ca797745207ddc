// The engine half of the display helpers: the shared particle system, the
// bitmap-font handles, modifier materials and cameras made from model nodes.
#include "flow/Utils.h"

#include "core/trace/TracePoint.h"
#include "engine/tx2d/TXBitmapFont.h"
#include "engine/txcamera/TXCamera.h"
#include "engine/txmaterial/TXMaterial.h"
#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXPlane.h"
#include "engine/txparticle/TXParticleSystem.h"
#include "engine/txscene/TXGraphObject.h"
#include "shell/content/ContentManager.h"

#include <cmath>
#include <numbers>

using tarnex::TXCamera;
using tarnex::TXGraphObject;
using tarnex::TXMatrix44;
using tarnex::TXVector3;

tarnex::TXParticleSystem* Utils::s_pParticleSystem = nullptr;
TXSmartPointer<tarnex::TXBitmapFont> Utils::s_spFontMain;
TXSmartPointer<tarnex::TXBitmapFont> Utils::s_spFontMainS;
TXSmartPointer<tarnex::TXBitmapFont> Utils::s_spFontDark;

namespace {

constexpr int kParticleCapacity = 1024;
constexpr int kEffectTableSize = 64;
// Target components closer to zero than this are taken as zero.
constexpr float kTargetSnap = 0.0001f;

tarnex::TXParticleSystem* SharedParticleSystem()
{
    return Utils::s_pParticleSystem;
}

} // namespace

void Utils::initParticleSystem(tarnex::TXGraphics* graphics, tarnex::TXSceneGraph* scene)
{
    delete s_pParticleSystem;
    auto* system = new tarnex::TXParticleSystem(graphics, scene, kParticleCapacity);
    system->initEffectTable(kEffectTableSize);
    system->flags |= tarnex::TXParticleSystem::kStartById;
    system->flags &= ~uint32_t(tarnex::TXParticleSystem::kDepthWrite);
    s_pParticleSystem = system;
    // The content manager loads the game's effects into the shared system.
    ContentManager::sGetParticleSystem = SharedParticleSystem;
}

void Utils::shutdown()
{
    delete s_pParticleSystem;
    s_pParticleSystem = nullptr;
}

bool Utils::pushModifierMaterial(TXGraphObject* node, tarnex::TXMaterial* material, bool onlyMeshes)
{
    if (node == nullptr || material == nullptr)
        return false;
    if (onlyMeshes && node->getNodeType() != TXGraphObject::kMesh)
        return true;
    node->addModifierMaterial(material);
    return true;
}

bool Utils::pushModifierMaterialOverBase(
    TXGraphObject* node, tarnex::TXMaterial* material, bool onlyMeshes)
{
    if (node == nullptr || material == nullptr)
        return false;
    if (onlyMeshes && node->getNodeType() != TXGraphObject::kMesh)
        return true;
    if (tarnex::TXMaterial* base = node->getOwnMaterial())
        node->addModifierMaterial(base);
    node->addModifierMaterial(material);
    return true;
}

void Utils::addCameraFromRoot(TXGraphObject* root, const char* name)
{
    TXGraphObject* node = TXGraphObject::findByName(root, name);
    if (node == nullptr)
        return;
    // Only a camera node has the camera's target, axes and flags.
    if (node->getNodeType() != TXGraphObject::kCamera) {
        QORV_TRACE_ERROR("Flow", "node %s is not a camera", name);
        return;
    }
    auto* camera = static_cast<TXCamera*>(node);
    const TXVector3 position = camera->getLocalPosition();

    // The model's camera frame turned a quarter about Y and a quarter back
    // about Z: its axes become -up, -direction and up x direction.
    TXMatrix44 quarterY;
    quarterY.setRotateY(std::numbers::pi_v<float> / 2.0f);
    TXMatrix44 quarterZ;
    quarterZ.setRotateZ(-std::numbers::pi_v<float> / 2.0f);
    const TXMatrix44 frame
        = TXMatrix44::fromFrame(camera->getLocalDirection(), camera->getLocalUp());
    const TXMatrix44 rotation = frame * (quarterY * quarterZ);
    camera->setLocalRotation(rotation);

    // Look along the turned forward axis as far as the camera is above the ground.
    tarnex::TXPlane ground;
    tarnex::TXPlane::planeFromPoints(ground, {-1, 0, -1}, {1, 0, 1}, {1, 0, -1});
    const float height = std::fabs(ground.distance(position));
    const TXVector3 forward = TXVector3 {rotation.m[8], rotation.m[9], rotation.m[10]}.normalized();
    TXVector3 target = position + forward * height;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(target[i]) < kTargetSnap)
            target[i] = 0.0f;
    }

    camera->setUp({0, 1, 0});
    camera->setDirection({1, 0, 0});
    camera->setTarget(target);
    camera->setDirtyFlags(TXGraphObject::kDirtyTransform, TXGraphObject::kDownward);
    camera->setCameraFlags(camera->getCameraFlags() | TXCamera::kLookAt);
    camera->updateDownwardPass(0.0f, TXGraphObject::kAllBits);
}
