#pragma once
// Thread objects made and destroyed in one place.

#include "core/thread/Thread.h"

namespace Qorv::Thread {

class ThreadFactory {
public:
    // A new Thread object, or null when memory runs out.
    static Thread* CreateThread();
    // Destroys a Thread object, releasing its record (a running thread carries on).
    static void DestroyThread(Thread* thread);
};

} // namespace Qorv::Thread
