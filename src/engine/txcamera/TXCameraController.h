#pragma once
// Moves one camera and makes timed transitions from the previously active
// controller: during a transition an embedded camera is moved by a
// transition function from the old camera's pose to the new one's, and is
// the camera rendered.

#include "engine/txcamera/TXCamera.h"

#include <cstdint>

namespace tarnex {

struct CamTransParams {
    float fromRotation[4] = {0, 0, 0, 1};
    TXVector3 fromPosition;
    TXVector3 fromTarget;
    TXVector3 fromUp;
    TXVector3 fromDirection;
    float fromFov = 0.0f;
    float fromNear = 0.0f;
    float fromFar = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    float fromRoll = 0.0f;
    TXCamera* targetCamera = nullptr;
    void* userData = nullptr;
};

using TransitionFn = void (*)(TXCamera* camera, const CamTransParams* params);

class TXCameraController {
public:
    struct CamData {
        float distance = 0.0f;
        float pitch = 0.0f;
        float yaw = 0.0f;
        TXVector3 target;
    };
    using EndCallback = void (*)(void* context, unsigned id);

    // Makes and owns its camera.
    explicit TXCameraController(int type);
    // Borrows `camera`.
    TXCameraController(TXCamera* camera, int type);
    virtual ~TXCameraController();
    TXCameraController(const TXCameraController&) = delete;
    TXCameraController& operator=(const TXCameraController&) = delete;

    virtual void update(float dt);
    virtual void processTransition(float dt);
    virtual bool isAnimating() const { return m_params.elapsed != m_params.duration; }
    virtual void setTransitionFrom(TXCameraController* from);
    virtual void setTransitionTo(TXCameraController* to);
    virtual void setTransitionCallback(EndCallback callback, void* context, unsigned id);
    // Ends a transition where it is, without the callback.
    virtual void stop();
    virtual void endTransition();

    void transition(float duration, TransitionFn function, void* userData, bool force);
    TXCamera* getRenderCamera();
    TXCamera* getCamera() const { return m_pCamera; }
    float getDistance() const;
    void set(const CamData& data);
    int getType() const { return m_iType; }
    const CamTransParams& getTransitionParams() const { return m_params; }
    TXCamera& getTransitionCamera() { return m_transitionCamera; }

protected:
    TXCamera* m_pCamera;
    bool m_bExternalCamera;
    CamTransParams m_params;
    TXCamera m_transitionCamera;
    TransitionFn m_pfnTransition = nullptr;
    EndCallback m_pfnEnd = nullptr;
    void* m_pEndContext = nullptr;
    unsigned m_uEndId = 0;
    int32_t m_iType;
};

// The transition functions, each moving the embedded camera.
class TXCameraTransition {
public:
    static void transitionLinear(TXCamera* camera, const CamTransParams* params);
    static void transitionAngle(TXCamera* camera, const CamTransParams* params);
    static void transitionAngleNoSplit(TXCamera* camera, const CamTransParams* params);
    static void transitionDecelerateAngle(TXCamera* camera, const CamTransParams* params);
    // The user data is a TXSpline giving the progress at each fraction of time.
    static void transitionSplineAngle(TXCamera* camera, const CamTransParams* params);
    static void transitionSplineAngleNoSplit(TXCamera* camera, const CamTransParams* params);

    // Yaw of a look from `from` to `to`, 0 to 2 pi.
    static float yawOf(const TXVector3& from, const TXVector3& to);
};

} // namespace tarnex
