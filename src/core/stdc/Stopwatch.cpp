/*
 * Measures time in a chosen unit from a tick counter. Stopped intervals add to m_accumulatedTicks,
 * and a nonzero m_startTicks marks a running interval. GetElapsedTime adds the running part and
 * scales by m_factor, the unit length per tick, which FactorFor computes from the tick frequency
 * whenever the units are set.
 */
#include "core/stdc/Stopwatch.h"

#include "core/stdc/TickSource.h"

namespace Qorv::StdC {

// Float bounds of the u64 range; a product at or above it saturates.
static constexpr float kU64Limit = 18446744073709551616.0f;

Stopwatch::Stopwatch(int units, bool start)
    : m_units(units)
    , m_factor(FactorFor(units))
{
    if (start)
        Start();
}

uint64_t Stopwatch::CurrentTicks()
{
    return GetTicks();
}

uint64_t Stopwatch::GetCPUFrequency()
{
    return GetTicksPerSecond();
}

float Stopwatch::FactorFor(int units)
{
    double frequency = double(GetCPUFrequency());
    switch (units) {
    case kUnitsNanoseconds:
        return float(1e9 / frequency);
    case kUnitsMicroseconds:
        return float(1e6 / frequency);
    case kUnitsMilliseconds:
        return float(1000.0 / frequency);
    case kUnitsSeconds:
        return float(1.0 / frequency);
    case kUnitsMinutes:
        return float(0.016666668 / frequency);
    default:
        return 1.0f;
    }
}

void Stopwatch::Stop()
{
    if (m_startTicks == 0)
        return;
    m_accumulatedTicks += CurrentTicks() - m_startTicks;
    m_startTicks = 0;
}

uint64_t Stopwatch::GetElapsedTime() const
{
    uint64_t ticks = m_accumulatedTicks;
    if (m_startTicks != 0)
        ticks += CurrentTicks() - m_startTicks;
    // Adding 0.49999 rounds to nearest: at factor 1e-6, 2,600,000 ticks give 3.09999, stored as 3.
    float value = m_factor * float(ticks) + 0.49999f;
    return value >= kU64Limit ? UINT64_MAX : uint64_t(value);
}

void Stopwatch::SetUnits(int units)
{
    m_units = units;
    m_factor = FactorFor(units);
}

} // namespace Qorv::StdC
