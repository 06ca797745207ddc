/*
 * Defines CObjectPoster's class implementation, its static request list and its message-name
 * constant.
 */
#include "objects/runtime/CObjectPoster.h"

D_IMPLEMENT_CLASS(CObjectPoster, "CObjectPoster", dCocoa::dObject)

dCocoa::CArrayT<dCocoa::dObject*> CObjectPoster::m_lRequests;

dCocoa::dStaticString __sNotif_CObjectPosterkMessage(u"kMessage");
