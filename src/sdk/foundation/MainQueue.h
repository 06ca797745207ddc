#pragma once
// Work any thread hands to the main thread: it runs, in the order posted,
// in the next pass of the main run loop (MainRunLoop). Thread-safe.

#include <cstddef>
#include <functional>

namespace Korrin::Foundation {

class MainQueue {
public:
    static void async(std::function<void()> work);
    // Runs the work queued before the call (main thread; the run loop does
    // this in every pass); returns how many ran.
    static size_t drain();
    // Drops the queued work without running it.
    static void discard();
    static size_t pending();
};

} // namespace Korrin::Foundation
