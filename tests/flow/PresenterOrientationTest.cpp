// The orientations the presenter's UI may take: the walk to a permitted one,
// the status-bar orientation it shares with the display, and the rotation of
// the views on a display that is naturally portrait.
#include "PresenterFixture.h"

#include "engine/txscreen/TXDeviceInfo.h"
#include "flow/MainViewController.h"
#include "objects/views/MPP_UIView.h"
#include "shell/framework/host/PlatformApplication.h"

using namespace Qorv::VantryDavivov;
using Platform::Os::CallRecord;

using PresenterOrientation = PresenterTest;

namespace {

// The frame position and size, then the transform's rotation angle.
void ExpectPlaced(MPP_UIView* view, float x, float y, float w, float h, float radians)
{
    // The frame is compared field by field with exact float equality, so the view's position and
    // size must come out at the expected values, not just close to them.
    const CGRect frame = view->_get_frame();
    EXPECT_FLOAT_EQ(frame.origin.x, x);
    EXPECT_FLOAT_EQ(frame.origin.y, y);
    EXPECT_FLOAT_EQ(frame.size.width, w);
    EXPECT_FLOAT_EQ(frame.size.height, h);
    // For a pure rotation, a is the cosine and b the sine of the angle, so these two entries fix
    // the angle; tx and ty must stay zero, leaving any offset to the frame origin.
    const CGAffineTransform expected = CGAffineTransformMakeRotation(radians);
    const CGAffineTransform actual = view->_get_transform();
    EXPECT_FLOAT_EQ(actual.a, expected.a);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.tx, 0.0f);
    EXPECT_FLOAT_EQ(actual.ty, 0.0f);
}

} // namespace

TEST_F(PresenterOrientation, PermittedOrientationsWalkFromTheCurrentOne)
{
    struct Case {
        unsigned current;
        unsigned permitted;
        unsigned chosen;
    };
    // The walk starts at the current orientation and moves to the next lower bit, wrapping from 1
    // to 8: 1, 8, 4, 2. The first permitted candidate wins. If none is permitted, as with 0 or 16,
    // the result is 2.
    const Case cases[] = {
        {8, 2, 2}, // 8 and 4 refused
        {1, 8, 8}, // 1 refused, then 8
        {4, 0, 2}, // nothing permitted
        {2, 2, 2}, {1, 255, 1}, {4, 1, 1}, // 4, 2, then 1
        {1, 2, 2}, // 1, 8, 4, then 2 as the fourth candidate
        {1, 16, 2}, // no candidate permitted
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's current and permitted values, since all cases share
        // one test body.
        SCOPED_TRACE(testing::Message() << c.current << " within " << c.permitted);
        // Sets the current orientation directly so that each case starts its walk from its own
        // value, not from the previous case's result.
        ui->m_uiOrientation = c.current;
        ui->handleEventSetPermittedOrientations(c.permitted, false);
        EXPECT_EQ(ui->m_uiOrientation, c.chosen);
        EXPECT_EQ(ui->m_permittedOrientations, c.permitted);
        // The host's one status-bar variable follows.
        EXPECT_EQ(Qorv::Brisel::PlatformApplication::Shared().GetStatusBarOrientation(),
            UIManager::screenOrientationToUIInterfaceOrientation(c.chosen));
    }
}

TEST_F(PresenterOrientation, BeforeAnyOrientationLandscapeCanStillBeChosen)
{
    // With no current orientation and no device orientation, the only permitted value, 1, is
    // taken.
    ui->m_uiOrientation = 0;
    tarnex::TXDeviceInfo::s_deviceOrient = tarnex::kOrientationUnset;
    ui->handleEventSetPermittedOrientations(1, false);
    EXPECT_EQ(ui->m_uiOrientation, 1u);
    ui->m_uiOrientation = 0;
    // With the device reporting portrait and both 1 and 2 permitted, 2 is chosen over 1.
    tarnex::TXDeviceInfo::s_deviceOrient = tarnex::kOrientationPortrait;
    ui->handleEventSetPermittedOrientations(1 | 2, false);
    EXPECT_EQ(ui->m_uiOrientation, 2u);
    // The device orientation is a static, so it is reset here and no later test inherits portrait.
    tarnex::TXDeviceInfo::s_deviceOrient = tarnex::kOrientationUnset;
}

