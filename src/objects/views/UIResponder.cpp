/*
 * Registers UIResponder by name, with dObject as its base class.
 */
#include "objects/views/UIResponder.h"

D_IMPLEMENT_CLASS(UIResponder, "UIResponder", dCocoa::dObject)
