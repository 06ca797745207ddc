/*
 * Registers ViewControllerBase under MPP_UIViewController; its initialiser also clears the parent.
 */
#include "flow/ViewControllerBase.h"

D_IMPLEMENT_CLASS(ViewControllerBase, "ViewControllerBase", MPP_UIViewController)

ViewControllerBase* ViewControllerBase::init()
{
    dCocoa::dObject::init();
    m_pParent = nullptr;
    return this;
}
