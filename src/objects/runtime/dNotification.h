#pragma once
// A notification: its sender, its name and optional user information, each
// retained. Nothing in the game posts or observes notifications.

#include "objects/runtime/dClass.h"

namespace dCocoa {

class dDict;
class dString;

class dNotification : public dObject {
    D_DECLARE_CLASS(dNotification, dObject)

public:
    // Sender and name are required; userInfo may be null.
    virtual dNotification* initWithParams(dObject* sender, const dString* name, dDict* userInfo);
    dObject* sender() const { return m_pSender; }
    dString* name() const { return m_pName; }
    dDict* userInfo() const { return m_pUserInfo; }

protected:
    dNotification() = default;
    void dealloc() override;

private:
    dObject* m_pSender = nullptr;
    dString* m_pName = nullptr;
    dDict* m_pUserInfo = nullptr;
};

} // namespace dCocoa
