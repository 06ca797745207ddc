#pragma once
// The process-wide registry of named globals, through which libraries share
// singletons by a 32-bit id. A shared object embeds an OSGlobalNode at its
// start. The registry has a lock of its own; every call is thread-safe.

#include <cstdint>

namespace Qorv::StdC {

struct OSGlobalNode {
    OSGlobalNode* mpNext = nullptr; // circular list, linked by the registry
    OSGlobalNode* mpPrev = nullptr;
    uint32_t mnId = 0;
    int32_t mnRefCount = 0;
};

// Finds the node of `id`; when there is none and `create` is given, calls it
// (under the registry's lock) and registers the node it returns. A found or
// created node gains a reference. Null when there is none and none was made.
OSGlobalNode* GetOSGlobal(uint32_t id, OSGlobalNode* (*create)());

// Drops a reference; the last one unregisters the node (the caller then
// destroys it). True when that was the last reference.
bool ReleaseOSGlobal(OSGlobalNode* node);

} // namespace Qorv::StdC
