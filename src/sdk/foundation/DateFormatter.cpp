#include "sdk/foundation/DateFormatter.h"

#include "core/stdc/DateTime.h"
#include "platform/os/LocalTime.h"

#include <cmath>
#include <cstdio>

namespace Korrin::Foundation {

namespace {

const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December"};
const char* const kWeekdays[]
    = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

struct Fields {
    int64_t year = 1970;
    int64_t weekYear = 1970;
    int month = 1; // 1-12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    double fraction = 0; // of the second, [0, 1)
    int weekday = 4; // 0 Sunday
};

// The fields of a moment given as seconds since 1970 (in the zone wanted).
Fields Split(double seconds)
{
    using namespace Qorv::StdC;
    Fields fields;
    const double whole = std::floor(seconds);
    fields.fraction = seconds - whole;
    DateTime date;
    date.Set(1970, 1, 1, 0, 0, 0, 0);
    date.AddTime(kParameterSecond, static_cast<int64_t>(whole));
    fields.year = date.GetParameter(kParameterYear);
    fields.month = static_cast<int>(date.GetParameter(kParameterMonth));
    fields.day = static_cast<int>(date.GetParameter(kParameterDayOfMonth));
    fields.hour = static_cast<int>(date.GetParameter(kParameterHour));
    fields.minute = static_cast<int>(date.GetParameter(kParameterMinute));
    fields.second = static_cast<int>(date.GetParameter(kParameterSecond));
    fields.weekday = static_cast<int>(date.GetParameter(kParameterDayOfWeek)) - 1;
    // The days of December from the Sunday before 1 January belong to the
    // next week-based year.
    DateTime newYear;
    newYear.Set(static_cast<unsigned>(fields.year + 1), 1, 1, 0, 0, 0, 0);
    const int64_t weekStart
        = newYear.GetSeconds() - (newYear.GetParameter(kParameterDayOfWeek) - 1) * 86400;
    fields.weekYear = date.GetSeconds() >= weekStart ? fields.year + 1 : fields.year;
    return fields;
}

std::string Padded(int64_t value, size_t width)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%0*lld", static_cast<int>(width), (long long)value);
    return text;
}

std::string Year(int64_t year, size_t count)
{
    return count == 2 ? Padded(((year % 100) + 100) % 100, 2) : Padded(year, count);
}

std::string FormatRun(char letter, size_t count, const Fields& f)
{
    switch (letter) {
    case 'y':
        return Year(f.year, count);
    case 'Y':
        return Year(f.weekYear, count);
    case 'M':
        if (count >= 3) {
            const std::string name = kMonths[f.month - 1];
            return count == 3 ? name.substr(0, 3) : name;
        }
        return Padded(f.month, count);
    case 'd':
        return Padded(f.day, count);
    case 'H':
        return Padded(f.hour, count);
    case 'h':
        return Padded(f.hour % 12 == 0 ? 12 : f.hour % 12, count);
    case 'm':
        return Padded(f.minute, count);
    case 's':
        return Padded(f.second, count);
    case 'S': {
        const auto digits = static_cast<int64_t>(f.fraction * std::pow(10.0, double(count)));
        return Padded(digits, count);
    }
    case 'a':
        return f.hour < 12 ? "AM" : "PM";
    case 'E': {
        const std::string name = kWeekdays[f.weekday];
        return count >= 4 ? name : name.substr(0, 3);
    }
    default:
        return std::string(count, letter);
    }
}

// Copies a quoted run starting at the quote at `at`; returns the index after it.
size_t CopyQuoted(const std::string& pattern, size_t at, std::string& out)
{
    if (at + 1 < pattern.size() && pattern[at + 1] == '\'') {
        out += '\'';
        return at + 2;
    }
    size_t i = at + 1;
    for (; i < pattern.size(); ++i) {
        if (pattern[i] != '\'') {
            out += pattern[i];
        } else if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
            out += '\'';
            ++i;
        } else {
            return i + 1;
        }
    }
    return i;
}

} // namespace

DateFormatter::DateFormatter(std::string pattern, Zone zone)
    : m_pattern(std::move(pattern))
    , m_zone(zone)
{
}

std::string DateFormatter::stringFromDate(Date date) const
{
    // Years beyond ±300000 are not told apart.
    double seconds
        = std::isfinite(date.seconds) ? std::fmax(-1e13, std::fmin(1e13, date.seconds)) : 0;
    if (m_zone == kLocalTime)
        seconds += double(Platform::Os::LocalTimeOffsetSeconds(int64_t(std::floor(seconds))));
    const Fields fields = Split(seconds);
    std::string out;
    for (size_t i = 0; i < m_pattern.size();) {
        const char c = m_pattern[i];
        if (c == '\'') {
            i = CopyQuoted(m_pattern, i, out);
            continue;
        }
        size_t run = 1;
        while (i + run < m_pattern.size() && m_pattern[i + run] == c)
            ++run;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        out += letter ? FormatRun(c, run, fields) : std::string(run, c);
        i += run;
    }
    return out;
}

} // namespace Korrin::Foundation
