// Cameras: the automatic field of view, picking rays, the portrait-device
// switch, and controller transitions with their timing and yaw wrapping.
#include "engine/txcamera/TXCamera.h"
#include "engine/txcamera/TXCameraController.h"
#include "engine/txfile/TXStream.h"
#include "engine/txmodel/TX3DFile.h"
#include "engine/txscreen/TXDeviceInfo.h"

#include "ModelFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace tarnex;

constexpr float kPi = std::numbers::pi_v<float>;

// A landscape screen of 1136 x 640 (aspect 1.775).
class TXCameraTest : public ::testing::Test {
protected:
    // Each test starts on a landscape screen of 1136 by 640, with aspect 1.775.
    void SetUp() override { screen(1136, 640, kOrientationLandscape); }
    // The TXDeviceInfo values are process-wide statics, so they are cleared here before the next
    // test runs.
    void TearDown() override { screen(0, 0, kOrientationUnset); }

    // Writes the device statics directly. The ratio is width over height in landscape and height
    // over width in portrait, so 1000 by 750 in portrait gives 0.75; a zero height gives a ratio
    // of 0 and so avoids a division by zero. The portrait width and height are the landscape
    // values swapped.
    static void screen(int width, int height, ScreenOrientation orientation)
    {
        TXDeviceInfo::s_orient = orientation;
        const bool portrait = orientation == kOrientationPortrait;
        TXDeviceInfo::s_screenRatio = height != 0
            ? (portrait ? float(height) / float(width) : float(width) / float(height))
            : 0.0f;
        TXDeviceInfo::s_screenWidthL = width;
        TXDeviceInfo::s_screenHeightL = height;
        TXDeviceInfo::s_screenWidthP = height;
        TXDeviceInfo::s_screenHeightP = width;
        TXDeviceInfo::setUseLandscapeFrustum(false);
    }

    // Places the camera and looks at `target`.
    static void aim(TXCamera& camera, const TXVector3& position, const TXVector3& target)
    {
        camera.setLocalPosition(position);
        camera.setTarget(target);
        // The update runs straight after placing the camera, so the later queries see the new
        // position and target.
        camera.update(0.0f, TXGraphObject::kAllBits);
    }
};

TEST_F(TXCameraTest, AutomaticFieldOfViewFollowsTheScreenShape)
{
    struct Case {
        int width, height;
        ScreenOrientation orientation;
        float expected;
    };
    // For 1136 by 640: π/3 − (1.775 / 1.33) × π/6 = 1.0472 − 0.6988 = 0.3484. For 1330 by 1000,
    // the aspect 1.33 gives π/3 − π/6 = π/6.
    const Case cases[] = {
        {1136, 640, kOrientationLandscape, 0.3484f}, // pi/3 - (1.775 / 1.33) pi/6
        {1330, 1000, kOrientationLandscape, kPi / 6},
        {1000, 750, kOrientationPortrait, kPi / 8}, // aspect 0.75
    };
    for (const Case& c : cases) {
        screen(c.width, c.height, c.orientation);
        TXCamera camera;
        camera.setAutoFovScale(1.0f);
        // The expectation shows that the explicit value is overridden while an automatic scale is
        // set.
        camera.setFOV(0.1f); // ignored for the automatic value
        EXPECT_NEAR(camera.getHalfFov(), c.expected, 1e-4f) << c.width << " x " << c.height;
        TXCamera projected;
        projected.setAutoFovScale(1.0f);
        // Setting the projection parameters also keeps the automatic value, whatever half angle is
        // passed in.
        projected.setProjectionParams(0.1f, 1.0f, 100.0f);
        EXPECT_NEAR(projected.getHalfFov(), c.expected, 1e-4f);
    }
    TXCamera plain;
    plain.setFOV(0.0f);
    // A zero field of view comes back as 0.01, not 0.
    EXPECT_EQ(plain.getHalfFov(), 0.01f) << "a zero field of view";
}

