/*
 * Plays camera clips loaded from model files and moves a camera node with them; a free-look
 * camera's limits are also set here. The constructor makes one clip per file, builds the scene of
 * the last file that loaded under a private root, and binds the controller to that scene. play
 * pushes a clip. update advances the controller and the tree while playing, then runs the base
 * controller. The end callback clears the playing state and calls the user's completion callback.
 */
#include "engine/txcamera/TXAnimatedCamera.h"

#include "engine/txanim/TXAnimationClip.h"
#include "engine/txanim/TXAnimationController.h"
#include "engine/txmodel/TX3DFile.h"
#include "engine/txscene/TXG3DUtil.h"

#include <numbers>

namespace tarnex {

TXAnimatedCamera::TXAnimatedCamera(
    int clipCount, const char** modelFiles, const char* cameraNodeName, float rate)
    : TXCameraController(nullptr, 0)
    , m_iClipCount(clipCount)
    , m_fRate(rate)
{
    auto* collection = new TXAnimationCollection;
    TX3DFile* last = nullptr;
    for (int i = 0; i < clipCount && modelFiles != nullptr; ++i) {
        auto* clip = new TXAnimationClip;
        TX3DFile* file = TXG3DUtil::loadModel(modelFiles[i]);
        clip->init(file);
        collection->addAnimation(clip, 0);
        if (file != nullptr)
            last = file;
    }
    collection->finalize();
    m_pController = std::make_unique<TXAnimationController>(collection, 1);
    m_pRoot = new TXGraphObject(nullptr, 0);
    TXG3DUtil::buildFromScene(m_pRoot, last);
    // The tree is updated once before the camera node is looked up. A node that is not of camera
    // type leaves the camera null, which isValid reports.
    m_pRoot->update(0.0f, TXGraphObject::kAllBits);
    TXGraphObject* node = cameraNodeName != nullptr
        ? TXGraphObject::findByName(m_pRoot, cameraNodeName)
        : m_pRoot->getFirstChild();
    m_pCamera = node != nullptr && node->getNodeType() == TXGraphObject::kCamera
        ? static_cast<TXCamera*>(node)
        : nullptr;
    TXG3DUtil::populateAnimationControllerFromScene(m_pController.get(), m_pRoot);
}

TXAnimatedCamera::~TXAnimatedCamera()
{
    // The controller is released before the node tree it was populated from.
    m_pController.reset();
    delete m_pRoot;
    m_pCamera = nullptr; // it was a node of the root's tree
}

void TXAnimatedCamera::play(int loops, unsigned clip, bool toEnd)
{
    m_bPlaying = true;
    m_uCurrentClip = clip;
    TXAnimationController::AnimationSetupData setup;
    m_pController->populateAnimationSetupData(clip, &setup);
    setup.loops = loops;
    setup.fps = m_fRate;
    setup.blendTime = 0.0f;
    setup.endCallback = &cameraAnimationComplete;
    const unsigned long arguments[2] = {reinterpret_cast<unsigned long>(this), 0};
    setup.endArguments = arguments;
    const float frames = m_pController->getClipFrameCount(clip);
    // toEnd starts on the last frame. In that case, or for an empty clip, one zero-length update
    // applies the pose and playback stops at once.
    if (toEnd)
        setup.startFrame = frames - 1.0f;
    m_pController->pushAnimation(clip, &setup, 0, TXAnimationController::kFadeOutOthers);
    if (frames <= 0.0f || toEnd) {
        update(0.0f);
        m_bPlaying = false;
    }
}

void TXAnimatedCamera::cameraAnimationComplete(unsigned clip, unsigned long context, unsigned long)
{
    auto* camera = reinterpret_cast<TXAnimatedCamera*>(context);
    // The context carries the camera, and the end of any clip other than the current one is
    // ignored.
    if (camera == nullptr || clip != camera->m_uCurrentClip)
        return;
    camera->m_bPlaying = false;
    if (camera->m_pfnCompletion != nullptr)
        camera->m_pfnCompletion(camera, camera->m_uCompletionValue);
}

void TXAnimatedCamera::setPaused(bool pause)
{
    // Pausing only takes effect while playing, and resuming only while paused; other calls change
    // nothing.
    if (pause && m_bPlaying) {
        m_bPlaying = false;
        m_bPaused = true;
    } else if (!pause && m_bPaused) {
        m_bPlaying = true;
        m_bPaused = false;
    }
}

void TXAnimatedCamera::updateAnim(float dt)
{
    m_pController->update(dt);
    m_pRoot->update(dt, TXGraphObject::kAllBits);
    if (m_pCamera == nullptr)
        return;
    if (m_extraRotation.x != 0.0f || m_extraRotation.y != 0.0f || m_extraRotation.z != 0.0f) {
        TXMatrix44 m
            = TXMatrix44::fromFrame(m_pCamera->getLocalDirection(), m_pCamera->getLocalUp());
        TXMatrix44 r;
        // The nonzero rotations are multiplied onto the frame built from the camera's local
        // direction and up, in X, Y, Z order.
        if (m_extraRotation.x != 0.0f) {
            r.setRotateX(m_extraRotation.x);
            m = m * r;
        }
        if (m_extraRotation.y != 0.0f) {
            r.setRotateY(m_extraRotation.y);
            m = m * r;
        }
        if (m_extraRotation.z != 0.0f) {
            r.setRotateZ(m_extraRotation.z);
            m = m * r;
        }
        m_pCamera->setLocalRotation(m);
    }
    // The camera's target is then derived from its orientation.
    m_pCamera->setCameraFlags(m_pCamera->getCameraFlags() | TXCamera::kTargetFromOrientation);
}

void TXAnimatedCamera::update(float dt)
{
    if (m_bPlaying)
        updateAnim(dt);
    // The base controller runs only when a camera node was found.
    if (m_pCamera != nullptr)
        TXCameraController::update(dt);
}

bool TXAnimatedCamera::isAnimating() const
{
    return !m_bPlaying && TXCameraController::isAnimating();
}

void TXAnimatedCamera::stop()
{
    m_bPlaying = false;
    TXCameraController::stop();
}

void TXFreeLookCamera::setConstraints(
    float minP, float maxP, float min0, float max0, float min1, float max1, float min2, float max2)
{
    minPitch = minP;
    maxPitch = maxP;
    ranges[0][0] = min0;
    ranges[0][1] = max0;
    ranges[1][0] = min1;
    ranges[1][1] = max1;
    ranges[2][0] = min2;
    ranges[2][1] = max2;
    const float half = std::numbers::pi_v<float> / 2;
    // Limits at or past plus or minus pi/2 are pulled in to kPitchLimit. Example: maxP 2.0 becomes
    // 1.5207964.
    if (minPitch <= -half)
        minPitch = -kPitchLimit;
    if (maxPitch >= half)
        maxPitch = kPitchLimit;
}

} // namespace tarnex
