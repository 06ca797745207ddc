/*
 * Tests for device screen state: initialisation from a stubbed main-screen size, orientation
 * changes limited by the allowed mask, the mapping between device orientation codes and the
 * engine's, and moving rectangles into native screen coordinates. The fixture stubs the size
 * callback at 1024.7 x 768.2, allows every orientation and initialises in landscape before each
 * test. After each test it resets the callback to zero and the mask to 255. The orientation and
 * sizes are static members shared by all tests, so each test depends on this setup.
 */
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txmath/TXRect.h"
#include "engine/txutility/TXUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnex;

class TXDeviceInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fractional size is expected to become 1024 x 768, so 1024.7 is truncated rather than
        // rounded to 1025.
        TXDeviceInfo::s_pfnMainScreenSize = [](float& w, float& h) {
            w = 1024.7f;
            h = 768.2f;
        };
        TXDeviceInfo::s_orient = kOrientationUnset;
        // A mask of 255 allows every orientation.
        TXDeviceInfo::s_allowedOrientations = 255;
        TXDeviceInfo::initialize(kOrientationLandscape, false);
    }
    void TearDown() override
    {
        TXDeviceInfo::s_pfnMainScreenSize = [](float& w, float& h) { w = h = 0.0f; };
        TXDeviceInfo::s_allowedOrientations = 255;
    }
};

TEST_F(TXDeviceInfoTest, InitializeTakesTheMainScreen)
{
    EXPECT_TRUE(TXDeviceInfo::s_initialized);
    EXPECT_EQ(TXDeviceInfo::s_nativeScreenWidth, 1024);
    EXPECT_EQ(TXDeviceInfo::s_screenHeightP, 768);
    EXPECT_FLOAT_EQ(TXDeviceInfo::s_screenRatio, 1024.0f / 768.0f);
    EXPECT_EQ(TXDeviceInfo::s_orient, kOrientationLandscape);
}

TEST_F(TXDeviceInfoTest, SetOrientationRefusesCurrentUnsetAndForbidden)
{
    // Setting the current orientation and setting unset both return false, and a portrait request
    // is refused once the mask holds only the two landscape values, leaving the orientation
    // unchanged.
    EXPECT_FALSE(TXDeviceInfo::setOrientation(kOrientationLandscape));
    EXPECT_FALSE(TXDeviceInfo::setOrientation(kOrientationUnset));
    TXDeviceInfo::s_allowedOrientations = kOrientationLandscape | kOrientationLandscapeFlipped;
    EXPECT_FALSE(TXDeviceInfo::setOrientation(kOrientationPortrait));
    EXPECT_EQ(TXDeviceInfo::s_orient, kOrientationLandscape);
    EXPECT_TRUE(TXDeviceInfo::setOrientation(kOrientationLandscapeFlipped));
    EXPECT_EQ(TXDeviceInfo::getUIInterfaceOrientation(), 4);

    // The ratio is width over height: 600 / 800 gives 0.75.
    TXDeviceInfo::setScreenSize(kOrientationPortrait, 600, 800);
    EXPECT_EQ(TXDeviceInfo::s_screenWidth, 600);
    EXPECT_FLOAT_EQ(TXDeviceInfo::s_screenRatio, 0.75f);
}

TEST_F(TXDeviceInfoTest, OrientationCodes)
{
    // Device codes 1 to 4 map to the four orientations; 5 and 0 both map to unset.
    const int device[] = {1, 2, 3, 4, 5, 0};
    const ScreenOrientation ours[] = {kOrientationPortrait, kOrientationPortraitUpsideDown,
        kOrientationLandscape, kOrientationLandscapeFlipped, kOrientationUnset, kOrientationUnset};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(TXDeviceInfo::convertOrientation(device[i]), ours[i]) << device[i];
    TXDeviceInfo::s_orient = kOrientationPortraitUpsideDown;
    EXPECT_EQ(TXDeviceInfo::getUIInterfaceOrientation(), 2);
    TXDeviceInfo::s_orient = static_cast<ScreenOrientation>(3);
    EXPECT_EQ(TXDeviceInfo::getUIInterfaceOrientation(), 0);
    TXDeviceInfo::s_orient = static_cast<ScreenOrientation>(16);
    EXPECT_EQ(TXDeviceInfo::getUIInterfaceOrientation(), 15);
}

TEST_F(TXDeviceInfoTest, RectanglesMapToNativeCoordinates)
{
    // Native 1024 x 768; current size set per case.
    struct Case {
        ScreenOrientation orientation;
        ScreenOrigin corner;
        TXRectF in;
        TXRectF out;
    };
    // For portrait, a top-right origin gives x = 1024 - 10 - 30 = 984, and a bottom-left origin
    // gives y = 768 - 20 - 40 = 708. In landscape, width and height swap and y = 768 - 10 - 30 =
    // 728. In flipped landscape, x = 1024 - 20 - 40 = 964.
    const Case cases[] = {
        {kOrientationPortrait, kScreenOriginTopLeft, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {kOrientationPortrait, kScreenOriginTopRight, {10, 20, 30, 40}, {984, 20, 30, 40}},
        {kOrientationPortrait, kScreenOriginBottomLeft, {10, 20, 30, 40}, {10, 708, 30, 40}},
        {kOrientationPortraitUpsideDown, kScreenOriginTopLeft, {10, 20, 30, 40},
            {984, 708, 30, 40}},
        {kOrientationLandscape, kScreenOriginTopLeft, {10, 20, 30, 40}, {20, 728, 40, 30}},
        {kOrientationLandscapeFlipped, kScreenOriginTopLeft, {10, 20, 30, 40}, {964, 10, 40, 30}},
    };
    for (const Case& c : cases) {
        TXDeviceInfo::s_orient = c.orientation;
        TXRectF r = c.in;
        TXUtil::transformRectWithOrientation(r, c.corner);
        EXPECT_EQ(r, c.out) << c.orientation << " " << c.corner;
    }
    TXDeviceInfo::s_orient = kOrientationLandscape;
    // The integer rectangle overload is expected to map the same way as the float one for
    // landscape.
    TXRect integer {10, 20, 30, 40};
    TXUtil::transformRectWithOrientation(integer, kScreenOriginTopLeft);
    EXPECT_EQ(integer, (TXRect {20, 728, 40, 30}));
}

} // namespace