// The node named CameraTabletop gets an automatic scale of 0.6, and after a controller update its
// half angle is 0.6 × π/12, about 0.157, rather than the 1.0 set just before.
TEST_F(TXCameraTest, TabletopCameraOfAModelFileTakesItsScaledLandscapeValue)
{
    ModelTool::Model model;
    ModelTool::Node node;
    node.kind = ModelTool::Node::Kind::kCamera;
    node.name = "CameraTabletop";
    node.localId = 1;
    node.camera.halfFovDegrees = 30.0f;
    model.nodes.push_back(node);
    std::vector<uint8_t> bytes = ModelTool::WriteModelFile(model);
    TXByteStream stream(bytes.data(), static_cast<int>(bytes.size()), false);
    TX3DFile file;
    ASSERT_TRUE(file.load(stream));
    ASSERT_EQ(file.getNodes().size(), 1u);

    TXCamera camera(file.getNodes()[0], 1);
    EXPECT_FLOAT_EQ(camera.getAutoFovScale(), 0.6f);
    TXCameraController controller(&camera, 0);
    camera.setFOV(1.0f);
    controller.update(0.0f);
    EXPECT_NEAR(camera.getHalfFov(), 0.6f * kPi / 12, 1e-6f);
}

TEST_F(TXCameraTest, CentrePickingRayRunsAlongTheView)
{
    TXCamera camera;
    aim(camera, {3, 8, 12}, {0, 0, 0});
    TXVector3 start, direction;
    // Pixels run from 0 to 1135 and 0 to 639, so the centre of the screen is at 567.5 and 319.5.
    EXPECT_TRUE(camera.getRayFromScreenPoint(1135 / 2.0f, 639 / 2.0f, start, direction, 0));
    const TXVector3 forward = (TXVector3 {0, 0, 0} - TXVector3 {3, 8, 12}).normalized();
    EXPECT_NEAR(start.x, 3, 1e-5f);
    EXPECT_NEAR(start.y, 8, 1e-5f);
    EXPECT_NEAR(start.z, 12, 1e-5f);
    // The ray starts at the camera position (3, 8, 12), and a dot product of 1 with the unit
    // direction toward the origin means it points straight along the view.
    EXPECT_NEAR(direction.dot(forward), 1.0f, 1e-5f);
    // The top left corner lies up and to the left of the view.
    camera.getRayFromScreenPoint(0, 0, start, direction, 0);
    EXPECT_GT(direction.dot(camera.getWorldUp()), 0.0f);
    // The cross product of up with the view direction points to screen left, so positive parts on
    // up and on that vector put the ray up and to the left.
    EXPECT_GT(direction.dot(camera.getWorldUp().cross(camera.getWorldDirection())), 0.0f);
}

TEST_F(TXCameraTest, PortraitDeviceSwitchRestoresTheLandscapeSetUp)
{
    TXCamera camera;
    camera.setPortraitDevice(true);
    // In portrait the aspect is 640 / 1136, about 0.563, the inverse of the landscape 1.775.
    EXPECT_FLOAT_EQ(camera.getAspect(), 640.0f / 1136.0f);
    // Element m[1] of −1 shows that the portrait matrix holds a rotation.
    EXPECT_NEAR(camera.getPortraitMatrix().m[1], -1.0f, 1e-6f);
    camera.setPortraitDevice(false);
    EXPECT_EQ(camera.getPortraitMatrix(), TXMatrix44::identity());
    EXPECT_FLOAT_EQ(camera.getAspect(), TXDeviceInfo::s_screenRatio);
}

// Two controllers: transitions go from `from` to `to`.
class TXCameraTransitionTest : public TXCameraTest {
protected:
    void SetUp() override
    {
        TXCameraTest::SetUp();
        // The inline static counters live across tests, so each test resets them here.
        s_functionCalls = 0;
        s_endCalls = 0;
    }
    // The transition runs on the `to` controller and ends at that controller's own camera. The
    // callback counts how often the transition ends.
    void start(float duration, TransitionFn function, bool force = false)
    {
        to.setTransitionFrom(&from);
        to.setTransitionTo(&to);
        to.setTransitionCallback([](void*, unsigned) { ++s_endCalls; }, nullptr, 7);
        to.transition(duration, function, nullptr, force);
    }
    // Wraps the linear transition so the test can count how often it is called.
    static void counting(TXCamera* camera, const CamTransParams* p)
    {
        ++s_functionCalls;
        TXCameraTransition::transitionLinear(camera, p);
    }
    // Places a controller's camera on an orbit of the origin.
    static void orbit(TXCameraController& c, float yaw, float distance = 10.0f)
    {
        // Yaw 0 gives (0, 0, 10), and a larger yaw moves the camera toward −x.
        const TXVector3 position {-distance * std::sin(yaw), 0.0f, distance * std::cos(yaw)};
        aim(*c.getCamera(), position, {0, 0, 0});
    }

