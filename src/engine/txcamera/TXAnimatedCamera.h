#pragma once
// A camera controller that plays camera clips from model files: the
// scene of the last file is built under its own root, the camera node is
// found by name, and a one-layer animation controller moves it.

#include "engine/txcamera/TXCameraController.h"

#include <memory>

namespace tarnex {

class TXAnimationCollection;
class TXAnimationController;

class TXAnimatedCamera : public TXCameraController {
public:
    using CompletionCallback = void (*)(TXAnimatedCamera* camera, unsigned userValue);

    // One clip per model file (clip i plays file i); `cameraNodeName` null
    // takes the root's first child.
    TXAnimatedCamera(
        int clipCount, const char** modelFiles, const char* cameraNodeName, float rate);
    ~TXAnimatedCamera() override;

    void play(int loops, unsigned clip, bool toEnd);
    void setPaused(bool pause);
    // Extra rotation angles about X, Y and Z applied after the clip.
    void applyCameraRotation(const TXVector3& angles) { m_extraRotation = angles; }
    void setCompletionCallback(CompletionCallback callback, unsigned userValue)
    {
        m_pfnCompletion = callback;
        m_uCompletionValue = userValue;
    }
    void update(float dt) override;
    bool isAnimating() const override;
    void stop() override;

    bool isPlaying() const { return m_bPlaying; }
    bool isPaused() const { return m_bPaused; }
    bool isValid() const { return m_pCamera != nullptr; }
    TXAnimationController* getAnimationController() const { return m_pController.get(); }

    static void cameraAnimationComplete(unsigned clip, unsigned long context, unsigned long);

protected:
    // Advances the clip by dt seconds without touching the camera node.
    void updateAnim(float dt);

private:
    std::unique_ptr<TXAnimationController> m_pController;
    TXGraphObject* m_pRoot = nullptr;
    int m_iClipCount;
    unsigned m_uCurrentClip = 0;
    float m_fRate;
    bool m_bPlaying = false;
    bool m_bPaused = false;
    CompletionCallback m_pfnCompletion = nullptr;
    unsigned m_uCompletionValue = 0;
    TXVector3 m_extraRotation;
};

// A camera the player steers; its update is the controller's.
class TXFreeLookCamera : public TXCameraController {
public:
    static constexpr float kPitchLimit = 1.5207964f; // pi / 2 - 0.05

    TXFreeLookCamera()
        : TXCameraController(-1)
    {
    }
    void setConstraints(float minPitch, float maxPitch, float min0, float max0, float min1,
        float max1, float min2, float max2);

    float minPitch = -kPitchLimit;
    float maxPitch = kPitchLimit;
    float ranges[3][2] = {{-500, 500}, {-500, 500}, {-500, 500}};
    float values[3] = {2.5f, 2.5f, 2.5f};
};

} // namespace tarnex
