#pragma once
// The process-wide recursive lock that the audio system's client lock can be
// routed to, so that other code of the process can hold the same lock.

namespace Qorv::Audio {

class GlobalLock {
public:
    static void Lock();
    static void Unlock();
    // Whether the calling thread holds it.
    static bool IsHeld();
};

} // namespace Qorv::Audio
