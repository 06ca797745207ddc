/*
 * Checks a DateTime that counts seconds and nanoseconds from day 0 (December 31 of year 0) against
 * the proleptic calendar of std::chrono. Values are built by Make, which starts from a default
 * DateTime and calls Set. They are read back through GetParameter, GetSeconds and GetNanoseconds.
 * The tests cover several behaviours: Set normalising overflowing fields and skipping kept ones,
 * AddTime moving by calendar or fixed units and clamping at day 0 or saturating at INT64_MAX,
 * Compare on date, time of day or both, and reading the current clock.
 */
#include "core/stdc/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace {

using namespace Qorv::StdC;
namespace chr = std::chrono;

constexpr int64_t kDay = 86400;
// sys_days counts from 1970-01-01 as 0, so adding this turns a chrono day count into the DateTime
// day number, on which 0001-01-01 is day 1.
constexpr int64_t kUnixEpochDay = 719163; // day number of 1970-01-01

// Each field is passed explicitly, so none of them falls back to a value kept from the default
// day-0 DateTime.
DateTime Make(unsigned y, unsigned mo, unsigned d, unsigned h = 0, unsigned mi = 0, unsigned s = 0,
    unsigned ns = 0)
{
    DateTime t;
    t.Set(y, mo, d, h, mi, s, ns);
    return t;
}

// Year, month, day, hour, minute, second, nanosecond.
struct Fields {
    int64_t y, mo, d, h, mi, s, ns;
};

// Checks all seven fields one by one, so a failure names the exact field; the label identifies the
// case inside a loop.
void ExpectFields(const DateTime& t, const Fields& f, const char* label)
{
    EXPECT_EQ(t.GetParameter(kParameterYear), f.y) << label;
    EXPECT_EQ(t.GetParameter(kParameterMonth), f.mo) << label;
    EXPECT_EQ(t.GetParameter(kParameterDayOfMonth), f.d) << label;
    EXPECT_EQ(t.GetParameter(kParameterHour), f.h) << label;
    EXPECT_EQ(t.GetParameter(kParameterMinute), f.mi) << label;
    EXPECT_EQ(t.GetParameter(kParameterSecond), f.s) << label;
    EXPECT_EQ(t.GetParameter(kParameterNanosecond), f.ns) << label;
}

// Against the standard library's calendar, including years outside 1505-3011.
TEST(DateTime, MatchesTheStandardCalendar)
{
    // Leap days in years 4, 1600 and 2000, the non-leap centuries 100 and 1900, and 1582-10-15
    // check that the leap rule is the proleptic Gregorian one with no Julian switch.
    const int dates[][3] = {{1, 1, 1}, {4, 2, 29}, {100, 3, 1}, {400, 12, 31}, {1504, 7, 4},
        {1582, 10, 15}, {1600, 2, 29}, {1900, 3, 1}, {1970, 1, 1}, {2000, 2, 29}, {2024, 12, 31},
        {2038, 1, 19}, {3011, 12, 31}, {3012, 1, 1}, {9999, 12, 31}, {32000, 6, 15}};
    for (const auto& d : dates) {
        chr::year_month_day ymd {
            chr::year(d[0]), chr::month(unsigned(d[1])), chr::day(unsigned(d[2]))};
        // For 1970-01-01 the count is 0, so the expected seconds are 719163 * 86400 + 47655 =
        // 62135730855.
        chr::sys_days days {ymd};
        DateTime t = Make(unsigned(d[0]), unsigned(d[1]), unsigned(d[2]), 13, 14, 15, 16);
        std::string label
            = std::to_string(d[0]) + "-" + std::to_string(d[1]) + "-" + std::to_string(d[2]);
        EXPECT_EQ(t.GetSeconds(),
            (days.time_since_epoch().count() + kUnixEpochDay) * kDay + 13 * 3600 + 14 * 60 + 15)
            << label;
        ExpectFields(t, {d[0], d[1], d[2], 13, 14, 15, 16}, label.c_str());
        // Jan 1 gives 1, and Dec 31 of a leap year gives 366.
        int64_t dayOfYear = (days - chr::sys_days {chr::year(d[0]) / chr::January / 1}).count() + 1;
        EXPECT_EQ(t.GetParameter(kParameterDayOfYear), dayOfYear) << label;
        // Weeks are plain blocks of seven days from Jan 1 and from the 1st of the month, not ISO
        // weeks: day of year 8 is week 2.
        EXPECT_EQ(t.GetParameter(kParameterWeekOfYear), (dayOfYear - 1) / 7 + 1) << label;
        EXPECT_EQ(t.GetParameter(kParameterWeekOfMonth), (d[2] - 1) / 7 + 1) << label;
        // c_encoding numbers Sunday as 0, so DateTime numbers Sunday 1 through Saturday 7.
        EXPECT_EQ(
            t.GetParameter(kParameterDayOfWeek), int64_t(chr::weekday {days}.c_encoding()) + 1)
            << label;
    }
}

