#pragma once
// Counts the allocations and frees made while watching: those of the shared
// general heap always, and those of the C heap too where the address
// sanitizer lets us hook it (WatchesCHeap). One watch at a time, on the
// thread that steps the code under test.

#include <cstdint>

namespace TestSupport {

class HeapWatch {
public:
    // Whether C-heap operations are counted in this build.
    static bool WatchesCHeap();

    // Starts counting from 0; false when the C-heap hooks could not be set.
    bool start();
    void stop();

    uint64_t generalOperations() const { return m_generalAfter - m_generalBefore; }
    long cHeapOperations() const;

private:
    uint64_t m_generalBefore = 0;
    uint64_t m_generalAfter = 0;
};

} // namespace TestSupport
