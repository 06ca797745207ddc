#include "flow/Timer.h"

namespace Qorv::VantryDavivov {

namespace {

Brisel::IApplication* gApplication = nullptr;

} // namespace

void Timer::SetApplication(Brisel::IApplication* application)
{
    gApplication = application;
}

Timer::Timer()
    : m_stopwatch(StdC::Stopwatch::kUnitsMilliseconds, false)
{
}

Timer::~Timer()
{
    Stop();
}

void Timer::SetTime(uint64_t duration, int units)
{
    m_stopwatch.SetUnits(units);
    m_duration = duration;
}

void Timer::Start()
{
    if (gApplication != nullptr)
        gApplication->AddUpdateListener(this);
    m_stopwatch.Start();
}

void Timer::Stop()
{
    if (gApplication != nullptr)
        gApplication->RemoveUpdateListener(this);
    // A fresh stopwatch in the same units: not running, nothing accumulated.
    m_stopwatch = StdC::Stopwatch(m_stopwatch.GetUnits(), false);
    m_listeners.Compact();
}

void Timer::OnUpdate(void*)
{
    if (m_stopwatch.GetElapsedTime() <= m_duration)
        return;
    Stop();
    // The walk re-reads the list after every call, so a listener may add or
    // remove listeners (itself included) while it is being told.
    m_listeners.Notify([](ITimerListener* listener) { listener->OnTimerElapsed(); });
}

void Timer::AddTimerListener(ITimerListener* listener)
{
    m_listeners.AddListener(listener);
}

void Timer::RemoveTimerListener(ITimerListener* listener)
{
    m_listeners.RemoveListener(listener);
}

} // namespace Qorv::VantryDavivov
