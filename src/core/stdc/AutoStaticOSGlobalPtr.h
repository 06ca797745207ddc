#pragma once
// A static holder of the process-wide T registered under `kId`: declared at
// namespace scope, it takes the global at static initialisation (creating a T
// on first use) and releases it at exit, destroying the T with the last
// reference. Every holder of one id shares one instance; all holders of an id
// must use the same T.

#include "core/stdc/OSGlobal.h"

#include <new>

namespace Qorv::StdC {

template <typename T, uint32_t kId> class AutoStaticOSGlobalPtr {
public:
    AutoStaticOSGlobalPtr()
        : m_pNode(static_cast<Node*>(GetOSGlobal(kId, &Create)))
    {
    }
    ~AutoStaticOSGlobalPtr()
    {
        if (m_pNode && ReleaseOSGlobal(m_pNode))
            delete m_pNode;
    }
    AutoStaticOSGlobalPtr(const AutoStaticOSGlobalPtr&) = delete;
    AutoStaticOSGlobalPtr& operator=(const AutoStaticOSGlobalPtr&) = delete;

    // Null only when memory ran out at start-up.
    T* get() const { return m_pNode ? &m_pNode->mValue : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

private:
    struct Node : OSGlobalNode {
        T mValue {};
    };

    static OSGlobalNode* Create() { return new (std::nothrow) Node; }

    Node* m_pNode;
};

} // namespace Qorv::StdC
