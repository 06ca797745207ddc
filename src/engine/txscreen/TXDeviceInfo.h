#pragma once
// Screen sizes, display scale, screen orientation and a few device facts,
// all static; cameras, the board and the dice read them.

#include <cstdint>

namespace tarnex {

// Bit values; 1 and 4 are the landscape orientations, 2 and 8 the portrait
// ones, 0 means unset.
enum ScreenOrientation : int {
    kOrientationUnset = 0,
    kOrientationLandscape = 1,
    kOrientationPortrait = 2,
    kOrientationLandscapeFlipped = 4,
    kOrientationPortraitUpsideDown = 8
};

class TXDeviceInfo {
public:
    // Reads the main screen's size (through s_pfnMainScreenSize) into every
    // size field and takes `orientation` when it is allowed; the flag is
    // not used.
    static void initialize(ScreenOrientation orientation, bool flag);
    // False when the orientation is current, 0 or not allowed; otherwise the
    // current size becomes the landscape- or portrait-role size.
    static bool setOrientation(ScreenOrientation orientation);
    static void setScreenSize(ScreenOrientation orientation, unsigned width, unsigned height);
    static void setDeviceOrientation(ScreenOrientation orientation)
    {
        s_deviceOrient = orientation;
    }
    // Platform device orientation (1 portrait, 2 upside down, 3 landscape
    // left, 4 landscape right) to ours; 0 for anything else.
    static ScreenOrientation convertOrientation(int deviceOrientation);
    // Platform interface orientation of the current screen orientation.
    static int getUIInterfaceOrientation();
    static void setUseLandscapeFrustum(bool use) { useLandscapeFrustum = use; }
    static bool shouldUseLandscapeFrustum() { return useLandscapeFrustum; }

    // Size of the main screen in points, installed by the object layer; the
    // default answers 0 x 0.
    static void (*s_pfnMainScreenSize)(float& width, float& height);

    static bool s_initialized;
    static int32_t s_deviceType;
    static int32_t s_deviceGeneration;
    static int32_t s_deviceArch;
    static int32_t s_osVersion;
    static int32_t s_allowedOrientations;
    static float s_displayScale;
    static ScreenOrientation s_deviceOrient;
    static ScreenOrientation s_orient;
    static int32_t s_nativeScreenWidth;
    static int32_t s_nativeScreenHeight;
    static float s_nativeScreenRatio;
    static int32_t s_unscaledNativeScreenWidth;
    static int32_t s_unscaledNativeScreenHeight;
    static float s_unscaledNativeScreenRatio;
    static int32_t s_screenWidth;
    static int32_t s_screenHeight;
    static float s_screenRatio;
    static int32_t s_screenWidthP;
    static int32_t s_screenHeightP;
    static int32_t s_screenWidthL;
    static int32_t s_screenHeightL;
    static bool s_deviceSupportsIAd;
    static bool s_deviceSupportsDisplayLink;
    static bool useLandscapeFrustum;
};

} // namespace tarnex
