#pragma once
// Autorelease pools. A pool takes over one reference of each object added
// to it and gives them back, first added first, when the pool is released.
// Pools nest as a stack: init() makes the new pool current, its release
// makes its parent current again and first drains any pool still open
// inside it. With no pool open, objects go to the static pool, which is
// drained only at shutdown or exit. Main thread only.

#include "objects/runtime/dArrayT.h"

namespace dCocoa {

class dArray;
class dTLS;

class dAutoPool : public dObject {
    D_DECLARE_CLASS(dAutoPool, dObject)

public:
    static constexpr long kChunkSize = 512;

    // The innermost open pool, or the static pool. Never null.
    static dAutoPool* currentPool();
    // The static pool, created on first use.
    static dAutoPool* topPool();

    // Opens the pool: it becomes the current one.
    dAutoPool* init() override;
    // Takes over one reference of `object`.
    void addObject(const dObject* object);

protected:
    dAutoPool() = default;
    void dealloc() override;

private:
    friend void shutdown_dAutoPool();
    static dTLS* currentSlot();

    dArrayT<dArray>* m_pChunks = nullptr;
    dAutoPool* m_pParent = nullptr;
    dAutoPool* m_pChild = nullptr;
};

// Drains and releases the static pool and the current-pool slot; later
// autoreleases go to a new static pool. Called by the application's
// shutdown and at exit.
void shutdown_dAutoPool();

} // namespace dCocoa
