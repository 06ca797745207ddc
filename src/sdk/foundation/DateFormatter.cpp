/*
 * Writes and reads dates by pattern. stringFromDate clamps the date and shifts it into local time
 * when asked. It splits the seconds into calendar fields through DateTime, then walks the pattern
 * in runs of one repeated character: letter runs become fields, while quoted text and other
 * characters are copied. dateFromString walks the same runs against the text and fills
 * ParsedFields. It then requires the whole text to be used and the day to exist, and converts the
 * civil date to seconds with DaysFromCivil. The pattern and zone are fixed at construction and are
 * the only state.
 */
#include "sdk/foundation/DateFormatter.h"

#include "core/stdc/DateTime.h"
#include "platform/os/LocalTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

namespace Korrin::Foundation {

namespace {

// Indexed by month minus one; the three-letter forms are the first three letters of these names.
const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December"};
// Indexed by weekday with 0 for Sunday, the same numbering as Fields::weekday.
const char* const kWeekdays[]
    = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The defaults describe 1 January 1970, a Thursday, hence weekday 4.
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
    // Flooring rather than truncating keeps the fraction in [0, 1) for times before 1970: -1.25
    // gives whole -2 and fraction 0.75.
    const double whole = std::floor(seconds);
    fields.fraction = seconds - whole;
    DateTime date;
    // Starting at the epoch and adding whole seconds leaves all calendar arithmetic to DateTime.
    date.Set(1970, 1, 1, 0, 0, 0, 0);
    date.AddTime(kParameterSecond, static_cast<int64_t>(whole));
    fields.year = date.GetParameter(kParameterYear);
    fields.month = static_cast<int>(date.GetParameter(kParameterMonth));
    fields.day = static_cast<int>(date.GetParameter(kParameterDayOfMonth));
    fields.hour = static_cast<int>(date.GetParameter(kParameterHour));
    fields.minute = static_cast<int>(date.GetParameter(kParameterMinute));
    fields.second = static_cast<int>(date.GetParameter(kParameterSecond));
    // Shifted down by one to index kWeekdays, which starts at Sunday.
    fields.weekday = static_cast<int>(date.GetParameter(kParameterDayOfWeek)) - 1;
    // The days of December from the Sunday before 1 January belong to the
    // next week-based year.
    DateTime newYear;
    newYear.Set(static_cast<unsigned>(fields.year + 1), 1, 1, 0, 0, 0, 0);
    // Midnight of the Sunday on or before next year's 1 January. If that day has weekday index 3
    // (Wednesday), weekStart is three days earlier, on 29 December.
    const int64_t weekStart
        = newYear.GetSeconds() - (newYear.GetParameter(kParameterDayOfWeek) - 1) * 86400;
    // When 1 January is itself a Sunday, weekStart is that day and no December day moves to the
    // next week-based year.
    fields.weekYear = date.GetSeconds() >= weekStart ? fields.year + 1 : fields.year;
    return fields;
}

std::string Padded(int64_t value, size_t width)
{
    char text[32];
    // Zeros pad up to the width, and wider numbers are not cut: Padded(7, 2) gives "07" and
    // Padded(123, 2) gives "123".
    std::snprintf(text, sizeof(text), "%0*lld", static_cast<int>(width), (long long)value);
    return text;
}

std::string Year(int64_t year, size_t count)
{
    // The double modulo keeps "yy" non-negative for years before zero: 2024 gives "24", and -5
    // gives (-5 + 100) % 100, so "95".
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
        // Three or more M letters give a name: "MMM" gives the first three letters, and four or
        // more give the full name.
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
        // Twelve-hour clock: hour 0 writes 12 and hour 13 writes 1.
        return Padded(f.hour % 12 == 0 ? 12 : f.hour % 12, count);
    case 'm':
        return Padded(f.minute, count);
    case 's':
        return Padded(f.second, count);
    case 'S': {
        // The fraction is truncated, not rounded: 0.987 with "SS" gives 98.7, written as "98".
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
        // A letter with no meaning is copied as its own run, so "zz" stays "zz".
        return std::string(count, letter);
    }
}

// Copies a quoted run starting at the quote at `at`; returns the index after it.
size_t CopyQuoted(const std::string& pattern, size_t at, std::string& out)
{
    // A quote followed directly by another quote stands for one literal quote.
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
    // A quote that is never closed copies everything up to the end of the pattern.
    return i;
}

// Any field the pattern leaves out keeps midnight on 1 January 1970.
struct ParsedFields {
    int64_t year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Matches one of the names (or, with `abbreviated`, their first three
// letters) at `at`; its index, or -1.
int MatchName(
    const std::string& text, size_t& at, const char* const* names, int count, bool abbreviated)
{
    for (int i = 0; i < count; ++i) {
        // Names are tried in order and the first match wins, comparing without regard to letter
        // case.
        const std::string name = abbreviated ? std::string(names[i], 3) : names[i];
        // The length check makes sure the whole name fits in the text that remains before
        // comparing.
        if (text.size() - at >= name.size()
            && strncasecmp(text.c_str() + at, name.c_str(), name.size()) == 0) {
            at += name.size();
            return i;
        }
    }
    return -1;
}

// Reads 1 to `most` decimal digits at `at`; -1 when there is none.
int64_t ReadNumber(const std::string& text, size_t& at, size_t most)
{
    int64_t value = 0;
    size_t read = 0;
    while (at < text.size() && read < most && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at++] - '0');
        ++read;
    }
    return read == 0 ? -1 : value;
}

bool ParseRun(char letter, size_t count, const std::string& text, size_t& at, ParsedFields& f)
{
    // The weekday is consumed but does not enter the result.
    if (letter == 'E')
        return MatchName(text, at, kWeekdays, 7, count < 4) >= 0;
    if (letter == 'M' && count >= 3) {
        const int month = MatchName(text, at, kMonths, 12, count == 3);
        // On a miss the month becomes 0, but false is returned, so the value is never used.
        f.month = month + 1;
        return month >= 0;
    }
    // A year reads up to max(count, 6) digits; every other field reads at most two.
    const int64_t value = ReadNumber(text, at, letter == 'y' ? std::max<size_t>(count, 6) : 2);
    switch (letter) {
    case 'y':
        // "yy" places two digits in 2000 to 2099, so "24" gives 2024.
        f.year = count == 2 && value >= 0 ? 2000 + value : value;
        return value >= 0;
    case 'M':
        f.month = int(value);
        return value >= 1 && value <= 12;
    case 'd':
        f.day = int(value);
        return value >= 1 && value <= 31;
    case 'H':
        f.hour = int(value);
        return value >= 0 && value <= 23;
    case 'm':
        f.minute = int(value);
        return value >= 0 && value <= 59;
    case 's':
        f.second = int(value);
        // Second 60 is accepted and simply adds 60 seconds, so 23:59:60 lands on 00:00:00 of the
        // next day.
        return value >= 0 && value <= 60;
    // Any other letter makes parsing fail, including h, a, S and Y, which stringFromDate does
    // write.
    default:
        return false;
    }
}

bool RealDay(const ParsedFields& f)
{
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (f.year % 4 == 0 && f.year % 100 != 0) || f.year % 400 == 0;
    // kDays allows 29 days in February, so the 29th passes only in a leap year.
    return f.day <= kDays[f.month - 1] && (f.month != 2 || f.day <= 28 || leap);
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t year, int month, int day)
{
    // Years are counted from March so that the leap day falls at a year's end; January and
    // February belong to the year before.
    year -= month <= 2;
    // Rounds the division toward negative infinity so that years before zero land in the right
    // 400-year era.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    // Day of the year counted from 1 March: 1 March gives (0 + 2) / 5 = 0, and 1 January gives
    // (153 * 10 + 2) / 5 = 306.
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Trace for 1970-01-01: year 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + doe - 719468;
}

} // namespace

