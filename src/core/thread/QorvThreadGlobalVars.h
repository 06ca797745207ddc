#pragma once
// Process-wide state of the threading layer, private to it: a pool of 32
// thread records claimed by compare-and-swap, with the heap behind it, and
// the layer's lock. Never destroyed, so threads still running at exit stay safe.

#include "core/thread/Mutex.h"
#include "core/thread/QorvThreadDynamicData.h"

#include <atomic>

namespace Qorv::Thread {

class QorvThreadGlobalVars {
public:
    static constexpr int kPoolSize = 32;

    static QorvThreadGlobalVars& Get();

    // A fresh record (reference count 0) from the first free pool slot, else
    // from the heap; null when memory runs out.
    QorvThreadDynamicData* AcquireRecord();
    // Destroys a record and frees its slot or memory.
    void DestroyRecord(QorvThreadDynamicData* record);

    int CountPoolSlotsInUse() const;
    Mutex& GetMutex() { return m_mutex; }

private:
    QorvThreadGlobalVars() = default;

    struct alignas(QorvThreadDynamicData) Slot {
        unsigned char bytes[sizeof(QorvThreadDynamicData)];
    };
    Slot m_pool[kPoolSize];
    std::atomic<int> m_inUse[kPoolSize] = {};
    Mutex m_mutex;
};

} // namespace Qorv::Thread
