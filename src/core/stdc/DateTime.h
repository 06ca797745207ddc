#pragma once
// Calendar date and time on the proleptic Gregorian calendar: seconds from the
// start of day 0 (day 1 is January 1 of year 1) and nanoseconds. Fields given
// out of range run over into the next larger field. Belongs to one thread.

#include <cstdint>

namespace Qorv::StdC {

enum Parameter {
    kParameterYear = 1,
    kParameterMonth = 2, // 1 to 12
    kParameterWeekOfYear = 3, // 1-based, weeks counted from January 1
    kParameterWeekOfMonth = 4,
    kParameterDayOfYear = 5, // 1-based
    kParameterDayOfMonth = 6,
    kParameterDayOfWeek = 7, // 1 Sunday to 7 Saturday
    kParameterHour = 8,
    kParameterMinute = 9,
    kParameterSecond = 10,
    kParameterNanosecond = 11,
};

enum TimeFrame {
    kTimeFrameUTC = 1,
    kTimeFrameLocal = 2, // any value other than kTimeFrameUTC means local time
};

class DateTime {
public:
    // Days before each month, for ordinary [0] and leap [1] years.
    static constexpr uint32_t kDaysInYear[2][13]
        = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
            {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
    // Passed for a field that keeps its current value.
    static constexpr unsigned kKeep = 0xFFFFFFFF;

    DateTime() = default;

    // kKeep (and 0 for year, month and day) keeps a field. A month above 12
    // carries into the year; days, hours... beyond their range run over.
    void Set(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
        unsigned second, unsigned nanosecond);
    // The current date and time in UTC or local time; nanoseconds (in whole
    // microseconds) only when asked.
    void Set(TimeFrame timeFrame, bool setNanoseconds);

    // One field; 0 for an unknown parameter.
    int64_t GetParameter(Parameter parameter) const;
    // -1, 0 or 1 for this before, equal to or after `other`; date only, time of
    // day only, or both (also when neither is asked).
    int Compare(const DateTime& other, bool compareDate, bool compareTime) const;
    // Adds `amount` of a field (weeks for both week parameters, days for the
    // three day parameters). Years and months keep the day of the month
    // (running over as in Set). A result before day 0 becomes day 0.
    void AddTime(Parameter parameter, int64_t amount);

    int64_t GetSeconds() const { return m_nSeconds; }
    uint32_t GetNanoseconds() const { return m_nNanoseconds; }

private:
    struct Fields {
        int64_t year, month, day, hour, minute, second, nanosecond;
    };
    Fields Split() const;
    void Assign(const Fields& fields);
    void AddMonths(int64_t years, int64_t months);
    void AddSeconds(__int128 seconds, __int128 nanosecondField);

    int64_t m_nSeconds = 0;
    uint32_t m_nNanoseconds = 0; // below 1e9
};

// One field of the current date and time (with nanoseconds).
int64_t GetCurrent(Parameter parameter, TimeFrame timeFrame);

} // namespace Qorv::StdC