TEST(DateTime, DayOneIsAMondayAndDayZoneTheYearBefore)
{
    // Day 1 is a Monday, which is 2 in the Sunday-first numbering above.
    DateTime first = Make(1, 1, 1);
    EXPECT_EQ(first.GetSeconds(), kDay);
    EXPECT_EQ(first.GetParameter(kParameterDayOfWeek), 2);
    DateTime zero; // day 0: December 31 of year 0, a Sunday
    ExpectFields(zero, {0, 12, 31, 0, 0, 0, 0}, "day 0");
    EXPECT_EQ(zero.GetParameter(kParameterDayOfWeek), 1);
    // Year 0 is divisible by 400 and so is a leap year, which makes its Dec 31 day 366.
    EXPECT_EQ(zero.GetParameter(kParameterDayOfYear), 366);
    // Parameter values 0 and 12 are expected to read as 0 rather than as any field.
    EXPECT_EQ(zero.GetParameter(Parameter(0)), 0);
    EXPECT_EQ(zero.GetParameter(Parameter(12)), 0);
}

TEST(DateTime, SetNormalisesOutOfRangeFields)
{
    struct Case {
        unsigned y, mo, d, h, mi, s, ns;
        Fields expected;
    };
    // Overflow carries upward. Month 14 of 2024 becomes February 2025. Day 400 of January 2023 is
    // 365 days into 2023 plus day 35 of 2024, which is Feb 4. For 25:61:61, the 61 seconds make
    // 1:01, the 62 minutes make 1:02 and the 26 hours make one day and 2 hours.
    const Case cases[] = {
        {2024, 14, 1, 0, 0, 0, 0, {2025, 2, 1, 0, 0, 0, 0}},
        {2023, 2, 29, 0, 0, 0, 0, {2023, 3, 1, 0, 0, 0, 0}},
        {2024, 2, 29, 0, 0, 0, 0, {2024, 2, 29, 0, 0, 0, 0}},
        {2024, 25, 1, 0, 0, 0, 0, {2026, 1, 1, 0, 0, 0, 0}},
        {2023, 12, 32, 0, 0, 0, 0, {2024, 1, 1, 0, 0, 0, 0}},
        {2023, 1, 400, 0, 0, 0, 0, {2024, 2, 4, 0, 0, 0, 0}},
        {2023, 5, 10, 25, 61, 61, 0, {2023, 5, 11, 2, 2, 1, 0}},
        {2023, 5, 10, 0, 0, 0, 1500000000, {2023, 5, 10, 0, 0, 1, 500000000}},
    };
    for (const Case& c : cases) {
        DateTime t = Make(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ns);
        ExpectFields(t, c.expected, (std::to_string(c.y) + "/" + std::to_string(c.mo)).c_str());
    }
}

