/*
 * Registers ViewBase under MPP_UIView and implements its initialiser.
 */
#include "flow/ViewBase.h"

D_IMPLEMENT_CLASS(ViewBase, "ViewBase", MPP_UIView)

ViewBase* ViewBase::init()
{
    dCocoa::dObject::init();
    return this;
}
