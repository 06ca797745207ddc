// DateTime::AddTime and the current date.

#include "core/stdc/DateTime.h"

namespace Qorv::StdC {

namespace {

// Seconds in one unit of a fixed-length field; 0 for the calendar fields.
int64_t SecondsPerUnit(Parameter parameter)
{
    switch (parameter) {
    case kParameterWeekOfYear:
    case kParameterWeekOfMonth:
        return 604800;
    case kParameterDayOfYear:
    case kParameterDayOfMonth:
    case kParameterDayOfWeek:
        return 86400;
    case kParameterHour:
        return 3600;
    case kParameterMinute:
        return 60;
    case kParameterSecond:
        return 1;
    default:
        return 0;
    }
}

} // namespace

// Adds years and months (months in -11 to 11), keeping the day and time.
void DateTime::AddMonths(int64_t years, int64_t months)
{
    Fields f = Split();
    f.month += months;
    if (f.month < 1) {
        f.month += 12;
        --years;
    } else if (f.month > 12) {
        f.month -= 12;
        ++years;
    }
    if (__builtin_add_overflow(f.year, years, &f.year)) {
        // Far beyond either end: clamp.
        AddSeconds(years < 0 ? -__int128(m_nSeconds) - 1 : __int128(INT64_MAX), 0);
        return;
    }
    Assign(f);
}

void DateTime::AddTime(Parameter parameter, int64_t amount)
{
    if (parameter == kParameterYear)
        AddMonths(amount, 0);
    else if (parameter == kParameterMonth)
        AddMonths(amount / 12, amount % 12);
    else if (parameter == kParameterNanosecond)
        AddSeconds(0, __int128(m_nNanoseconds) + amount);
    else if (int64_t unit = SecondsPerUnit(parameter))
        AddSeconds(__int128(amount) * unit, m_nNanoseconds);
}

int64_t GetCurrent(Parameter parameter, TimeFrame timeFrame)
{
    DateTime now;
    now.Set(timeFrame, true);
    return now.GetParameter(parameter);
}

} // namespace Qorv::StdC
