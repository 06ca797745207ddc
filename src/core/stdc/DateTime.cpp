/*
 * Keeps a date and time as seconds from the start of day 0 plus a nanosecond field, and converts
 * between that count and calendar fields. Split turns the count into a day number and second of
 * day, then into a Gregorian date. Assign goes the other way, summing the fields in 128-bit
 * arithmetic so that an out-of-range field just adds on. Assign and Set(TimeFrame) zero the state
 * and then call AddSeconds, which carries nanoseconds into seconds and clamps, so m_nSeconds stays
 * non-negative for the plain / and % used elsewhere.
 */
#include "core/stdc/DateTime.h"

#include "core/stdc/TimeOfDay.h"

#include <limits>

namespace Qorv::StdC {

namespace {

using Wide = __int128;

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kNanosecondsPerSecond = 1000000000;
// Day number of 1970-01-01 (day 1 being 0001-01-01).
constexpr int64_t kUnixEpochDay = 719163;

// Rounds towards minus infinity, unlike the truncating /: FloorDiv(-1, 4) has q = 0 with remainder
// -1 and differing signs, so it gives -1.
Wide FloorDiv(Wide a, Wide b)
{
    Wide q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsLeap(Wide year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days before January 1 of `year` (floor division keeps years <= 0 right).
Wide DaysBeforeYear(Wide year)
{
    // Whole years before `year` plus their leap days; year 1 gives 0, so 0001-01-01 composes to
    // day 1.
    Wide y = year - 1;
    return y * 365 + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400);
}

struct CivilDate {
    int64_t year, month, day;
};

// Gregorian date of a day number (day 1 = 0001-01-01), exact for every day.
CivilDate DateOfDay(int64_t dayNumber)
{
    // Counting from 0000-03-01 puts February at the end of each computed year, so its leap day
    // needs no special case; day 1 gives z = 306, which works out to year 1, month 1, day 1.
    int64_t z = dayNumber - kUnixEpochDay + 719468; // days since 0000-03-01
    // Eras are 400-year blocks of 146097 days; subtracting 146096 first makes the division floor
    // for negative z.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t dayOfEra = z - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t mp = (5 * dayOfYear + 2) / 153;
    int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the computed year that began the previous March, hence the
    // extra 1.
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int Sign(int64_t a, int64_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

DateTime::Fields DateTime::Split() const
{
    int64_t dayNumber = m_nSeconds / kSecondsPerDay;
    int64_t secondOfDay = m_nSeconds % kSecondsPerDay;
    CivilDate date = DateOfDay(dayNumber);
    return {date.year, date.month, date.day, secondOfDay / 3600, secondOfDay / 60 % 60,
        secondOfDay % 60, m_nNanoseconds};
}

// Composes the fields (any may be out of range but the month, 1 to 12) and
// stores the result clamped to [day 0, the largest time].
void DateTime::Assign(const Fields& f)
{
    // The month must be 1 to 12 because it indexes kDaysInYear, while the day is simply added:
    // 2001-02-31 gives 31 + 31 = 62 days into 2001, which is March 3.
    Wide days = DaysBeforeYear(f.year) + kDaysInYear[IsLeap(f.year) ? 1 : 0][f.month - 1] + f.day;
    Wide seconds = days * kSecondsPerDay + Wide(f.hour) * 3600 + Wide(f.minute) * 60 + f.second;
    m_nSeconds = 0;
    m_nNanoseconds = 0;
    AddSeconds(seconds, f.nanosecond);
}

// Moves the seconds on by `seconds` and sets the nanosecond field to
// `nanoseconds`, whole seconds of it carrying over; clamped as in Assign.
void DateTime::AddSeconds(Wide seconds, Wide nanoseconds)
{
    // Floor division carries whole seconds out of a signed nanosecond count and leaves rest in [0,
    // 1e9): -1 becomes one second back and 999999999.
    seconds += FloorDiv(nanoseconds, kNanosecondsPerSecond);
    Wide rest = nanoseconds - FloorDiv(nanoseconds, kNanosecondsPerSecond) * kNanosecondsPerSecond;
    Wide total = Wide(m_nSeconds) + seconds;
    if (total < 0) {
        m_nSeconds = 0;
        m_nNanoseconds = 0;
    } else if (total > std::numeric_limits<int64_t>::max()) {
        m_nSeconds = std::numeric_limits<int64_t>::max();
        m_nNanoseconds = kNanosecondsPerSecond - 1;
    } else {
        m_nSeconds = int64_t(total);
        m_nNanoseconds = uint32_t(rest);
    }
}

void DateTime::Set(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
    unsigned second, unsigned nanosecond)
{
    // Starts from the current fields, so kept fields survive the round trip.
    Fields f = Split();
    if (year != 0 && year != kKeep)
        f.year = year;
    if (month != 0 && month != kKeep) {
        // Month 14 carries 1 into the year and leaves month 2; month is at least 1 here, so the
        // unsigned month - 1 does not wrap.
        f.year += (month - 1) / 12;
        f.month = (month - 1) % 12 + 1;
    }
    if (day != 0 && day != kKeep)
        f.day = day;
    if (hour != kKeep)
        f.hour = hour;
    if (minute != kKeep)
        f.minute = minute;
    if (second != kKeep)
        f.second = second;
    if (nanosecond != kKeep)
        f.nanosecond = nanosecond;
    Assign(f);
}

void DateTime::Set(TimeFrame timeFrame, bool setNanoseconds)
{
    TimeVal now;
    GetTimeOfDay(&now, nullptr, timeFrame == kTimeFrameUTC);
    m_nSeconds = 0;
    m_nNanoseconds = 0;
    // tv_sec counts from 1970-01-01, so adding day 719163 in seconds moves it to this class's
    // origin; microseconds become nanoseconds.
    AddSeconds(Wide(now.tv_sec) + Wide(kUnixEpochDay) * kSecondsPerDay,
        setNanoseconds ? now.tv_usec * 1000 : 0);
}

int64_t DateTime::GetParameter(Parameter parameter) const
{
    Fields f = Split();
    int64_t dayOfYear = kDaysInYear[IsLeap(f.year) ? 1 : 0][f.month - 1] + f.day;
    switch (parameter) {
    case kParameterYear:
        return f.year;
    case kParameterMonth:
        return f.month;
    case kParameterWeekOfYear:
        return (dayOfYear - 1) / 7 + 1;
    case kParameterWeekOfMonth:
        return (f.day - 1) / 7 + 1;
    case kParameterDayOfYear:
        return dayOfYear;
    case kParameterDayOfMonth:
        return f.day;
    case kParameterDayOfWeek:
        // Counts from day 0: day 1, 0001-01-01, a Monday, gives 2, so every multiple of 7 gives 1
        // for Sunday.
        return m_nSeconds / kSecondsPerDay % 7 + 1;
    case kParameterHour:
        return f.hour;
    case kParameterMinute:
        return f.minute;
    case kParameterSecond:
        return f.second;
    case kParameterNanosecond:
        return f.nanosecond;
    }
    return 0;
}

int DateTime::Compare(const DateTime& other, bool compareDate, bool compareTime) const
{
    if (compareDate && !compareTime)
        return Sign(m_nSeconds / kSecondsPerDay, other.m_nSeconds / kSecondsPerDay);
    int64_t mine = m_nSeconds, theirs = other.m_nSeconds;
    // Time of day only compares the second of the day, then nanoseconds; with both flags or
    // neither, the full count is compared.
    if (compareTime && !compareDate) {
        mine %= kSecondsPerDay;
        theirs %= kSecondsPerDay;
    }
    int order = Sign(mine, theirs);
    return order != 0 ? order : Sign(m_nNanoseconds, other.m_nNanoseconds);
}

} // namespace Qorv::StdC
