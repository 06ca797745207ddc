/*
 * Records each call it gets through CallRecord and keeps only the state that the header's getters
 * read back: the sub-controller list, the modal controller and the hidden flag. Float arguments
 * are recorded as integers, and durations and angles are first scaled by 1000, so 0.3 s is
 * recorded as 300.
 */
#include "shell/game/MainViewController.h"

#include "platform/os/CallRecord.h"

namespace Qorv::VantryDavivov {

using Platform::Os::CallRecord;

void MainViewController::initWithNibName(const char*, const char*)
{
    CallRecord::Add("MainViewController::initWithNibName");
}

void MainViewController::attachToGLView(void*)
{
    CallRecord::Add("MainViewController::attachToGLView");
}

void MainViewController::setViewHidden(bool hidden)
{
    // Only the flag is stored. Unlike the other methods, nothing is recorded here.
    m_bViewHidden = hidden;
}

void MainViewController::addSubController(BaseViewController* controller)
{
    // Null and duplicate pointers are appended as given, and the list is never pruned here.
    m_SubControllers.push_back(controller);
    CallRecord::Add("MainViewController::addSubController");
}

void MainViewController::willAnimateRotationToInterfaceOrientation(int orientation, float duration)
{
    CallRecord::Add("MainViewController::willAnimateRotationToInterfaceOrientation",
        {orientation, (long long)(duration * 1000.0f)});
}

void MainViewController::presentModalViewController(void* controller, bool animated)
{
    // Replaces any earlier modal controller without recording which one it was.
    m_pModal = controller;
    CallRecord::Add("MainViewController::presentModalViewController", {animated});
}

void MainViewController::dismissModalViewControllerAnimated(bool animated)
{
    m_pModal = nullptr;
    CallRecord::Add("MainViewController::dismissModalViewControllerAnimated", {animated});
}

void MainViewController::placeView(float x, float y, float width, float height, float radians)
{
    // Frame values are truncated toward zero, so 10.7 becomes 10. Radians are kept to thousandths,
    // so 1.5708 is recorded as 1570.
    CallRecord::Add("MainViewController::placeView",
        {(long long)x, (long long)y, (long long)width, (long long)height,
            (long long)(radians * 1000.0f)});
}

} // namespace Qorv::VantryDavivov
