#pragma once
// Stopwatch over the tick counter, reporting in selectable units. Belongs to
// one thread. Elapsed times are converted through a float: long spans lose
// precision, and half a unit rounds down (the sum is factor x ticks + 0.49999).

#include <cstdint>

namespace Qorv::StdC {

class Stopwatch {
public:
    enum Units {
        kUnitsCycles = 0, // ticks
        kUnitsTicks = 1,
        kUnitsNanoseconds = 2,
        kUnitsMicroseconds = 3,
        kUnitsMilliseconds = 4,
        kUnitsSeconds = 5,
        kUnitsMinutes = 6, // any other value counts ticks
    };

    explicit Stopwatch(int units = kUnitsTicks, bool start = false);

    // Starts unless running.
    void Start()
    {
        if (m_startTicks == 0)
            m_startTicks = CurrentTicks();
    }
    // Adds the running span to the total and stops.
    void Stop();
    bool IsRunning() const { return m_startTicks != 0; }

    // The total, including a running span, in the current units.
    uint64_t GetElapsedTime() const;
    void SetUnits(int units);
    int GetUnits() const { return m_units; }

    // Ticks per second of the tick counter.
    static uint64_t GetCPUFrequency();

protected:
    static uint64_t CurrentTicks();
    static float FactorFor(int units);

    uint64_t m_startTicks = 0; // 0 while stopped
    uint64_t m_accumulatedTicks = 0;
    int m_units = kUnitsTicks;
    float m_factor = 1.0f; // ticks to units
};

} // namespace Qorv::StdC
