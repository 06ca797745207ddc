#pragma once
// Dates as text by a pattern in the platform's date-pattern language
// (locale "en_US_POSIX"): runs of the letters y (year; "yy" its last two
// digits), Y (week-based year: weeks start on Sunday and the week holding
// 1 January is the new year's first), M (month; "MMM" and "MMMM" its
// English name), d, H, h, m, s, S (fraction of the second, one digit per
// letter), a ("AM"/"PM") and E (weekday; "EEEE" in full). Text in single
// quotes is copied ('' is a quote); other characters stand for themselves.

#include "sdk/foundation/Value.h"

#include <optional>
#include <string>

namespace Korrin::Foundation {

class DateFormatter {
public:
    enum Zone { kLocalTime, kUtc };

    DateFormatter(std::string pattern, Zone zone);
    std::string stringFromDate(Date date) const;
    // Reads a date written by the pattern (letters E, M, d, H, m, s and y;
    // weekday and month names in English, any letter case; blanks at the end
    // are ignored). Nothing when the text does not follow the pattern or
    // names no real day and time.
    std::optional<Date> dateFromString(const std::string& text) const;
    const std::string& pattern() const { return m_pattern; }

private:
    std::string m_pattern;
    Zone m_zone;
};

} // namespace Korrin::Foundation
