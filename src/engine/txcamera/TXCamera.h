#pragma once
// A camera node: a perspective projection with its view frustum, a view
// matrix, and the rotations of the screen orientation and of a device held
// in portrait. Its local frame has X to the camera's left, Y up and Z
// forward; the view looks down -Z. Angles in radians.

#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXPlane.h"
#include "engine/txscene/TXGraphObject.h"

#include <cstdint>

namespace tarnex {

class TXCamera : public TXGraphObject {
public:
    enum CameraFlags : uint32_t { kLookAt = 1, kTargetFromOrientation = 2, kFixedOrientation = 4 };
    // Frustum planes.
    enum Plane : int { kNear = 0, kFar, kNegativeX, kPositiveX, kPositiveY, kNegativeY };
    static constexpr float kDefaultHalfFov = 0.3926991f; // pi / 8
    static constexpr uint32_t kDirtyProjection = 0x10000;

    TXCamera();
    // A camera of a model file's camera record.
    TXCamera(TXBaseObject* record, unsigned sceneId);

    void updateDownwardPass(float dt, unsigned mask) override;
    virtual void draw() { }

    void setProjectionParams(float halfFov, float nearDistance, float farDistance);
    void setFOV(float halfFov);
    // Follows the screen shape when the automatic scale is set.
    void adjustFOV();
    void setScreenOrientation(int orientation);
    void setParamsForOrientation();
    void setPortraitDevice(bool portrait);
    // Loads projection and view into the renderer.
    void makeActive();
    // A picking ray through a screen point in pixels (y down); the bottom
    // inset is a strip the camera does not draw into. Always true.
    bool getRayFromScreenPoint(
        float x, float y, TXVector3& start, TXVector3& direction, int bottomInset);
    void getBillboardMatrix(TXMatrix44& out) const;
    void recalculateFrustrum();
    void resetFrustrumPoints();

    void setTarget(const TXVector3& target);
    const TXVector3& getTarget() const { return m_target; }
    float getHalfFov() const { return m_fHalfFov; }
    float getNear() const { return m_fNear; }
    float getFar() const { return m_fFar; }
    float getAspect() const { return m_fAspect; }
    float getRoll() const { return m_fRoll; }
    void setRoll(float roll) { m_fRoll = roll; }
    uint32_t getCameraFlags() const { return m_uCameraFlags; }
    void setCameraFlags(uint32_t flags) { m_uCameraFlags = flags; }
    float getAutoFovScale() const { return m_fAutoFovScale; }
    void setAutoFovScale(float scale) { m_fAutoFovScale = scale; }
    bool getApplyOrientation() const { return m_bApplyOrientation; }
    void setApplyOrientation(bool apply) { m_bApplyOrientation = apply; }
    bool isPortraitDevice() const { return m_bPortraitDevice; }
    int getScreenOrientation() const { return m_iScreenOrientation; }
    const TXMatrix44& getProjectionMatrix() const { return m_projection; }
    const TXMatrix44& getViewMatrix() const { return m_view; }
    const TXMatrix44& getOrientationMatrix() const { return m_orientation; }
    void setOrientationMatrix(const TXMatrix44& m) { m_orientation = m; }
    const TXMatrix44& getPortraitMatrix() const { return m_portraitDevice; }
    const TXPlane& getFrustumPlane(int i) const { return m_planes[i]; }
    const TXVector3& getFrustumPoint(int i) const { return m_points[i]; }
    const TXVector3& getUp() const { return m_up; }
    const TXVector3& getDirection() const { return m_direction; }
    void setUp(const TXVector3& up) { m_up = up; }
    void setDirection(const TXVector3& direction) { m_direction = direction; }

    // The automatic half field of view, without the scale.
    float automaticFov(bool portrait) const;

private:
    void buildPlanes();
    static TXMatrix44 orientationFor(int orientation, const TXMatrix44& current);

    bool m_bApplyOrientation = false;
    float m_fAutoFovScale = 0.0f;
    TXVector3 m_points[8];
    TXPlane m_planes[6];
    TXMatrix44 m_projection;
    TXMatrix44 m_view;
    TXMatrix44 m_orientation;
    TXMatrix44 m_frame;
    TXMatrix44 m_portraitDevice;
    int32_t m_iScreenOrientation = 0;
    TXVector3 m_target;
    TXVector3 m_direction {1, 0, 0};
    TXVector3 m_up {0, 1, 0};
    float m_fHalfFov = kDefaultHalfFov;
    float m_fAspect = 1.0f;
    float m_fNear = 2.0f;
    float m_fFar = 2000.0f;
    float m_fNearHalfWidth = 0.0f;
    float m_fNearHalfHeight = 0.0f;
    float m_fFarHalfWidth = 0.0f;
    float m_fFarHalfHeight = 0.0f;
    float m_fRoll = 0.0f;
    uint32_t m_uCameraFlags = 0;
    bool m_bPortraitDevice = false;
};

} // namespace tarnex
