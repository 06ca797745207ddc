#pragma once
// A poster class with no behaviour of its own, its message-name constant
// and its (always empty) request list.

#include "objects/runtime/CArrayT.h"
#include "objects/runtime/dStaticString.h"

class CObjectPoster : public dCocoa::dObject {
    D_DECLARE_CLASS(CObjectPoster, dCocoa::dObject)

public:
    static dCocoa::CArrayT<dCocoa::dObject*> m_lRequests;

protected:
    CObjectPoster() = default;
};

// "kMessage".
extern dCocoa::dStaticString __sNotif_CObjectPosterkMessage;
