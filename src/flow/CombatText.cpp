/*
 * Registers the builder for the "xibCombatText" layout, which creates the controller's two labels
 * and dresses the root view. postLoad centres those labels, and postUnload detaches and releases
 * them before running the base's own steps. Both go through the label pointers the builder sets,
 * and each checks them for null.
 */
#include "flow/CombatText.h"

#include "engine/txscreen/TXDeviceInfo.h"
#include "objects/runtime/dString.h"
#include "objects/views/CRegistrator.h"
#include "objects/views/UIColor.h"
#include "objects/views/UILabel.h"

namespace Qorv::VantryDavivov {

D_IMPLEMENT_CLASS(CombatText, "CombatText", BaseViewController)

namespace {

constexpr int kAutoresizingMask = 2; // index in the layout attributes
constexpr CGRect kStretch = {{0.0f, 0.0f}, {1.0f, 1.0f}};

UILabel* NewLabel()
{
    UILabel* label = UILabel::_alloc_impl();
    label->initWithFrame({{25.0f, 63.0f}, {580.0f, 186.0f}});
    label->_set_alpha(1.0f);
    label->nibAttributes[kAutoresizingMask] = 34;
    label->contentMode = 5;
    label->_set_contentStretch(kStretch);
    label->_set_hidden(0);
    label->_set_text(dCocoa::dString::stringWithUTF8String("."));
    return label;
}

// The builder of "xibCombatText" (a 1024 x 768 design).
void* BuildCombatText(MPP_UIViewController* controller, MPP_UIView* view)
{
    // Any controller that is not a CombatText gets null back, so the builder never writes labels
    // into another class.
    if (controller == nullptr
        || !controller->runtimeClass()->isSubclassOfClass(CombatText::staticClass()))
        return nullptr;
    auto* combat = static_cast<CombatText*>(controller);
    // Label 2 is created first but added after label 1, so it comes later in the subview list.
    combat->m_pLabel2 = NewLabel();
    combat->m_pLabel1 = NewLabel();
    view->_set_frame({{0.0f, 0.0f}, {768.0f, 1024.0f}});
    view->_set_alpha(1.0f);
    view->nibAttributes[kAutoresizingMask] = 18;
    view->_set_backgroundColor(UIColor::colorWithWhite(0.0f, 0.0f));
    view->_set_contentStretch(kStretch);
    view->_set_hidden(0);
    view->setTag(0);
    // The NoRetain adds leave the labels' creation references with the subview list;
    // RemoveAndRelease gives them back.
    view->addSubviewNoRetain(combat->m_pLabel1);
    view->addSubviewNoRetain(combat->m_pLabel2);
    return view;
}

const CRegistrator kCombatTextLayout(
    "xibCombatText", BuildCombatText, "CombatText", "MPP_UIView", 1024, 768);

void CentreOnScreen(MPP_UIView* view)
{
    CGRect frame = view->_get_frame();
    // For example, screen width 1024 and label width 580 give x = 222.
    frame.origin.x = (float(tarnex::TXDeviceInfo::s_screenWidth) - frame.size.width) / 2.0f;
    frame.origin.y = (float(tarnex::TXDeviceInfo::s_screenHeight) - frame.size.height) / 2.0f;
    view->_set_frame(frame);
}

void RemoveAndRelease(UILabel*& label)
{
    // Releases only while the label is still in a view, matching the reference its subview list
    // holds. The pointer is cleared either way, so a second call does nothing.
    if (label == nullptr)
        return;
    if (label->superview != nullptr) {
        label->removeFromSuperview(nullptr);
        label->release();
    }
    label = nullptr;
}

} // namespace

void CombatText::postLoad()
{
    if (m_pLabel2 != nullptr)
        CentreOnScreen(m_pLabel2);
    if (m_pLabel1 != nullptr)
        CentreOnScreen(m_pLabel1);
    BaseViewController::postLoad();
}

void CombatText::postUnload()
{
    RemoveAndRelease(m_pLabel1);
    RemoveAndRelease(m_pLabel2);
    BaseViewController::postUnload();
}

} // namespace Qorv::VantryDavivov