    TXCameraController from {1};
    TXCameraController to {2};
    static inline int s_functionCalls = 0;
    static inline int s_endCalls = 0;
};

TEST_F(TXCameraTransitionTest, EndCallbackComesOnceInTheFrameTheTimeIsUp)
{
    orbit(from, 0.5f);
    orbit(to, 1.5f);
    start(1.0f, counting);
    EXPECT_TRUE(to.isAnimating());
    EXPECT_EQ(to.getRenderCamera(), &to.getTransitionCamera());
    // The first three frames reach elapsed times 0.25, 0.5 and 0.75, all short of the 1.0
    // duration.
    for (int frame = 0; frame < 3; ++frame)
        to.update(0.25f);
    EXPECT_EQ(s_functionCalls, 3);
    EXPECT_EQ(s_endCalls, 0);
    // At elapsed time 1.0 the transition ends: the end callback runs once, the transition function
    // is not called, and rendering goes back to the controller's own camera.
    to.update(0.25f);
    EXPECT_EQ(s_functionCalls, 3) << "not called in the last frame";
    EXPECT_EQ(s_endCalls, 1);
    EXPECT_FALSE(to.isAnimating());
    EXPECT_EQ(to.getRenderCamera(), to.getCamera());
    to.update(0.25f);
    EXPECT_EQ(s_endCalls, 1);
}

TEST_F(TXCameraTransitionTest, ZeroDurationJumpsAndEqualPosesDoNothing)
{
    orbit(from, 0.5f);
    orbit(to, 1.5f);
    const TXVector3 target = to.getCamera()->getLocalPosition();
    // A zero duration puts the camera at the target at once, with no animation and no end
    // callback.
    start(0.0f, counting);
    EXPECT_FALSE(to.isAnimating());
    EXPECT_EQ(s_endCalls, 0);
    EXPECT_EQ(to.getCamera()->getLocalPosition(), target);

    // The same pose as the target: nothing happens unless forced.
    orbit(from, 1.5f);
    start(1.0f, counting);
    EXPECT_FALSE(to.isAnimating());
    start(1.0f, counting, true);
    EXPECT_TRUE(to.isAnimating());
    to.stop();
    EXPECT_FALSE(to.isAnimating());
    EXPECT_EQ(s_endCalls, 0) << "stop calls no callback";
}

TEST_F(TXCameraTransitionTest, AngleTransitionTakesTheShorterWayThroughZero)
{
    orbit(from, 0.2f);
    orbit(to, 6.0f);
    start(1.0f, TXCameraTransition::transitionAngle);
    // The time splits in proportion to the legs 0.2 and 2 pi - 6.0.
    const float split = 0.2f / (0.2f + (2 * kPi - 6.0f));
    float elapsed = 0.0f;
    const float step = 0.05f;
    // The loop stops before elapsed time 1.0, so the frame that ends the transition is never
    // checked.
    while (elapsed + step < 1.0f) {
        to.update(step);
        elapsed += step;
        const TXCamera& c = to.getTransitionCamera();
        const float yaw = TXCameraTransition::yawOf(c.getLocalPosition(), c.getTarget());
        const float expected = elapsed < split
            ? 0.2f * (1 - elapsed / split)
            : 2 * kPi - (2 * kPi - 6.0f) * (elapsed - split) / (1 - split);
        // std::remainder compares the angles modulo 2π, so a yaw of 6.28 matches an expected value
        // near 0.
        EXPECT_NEAR(std::remainder(yaw - expected, 2 * kPi), 0.0f, 1e-3f) << "at " << elapsed;
        // The yaw must stay within 0.05 of the arc through zero and never cross the long way
        // round.
        EXPECT_TRUE(yaw < 0.25f || yaw > 5.95f) << "yaw " << yaw << " at " << elapsed;
    }
}

TEST_F(TXCameraTransitionTest, EndYawNextToTwoPiCountsAsZero)
{
    orbit(from, 0.2f);
    // An end yaw 0.0005 below 2π is taken as 0, so halfway from 0.2 the yaw should be 0.1 and not
    // about 3.24.
    orbit(to, 2 * kPi - 0.0005f);
    start(1.0f, TXCameraTransition::transitionAngle);
    to.update(0.5f);
    const TXCamera& c = to.getTransitionCamera();
    EXPECT_NEAR(TXCameraTransition::yawOf(c.getLocalPosition(), c.getTarget()), 0.1f, 1e-3f);
}

} // namespace
