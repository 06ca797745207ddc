#pragma once
// A one-shot countdown for game services that want to hear when a span of
// time has passed. While running it is one of the application's update
// listeners and checks its stopwatch on every update; once the duration is
// exceeded it stops and tells each of its listeners. Main thread only.

#include "core/stdc/Stopwatch.h"
#include "flow/ITimerListener.h"
#include "shell/framework/application/IApplication.h"
#include "shell/framework/application/ListenerVector.h"

#include <cstdint>

namespace Qorv::VantryDavivov {

class Timer : public Brisel::IUpdateListener {
public:
    // Stopped, duration 0 milliseconds, no listeners.
    Timer();
    // Stops (unregistering from the application) and frees the listener list.
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // The application whose update pass drives every timer: the game's module
    // sets itself at start-up and null at shutdown. Without one a started
    // timer measures time but is never asked to check it.
    static void SetApplication(Brisel::IApplication* application);

    // The duration in `units` (Qorv::StdC::Stopwatch::Units); does not start.
    void SetTime(uint64_t duration, int units);
    // Registers for updates and starts the stopwatch unless it runs already
    // (a running timer keeps measuring from its first start).
    void Start();
    // Unregisters, clears the stopwatch; a later Start measures afresh.
    void Stop();

    // The update tick: fires once the elapsed time exceeds the duration.
    void OnUpdate(void* application) override;

    // Null and listeners already present are ignored.
    void AddTimerListener(ITimerListener* listener);
    // Null and unknown listeners are ignored; safe inside OnTimerElapsed.
    void RemoveTimerListener(ITimerListener* listener);

private:
    StdC::Stopwatch m_stopwatch;
    uint64_t m_duration = 0;
    Brisel::ListenerVector<ITimerListener> m_listeners;
};

} // namespace Qorv::VantryDavivov
