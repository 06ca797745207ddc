#pragma once
// A peer picker that offers no peers.

#include "objects/runtime/dClass.h"

class GKPeerPickerController : public dCocoa::dObject {
    D_DECLARE_CLASS(GKPeerPickerController, dCocoa::dObject)

public:
    static dCocoa::dObject* peerPickerController(GKPeerPickerController*, unsigned long)
    {
        return nullptr;
    }

protected:
    GKPeerPickerController() = default;
};
