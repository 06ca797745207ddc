/*
 * Initialises a notification by retaining each of its three members, and releases them at dealloc.
 */
#include "objects/runtime/dNotification.h"

#include "objects/runtime/dDict.h"
#include "objects/runtime/dString.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dNotification, "dNotification", dObject)

dNotification* dNotification::initWithParams(dObject* sender, const dString* name, dDict* userInfo)
{
    dObject::init();
    // The assertion only traces an error: a null sender or name is stored as null and
    // initialisation goes on.
    __TheConsoleAssert(
        sender != nullptr && name != nullptr, "a notification needs a sender and a name");
    m_pSender = sender == nullptr ? nullptr : sender->retain();
    m_pName = name == nullptr ? nullptr : name->retain();
    m_pUserInfo = userInfo == nullptr ? nullptr : userInfo->retain();
    return this;
}

void dNotification::dealloc()
{
    for (dObject* member :
        {m_pSender, static_cast<dObject*>(m_pName), static_cast<dObject*>(m_pUserInfo)}) {
        if (member != nullptr) {
            member->release();
        }
    }
    // The members are cleared after the loop, because the loop worked on copies of the pointers.
    m_pSender = nullptr;
    m_pName = nullptr;
    m_pUserInfo = nullptr;
    dObject::dealloc();
}

} // namespace dCocoa