TEST_F(PresenterOrientation, RotationAndBoundsTakeTheWalkWithoutStoringIt)
{
    ui->m_permittedOrientations = 1 | 4;
    ui->m_uiOrientation = 1;
    // 8 is refused, so the walk goes on to 4. For the next call, 2 is refused and the walk wraps
    // to 1. m_uiOrientation stays 1 throughout.
    EXPECT_EQ(ui->updateRotationAndBounds(8), 4u);
    EXPECT_EQ(ui->updateRotationAndBounds(2), 1u);
    EXPECT_EQ(ui->m_uiOrientation, 1u);
}

TEST_F(PresenterOrientation, InterfaceOrientationsAndAngles)
{
    struct Case {
        unsigned screen;
        int interface;
        float radians;
    };
    // The four screen bits map to interface values and to quarter turns of 0, π/2, π and 3π/2. Any
    // other value, such as 0 or 16, maps to interface 1 and an angle of 0.
    const Case cases[] = {
        {1, 3, 0.0f},
        {2, 1, 1.5707964f},
        {4, 4, 3.1415927f},
        {8, 2, 4.712389f},
        {0, 1, 0.0f},
        {16, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(UIManager::screenOrientationToUIInterfaceOrientation(c.screen), c.interface);
        EXPECT_FLOAT_EQ(UIManager::screenOrientationToRadians(c.screen), c.radians);
    }
}

TEST_F(PresenterOrientation, APortraitDisplayTurnsTheLandscapeViewsAboutTheirCentre)
{
    tarnex::TXDeviceInfo::s_screenWidthL = 1024;
    tarnex::TXDeviceInfo::s_screenHeightL = 768;
    MPP_UIView* root = ui->m_pMainViewController->_get_view();
    // On a landscape-natural display, the views sit at the origin with no rotation.
    application.m_bPortraitNatural = false;
    CallRecord::Clear();
    ui->applyDeviceOrientationRotation();
    ExpectPlaced(root, 0, 0, 1024, 768, 0.0f);
    EXPECT_EQ(CallRecord::Count("GameApplication::placeViews(0, 0, 1024, 768, 0)"), 1);

    application.m_bPortraitNatural = true;
    CallRecord::Clear();
    ui->applyDeviceOrientationRotation();
    // A 768×1024 portrait display has its centre at (384, 512). A 1024×768 frame centred there has
    // its origin at (384−512, 512−384), which is (−128, 128).
    ExpectPlaced(root, -128, 128, 1024, 768, 4.712389f);
    // The recorder stores radians times 1000, truncated: 4712.389 becomes 4712.
    EXPECT_EQ(CallRecord::Count("GameApplication::placeViews(-128, 128, 1024, 768, 4712)"), 1);
    // The display size is static, so it is reset to zero for later tests.
    tarnex::TXDeviceInfo::s_screenWidthL = 0;
    tarnex::TXDeviceInfo::s_screenHeightL = 0;
}

TEST_F(PresenterOrientation, LeavingAGameForTheMenuCanForceLandscape)
{
    ui->m_uiOrientation = 2;
    // A non-null value forces landscape on the application, with fromDevice false, and narrows
    // both the current and the permitted orientation to 1.
    ui->handleEvent(kUiBackToMenu, value(1));
    EXPECT_EQ(CallRecord::Count("GameApplication::forceOrientation(1, 0)"), 1);
    EXPECT_EQ(ui->m_uiOrientation, 1u);
    EXPECT_EQ(ui->m_permittedOrientations, 1u);
    // Clearing first keeps the earlier forced call out of the next count.
    CallRecord::Clear();
    ui->handleEvent(kUiBackToMenu, nullptr);
    EXPECT_EQ(CallRecord::Count("GameApplication::forceOrientation("), 0);
}

// Nothing in the game sets the flag; the root controller honours it.
TEST_F(PresenterOrientation, TheRootControllerRefusesRotationWhileAutorotationIsOff)
{
    MainViewController* root = ui->m_pMainViewController;
    // With the flag clear, portrait is accepted. With the flag set, both portrait and
    // landscape-left are refused.
    EXPECT_EQ(root->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait), 1);
    ui->m_flags |= UIManager::kFlagAutorotationOff;
    EXPECT_EQ(root->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait), 0);
    EXPECT_EQ(root->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft), 0);
}
