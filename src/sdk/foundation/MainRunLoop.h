#pragma once
// The main thread's run loop as the SDK sees it. The host installs its run
// loop at launch and removes it when the run ends; the installing thread is
// the main thread. Main-thread timers (Timer) run on it, and the main queue
// (MainQueue) is drained in each of its passes. Before a loop is installed
// (and after it is removed) timers and queued work wait.

namespace Platform::Os {
class RunLoop;
}

namespace Korrin::Foundation {

class MainRunLoop {
public:
    // Main thread; replaces a loop installed before.
    static void install(Platform::Os::RunLoop* loop);
    // Removes the loop if it is the installed one; its timers stop for good.
    static void uninstall(Platform::Os::RunLoop* loop);
    // The installed loop, or null; main thread only.
    static Platform::Os::RunLoop* current();
    // True on the thread that installed the loop (false before any install).
    static bool isMainThread();
};

} // namespace Korrin::Foundation
