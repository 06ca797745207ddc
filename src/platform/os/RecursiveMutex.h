#pragma once
// A recursive lock that needs no constructor call and no memory: its all-zero
// state is "unlocked", so an object in static storage works before any static
// initializer has run (the general heap's lock). Waiters spin briefly, then
// sleep on a kernel futex.

#include <atomic>
#include <cstdint>

namespace Platform::Os {

class RecursiveMutex {
public:
    constexpr RecursiveMutex() = default;
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    // Takes the lock; the owner may take it again (each Lock needs an Unlock).
    void Lock();
    // Takes the lock when it is free or already ours; false otherwise.
    bool TryLock();
    // Releases one level; only the owner may call it.
    void Unlock();

    // True when the calling thread holds the lock.
    bool IsOwnedByCaller() const;

private:
    static constexpr int kSpinCount = 256;

    void LockSlow();

    std::atomic<uint32_t> m_state {0}; // 0 free, 1 held, 2 held and maybe waited for
    std::atomic<uint64_t> m_owner {0}; // id of the holding thread, 0 when free
    uint32_t m_recursion = 0; // written by the owner only
};

} // namespace Platform::Os