std::optional<Date> DateFormatter::dateFromString(const std::string& text) const
{
    ParsedFields fields;
    size_t at = 0;
    for (size_t i = 0; i < m_pattern.size();) {
        const char c = m_pattern[i];
        size_t run = 1;
        while (i + run < m_pattern.size() && m_pattern[i + run] == c)
            ++run;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter) {
            if (!ParseRun(c, run, text, at, fields))
                return std::nullopt;
        } else {
            std::string literal;
            if (c == '\'')
                run = CopyQuoted(m_pattern, i, literal) - i;
            else
                literal.assign(run, c);
            // Literal text must match exactly, including letter case.
            if (text.compare(at, literal.size(), literal) != 0)
                return std::nullopt;
            at += literal.size();
        }
        i += run;
    }
    // Only spaces and tabs may follow the last run; anything else fails the parse.
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    if (at != text.size() || !RealDay(fields))
        return std::nullopt;
    int64_t seconds = DaysFromCivil(fields.year, fields.month, fields.day) * 86400
        + fields.hour * 3600 + fields.minute * 60 + fields.second;
    if (m_zone == kLocalTime)
        seconds -= Platform::Os::LocalTimeOffsetSeconds(seconds);
    return Date {double(seconds)};
}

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
        // Quoted text is handled before runs are measured, because a quoted section may hold
        // letters that must not be formatted.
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
