// The orientations the UI may take and the one it has. The status-bar
// orientation it sets is the host application's single variable, which the
// display and its views read too.
#include "flow/UIManager.h"

#include "engine/txscreen/TXDeviceInfo.h"
#include "flow/MainViewController.h"
#include "objects/views/MPP_UIView.h"
#include "shell/framework/host/PlatformApplication.h"
#include "shell/game/GameApplication.h"

using namespace Qorv::VantryDavivov;

namespace {

// The first of up to four candidates that `permitted` allows, each the
// previous one shifted right (8 after 1); 2 when none is.
unsigned WalkToPermitted(unsigned candidate, unsigned permitted)
{
    for (int i = 0; i < 4; ++i) {
        if ((candidate & permitted) != 0)
            return candidate;
        candidate >>= 1;
        if (candidate == 0)
            candidate = 8;
    }
    return 2;
}

} // namespace

void UIManager::handleEventSetPermittedOrientations(unsigned permitted, bool)
{
    // Before any orientation is known the walk starts from the device's (or
    // landscape): from 0 it would never try orientation 1.
    unsigned start = m_uiOrientation;
    if (start == 0)
        start = unsigned(tarnex::TXDeviceInfo::s_deviceOrient);
    if (start == 0)
        start = 1;
    m_permittedOrientations = permitted;
    m_uiOrientation = WalkToPermitted(start, permitted);
    const int interfaceOrientation = screenOrientationToUIInterfaceOrientation(m_uiOrientation);
    Qorv::Brisel::PlatformApplication::Shared().SetStatusBarOrientation(interfaceOrientation);
    m_pMainViewController->willAnimateRotationToInterfaceOrientation(
        UIInterfaceOrientation(interfaceOrientation), 0.0);
}

unsigned UIManager::updateRotationAndBounds(unsigned orientation)
{
    const unsigned chosen = WalkToPermitted(orientation, m_permittedOrientations);
    applyDeviceOrientationRotation();
    return chosen;
}

void UIManager::applyDeviceOrientationRotation()
{
    const float width = float(tarnex::TXDeviceInfo::s_screenWidthL);
    const float height = float(tarnex::TXDeviceInfo::s_screenHeightL);
    GameApplication* application = GameApplication::mApplication;
    // A display that is naturally portrait shows the landscape UI turned by
    // three quarters, centred on the same point.
    const bool turned = application != nullptr && application->m_bPortraitNatural;
    const float x = turned ? (height - width) / 2.0f : 0.0f;
    const float y = turned ? (width - height) / 2.0f : 0.0f;
    const float radians = turned ? 4.712389f : 0.0f;
    MPP_UIView* root = m_pMainViewController->_get_view();
    root->_set_frame(CGRect {{x, y}, {width, height}});
    root->_set_transform(CGAffineTransformMakeRotation(radians));
    if (application != nullptr)
        application->placeViews(x, y, width, height, radians);
}

int UIManager::screenOrientationToUIInterfaceOrientation(unsigned orientation)
{
    switch (orientation) {
    case 1:
        return 3;
    case 2:
        return 1;
    case 4:
        return 4;
    case 8:
        return 2;
    default:
        return 1;
    }
}

float UIManager::screenOrientationToRadians(unsigned orientation)
{
    switch (orientation) {
    case 2:
        return 1.5707964f;
    case 4:
        return 3.1415927f;
    case 8:
        return 4.712389f;
    default:
        return 0.0f;
    }
}
