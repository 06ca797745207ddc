/*
 * Holds the static screen and device state that other code reads. initialize derives the
 * architecture from type and generation, reads the main screen size once through
 * s_pfnMainScreenSize and copies it into the native, unscaled, current, portrait and landscape
 * fields. setOrientation then picks the current size from the landscape or portrait pair, and
 * setScreenSize overrides the current and portrait size. The two conversions map between platform
 * orientation codes and the bit values of ScreenOrientation. initialize reads the device type,
 * generation and the size function, so they need to be set before it runs.
 */
#include "engine/txscreen/TXDeviceInfo.h"

namespace tarnex {

namespace {
// Default size reader; without an installed reader initialize leaves every size at 0 and every
// ratio at 0.
void noScreen(float& width, float& height)
{
    width = 0.0f;
    height = 0.0f;
}

// A zero height gives a ratio of 0 instead of a division by zero; 1024 x 768 gives about 1.333.
float ratioOf(int32_t width, int32_t height)
{
    return height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
}

// Examples: type 0 generation 2 gives 1, type 1 generation 3 gives 3, type 2 gives 4 for any
// generation; a pair matching no case keeps the current architecture.
int32_t architectureOf(int32_t type, int32_t generation, int32_t current)
{
    if (type == 0 && (generation == 1 || generation == 2))
        return 1;
    if (type == 1 && generation == 2)
        return 2;
    if ((type == 0 || type == 1) && (generation == 3 || generation == 4))
        return generation;
    if (type == 2)
        return 4;
    if (type == 3)
        return 5;
    return current;
}
} // namespace

void (*TXDeviceInfo::s_pfnMainScreenSize)(float&, float&) = &noScreen;
bool TXDeviceInfo::s_initialized = false;
int32_t TXDeviceInfo::s_deviceType = -1;
int32_t TXDeviceInfo::s_deviceGeneration = 0;
int32_t TXDeviceInfo::s_deviceArch = 0;
int32_t TXDeviceInfo::s_osVersion = -1;
// All bits set, so each of the four orientations passes the allowed-mask test by default.
int32_t TXDeviceInfo::s_allowedOrientations = 255;
float TXDeviceInfo::s_displayScale = 1.0f;
ScreenOrientation TXDeviceInfo::s_deviceOrient = kOrientationLandscape;
ScreenOrientation TXDeviceInfo::s_orient = kOrientationUnset;
int32_t TXDeviceInfo::s_nativeScreenWidth = 0;
int32_t TXDeviceInfo::s_nativeScreenHeight = 0;
float TXDeviceInfo::s_nativeScreenRatio = 0.0f;
int32_t TXDeviceInfo::s_unscaledNativeScreenWidth = 0;
int32_t TXDeviceInfo::s_unscaledNativeScreenHeight = 0;
float TXDeviceInfo::s_unscaledNativeScreenRatio = 0.0f;
int32_t TXDeviceInfo::s_screenWidth = 0;
int32_t TXDeviceInfo::s_screenHeight = 0;
float TXDeviceInfo::s_screenRatio = 0.0f;
int32_t TXDeviceInfo::s_screenWidthP = 0;
int32_t TXDeviceInfo::s_screenHeightP = 0;
int32_t TXDeviceInfo::s_screenWidthL = 0;
int32_t TXDeviceInfo::s_screenHeightL = 0;
bool TXDeviceInfo::s_deviceSupportsIAd = false;
bool TXDeviceInfo::s_deviceSupportsDisplayLink = false;
bool TXDeviceInfo::useLandscapeFrustum = false;

void TXDeviceInfo::initialize(ScreenOrientation orientation, bool)
{
    // The default type -1 matches no case, so the architecture stays as it is unless the type was
    // set first.
    s_deviceArch = architectureOf(s_deviceType, s_deviceGeneration, s_deviceArch);
    s_deviceSupportsIAd = false;
    s_deviceSupportsDisplayLink = false;
    s_displayScale = 1.0f;

    float w = 0.0f;
    float h = 0.0f;
    s_pfnMainScreenSize(w, h);
    // The float sizes are truncated toward zero, so fractional points are lost.
    const auto width = static_cast<int32_t>(w);
    const auto height = static_cast<int32_t>(h);
    const float ratio = ratioOf(width, height);
    // Portrait and landscape pairs get the same width and height, so setOrientation does not swap
    // them unless one pair is changed later.
    s_unscaledNativeScreenWidth = s_nativeScreenWidth = s_screenWidth = width;
    s_unscaledNativeScreenHeight = s_nativeScreenHeight = s_screenHeight = height;
    s_screenWidthP = s_screenWidthL = width;
    s_screenHeightP = s_screenHeightL = height;
    s_unscaledNativeScreenRatio = s_nativeScreenRatio = s_screenRatio = ratio;

    // Same acceptance test as setOrientation, but the sizes need no update since they were all
    // just set.
    if (orientation != s_orient && orientation != kOrientationUnset
        && (s_allowedOrientations & orientation) != 0)
        s_orient = orientation;
    s_initialized = true;
}

bool TXDeviceInfo::setOrientation(ScreenOrientation orientation)
{
    // Example: allowed mask 5 (both landscape bits) and a request of 2 gives 5 & 2 = 0, so it is
    // rejected.
    if (orientation == s_orient || orientation == kOrientationUnset
        || (s_allowedOrientations & orientation) == 0)
        return false;
    s_orient = orientation;
    // The flipped and upside-down variants use the size pair of their base role.
    const bool landscape
        = orientation == kOrientationLandscape || orientation == kOrientationLandscapeFlipped;
    s_screenWidth = landscape ? s_screenWidthL : s_screenWidthP;
    s_screenHeight = landscape ? s_screenHeightL : s_screenHeightP;
    s_screenRatio = ratioOf(s_screenWidth, s_screenHeight);
    return true;
}

void TXDeviceInfo::setScreenSize(ScreenOrientation orientation, unsigned width, unsigned height)
{
    // Only the portrait pair changes; the landscape pair keeps its earlier value, and the
    // orientation is taken without the allowed-mask test.
    s_screenWidth = s_screenWidthP = static_cast<int32_t>(width);
    s_screenHeight = s_screenHeightP = static_cast<int32_t>(height);
    s_orient = orientation;
    s_screenRatio = ratioOf(s_screenWidth, s_screenHeight);
}

ScreenOrientation TXDeviceInfo::convertOrientation(int deviceOrientation)
{
    // The inverse of the four named cases in getUIInterfaceOrientation.
    switch (deviceOrientation) {
    case 1:
        return kOrientationPortrait;
    case 2:
        return kOrientationPortraitUpsideDown;
    case 3:
        return kOrientationLandscape;
    case 4:
        return kOrientationLandscapeFlipped;
    default:
        return kOrientationUnset;
    }
}

int TXDeviceInfo::getUIInterfaceOrientation()
{
    switch (s_orient) {
    case kOrientationLandscape:
        return 3;
    case kOrientationPortrait:
        return 1;
    case kOrientationLandscapeFlipped:
        return 4;
    case kOrientationPortraitUpsideDown:
        return 2;
    default:
        break;
    }
    // For a value that is not one of the four named bits: 3, 5, 6 and 7 give 0, and 0 (unset)
    // gives -1.
    const int value = s_orient;
    return value >= 1 && value <= 8 ? 0 : value - 1;
}

} // namespace tarnex