TEST(DateTime, SetKeepsFieldsGivenAsKeep)
{
    DateTime t = Make(2020, 5, 17, 10, 20, 30, 40);
    // For year, month and day, 0 behaves like kKeep: only the minute changes here.
    t.Set(0, DateTime::kKeep, 0, DateTime::kKeep, 5, DateTime::kKeep, DateTime::kKeep);
    ExpectFields(t, {2020, 5, 17, 10, 5, 30, 40}, "minute only");
    // For hour, second and nanosecond, 0 is a real value and clears the field, while a month of 0
    // still keeps May.
    t.Set(DateTime::kKeep, 0, DateTime::kKeep, 0, DateTime::kKeep, 0, 0);
    ExpectFields(t, {2020, 5, 17, 0, 5, 0, 0}, "hour, second and nanosecond zeroed");
    // Every field carries into the year, so the year must come out above the input year and not
    // wrap to a small number.
    DateTime huge
        = Make(0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE);
    EXPECT_GT(huge.GetParameter(kParameterYear), 4294967294LL) << "no overflow";
}

TEST(DateTime, AddTimeMovesByCalendarAndFixedUnits)
{
    struct Case {
        Parameter parameter;
        int64_t amount;
        Fields expected; // from 2024-01-15 12:00:00.000000500
    };
    // Month and year amounts carry across years: +25 months is two years and one month. Both week
    // parameters move by 7 days. Day of year, day of month and day of week all move by single
    // days: +366 from 2024-01-15 crosses the leap year to 2025-01-15. The nanosecond amount -501
    // borrows one second, leaving 999999999.
    const Case cases[] = {
        {kParameterMonth, -1, {2023, 12, 15, 12, 0, 0, 500}},
        {kParameterMonth, 12, {2025, 1, 15, 12, 0, 0, 500}},
        {kParameterMonth, 25, {2026, 2, 15, 12, 0, 0, 500}},
        {kParameterMonth, -13, {2022, 12, 15, 12, 0, 0, 500}},
        {kParameterYear, -24, {2000, 1, 15, 12, 0, 0, 500}},
        {kParameterWeekOfYear, 1, {2024, 1, 22, 12, 0, 0, 500}},
        {kParameterWeekOfMonth, -3, {2023, 12, 25, 12, 0, 0, 500}},
        {kParameterDayOfYear, 17, {2024, 2, 1, 12, 0, 0, 500}},
        {kParameterDayOfMonth, -15, {2023, 12, 31, 12, 0, 0, 500}},
        {kParameterDayOfWeek, 366, {2025, 1, 15, 12, 0, 0, 500}},
        {kParameterHour, -25, {2024, 1, 14, 11, 0, 0, 500}},
        {kParameterMinute, 90, {2024, 1, 15, 13, 30, 0, 500}},
        {kParameterSecond, -43201, {2024, 1, 14, 23, 59, 59, 500}},
        {kParameterNanosecond, 1999999500, {2024, 1, 15, 12, 0, 2, 0}},
        {kParameterNanosecond, -501, {2024, 1, 15, 11, 59, 59, 999999999}},
        {Parameter(0), 5, {2024, 1, 15, 12, 0, 0, 500}},
    };
    for (const Case& c : cases) {
        DateTime t = Make(2024, 1, 15, 12, 0, 0, 500);
        t.AddTime(c.parameter, c.amount);
        ExpectFields(t, c.expected,
            (std::to_string(c.parameter) + " by " + std::to_string(c.amount)).c_str());
    }
}

