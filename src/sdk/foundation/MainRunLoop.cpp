/*
 * Records the installed run loop, the id of the pass observer registered on it, and the id of the
 * installing thread. install first removes any earlier loop, then hooks a main-queue drain into
 * every pass of the new one. uninstall acts only on the current loop and detaches all timers
 * before dropping the observer and the pointer.
 */
#include "sdk/foundation/MainRunLoop.h"

#include "platform/os/RunLoop.h"
#include "sdk/foundation/MainQueue.h"
#include "sdk/foundation/Timer.h"

#include <atomic>
#include <thread>

namespace Korrin::Foundation {

namespace {

Platform::Os::RunLoop* g_Loop = nullptr;
uint32_t g_Observer = 0;
// Atomic because isMainThread reads it from any thread while install writes it.
std::atomic<std::thread::id> g_MainThread {std::thread::id()};

} // namespace

void MainRunLoop::install(Platform::Os::RunLoop* loop)
{
    if (g_Loop != nullptr)
        uninstall(g_Loop);
    // Set even for a null loop, and kept after uninstall.
    g_MainThread.store(std::this_thread::get_id());
    g_Loop = loop;
    if (loop != nullptr)
        g_Observer = loop->AddPassObserver([] { MainQueue::drain(); });
}

void MainRunLoop::uninstall(Platform::Os::RunLoop* loop)
{
    if (loop == nullptr || loop != g_Loop)
        return;
    // Runs before the loop pointer is cleared, because Timer::detach reaches the loop through
    // current().
    Timer::detachAll();
    loop->RemovePassObserver(g_Observer);
    g_Observer = 0;
    g_Loop = nullptr;
}

Platform::Os::RunLoop* MainRunLoop::current()
{
    return g_Loop;
}

bool MainRunLoop::isMainThread()
{
    return g_MainThread.load() == std::this_thread::get_id()
        && g_MainThread.load() != std::thread::id();
}

} // namespace Korrin::Foundation
