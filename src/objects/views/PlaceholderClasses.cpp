// Class records of the toolkit classes that carry no behaviour here.
#include "objects/views/GKPeerPickerController.h"
#include "objects/views/UIActivityIndicatorView.h"
#include "objects/views/UIAlertView.h"

D_IMPLEMENT_CLASS(UIAlertView, "UIAlertView", MPP_UIView)
D_IMPLEMENT_CLASS(UIActivityIndicatorView, "UIActivityIndicatorView", MPP_UIView)
D_IMPLEMENT_CLASS(GKPeerPickerController, "GKPeerPickerController", dCocoa::dObject)
