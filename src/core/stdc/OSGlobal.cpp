#include "core/stdc/OSGlobal.h"

#include <mutex>

namespace Qorv::StdC {

namespace {

// The list head is a sentinel node; the lock is recursive so that a creator
// may itself look up other globals.
struct Registry {
    OSGlobalNode head;
    std::recursive_mutex mutex;

    Registry() { head.mpNext = head.mpPrev = &head; }

    OSGlobalNode* Find(uint32_t id)
    {
        for (OSGlobalNode* n = head.mpNext; n != &head; n = n->mpNext) {
            if (n->mnId == id)
                return n;
        }
        return nullptr;
    }

    void LinkFront(OSGlobalNode* node)
    {
        node->mpNext = head.mpNext;
        node->mpPrev = &head;
        head.mpNext->mpPrev = node;
        head.mpNext = node;
    }
};

// Built on first use and never destroyed, so holders released at exit in any
// order still find it.
Registry& GetRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

OSGlobalNode* GetOSGlobal(uint32_t id, OSGlobalNode* (*create)())
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    OSGlobalNode* node = registry.Find(id);
    if (!node && create) {
        node = create();
        if (!node)
            return nullptr;
        node->mnId = id;
        node->mnRefCount = 0;
        registry.LinkFront(node);
    }
    if (node)
        ++node->mnRefCount;
    return node;
}

bool ReleaseOSGlobal(OSGlobalNode* node)
{
    if (!node)
        return false;
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    if (node->mnRefCount <= 0 || --node->mnRefCount > 0)
        return false;
    node->mpPrev->mpNext = node->mpNext;
    node->mpNext->mpPrev = node->mpPrev;
    node->mpNext = node->mpPrev = nullptr;
    return true;
}

} // namespace Qorv::StdC