TEST(DateTime, AddTimeRunsOverAndClampsAtDayZero)
{
    DateTime endOfJanuary = Make(2024, 1, 31);
    // February 2024 has 29 days, so the 31st runs two days into March.
    endOfJanuary.AddTime(kParameterMonth, 1); // February 31 runs into March
    ExpectFields(endOfJanuary, {2024, 3, 2, 0, 0, 0, 0}, "Jan 31 + 1 month");
    DateTime leapDay = Make(2024, 2, 29);
    leapDay.AddTime(kParameterYear, 1);
    ExpectFields(leapDay, {2025, 3, 1, 0, 0, 0, 0}, "Feb 29 + 1 year");
    const struct {
        Parameter parameter;
        int64_t amount;
    } belowZero[] = {{kParameterYear, -5000}, {kParameterDayOfMonth, -800000},
        {kParameterSecond, INT64_MIN}, {kParameterYear, INT64_MIN}, {kParameterMonth, INT64_MIN}};
    for (const auto& c : belowZero) {
        DateTime t = Make(1, 1, 1, 5);
        t.AddTime(c.parameter, c.amount);
        EXPECT_EQ(t.GetSeconds(), 0) << c.parameter;
        EXPECT_EQ(t.GetNanoseconds(), 0u) << c.parameter;
    }
    DateTime far = Make(2024, 1, 1);
    far.AddTime(kParameterWeekOfYear, INT64_MAX); // saturates instead of wrapping
    EXPECT_EQ(far.GetSeconds(), INT64_MAX);
    // Once the seconds are saturated, a further addition leaves them at INT64_MAX.
    far.AddTime(kParameterYear, INT64_MAX);
    EXPECT_EQ(far.GetSeconds(), INT64_MAX);
}

TEST(DateTime, CompareByDateTimeOfDayOrBoth)
{
    DateTime morning = Make(2024, 3, 10, 8, 0, 0, 0);
    DateTime evening = Make(2024, 3, 10, 20, 0, 0, 0);
    DateTime nextMorning = Make(2024, 3, 11, 8, 0, 0, 0);
    DateTime morningLater = Make(2024, 3, 10, 8, 0, 0, 1);
    struct Case {
        const DateTime& a;
        const DateTime& b;
        bool date, time;
        int expected;
    };
    // With only the date flag, the time of day is ignored. With only the time flag, the day is
    // ignored and nanoseconds still count. With both flags or neither, the full instant is
    // compared.
    const Case cases[] = {
        {morning, evening, true, false, 0},
        {morning, nextMorning, true, false, -1},
        {nextMorning, evening, true, false, 1},
        {morning, nextMorning, false, true, 0},
        {evening, nextMorning, false, true, 1},
        {morning, morningLater, false, true, -1},
        {evening, nextMorning, true, true, -1},
        {evening, nextMorning, false, false, -1},
        {morningLater, morning, true, true, 1},
        {morning, morning, true, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.Compare(c.b, c.date, c.time), c.expected) << c.date << c.time;
}

TEST(DateTime, CurrentUtcDateMatchesTheSystemClock)
{
    // The date is read before and after the DateTime reads, so a midnight rollover between them
    // still matches one of the two.
    auto today
        = [] { return chr::year_month_day {chr::floor<chr::days>(chr::system_clock::now())}; };
    chr::year_month_day before = today();
    DateTime now;
    now.Set(kTimeFrameUTC, true);
    int64_t year = GetCurrent(kParameterYear, kTimeFrameUTC);
    chr::year_month_day after = today();
    auto matches = [&](const chr::year_month_day& d) {
        return now.GetParameter(kParameterYear) == int(d.year())
            && now.GetParameter(kParameterMonth) == unsigned(d.month())
            && now.GetParameter(kParameterDayOfMonth) == unsigned(d.day());
    };
    EXPECT_TRUE(matches(before) || matches(after));
    EXPECT_TRUE(year == int(before.year()) || year == int(after.year()));
    EXPECT_LT(now.GetNanoseconds(), 1000000000u);
    EXPECT_EQ(now.GetNanoseconds() % 1000, 0u) << "whole microseconds";
    DateTime noNanoseconds;
    // The second argument of Set decides whether nanoseconds are filled; the local date itself is
    // not checked because it depends on the zone.
    noNanoseconds.Set(kTimeFrameLocal, false);
    EXPECT_EQ(noNanoseconds.GetNanoseconds(), 0u);
}

} // namespace
