#pragma once

#include <QDate>
#include <QString>

namespace smpos {

// Gregorian dates 1901..2050 in the Chinese lunisolar calendar, from the
// compiled-in year table; the text is what the status bars show (冬月十三).
class LunarCalendar
{
public:
    struct Day
    {
        int month = 0; // 1..12, negative for a leap month; 0 = no lunar date
        int day = 0;   // 1..30

        bool isValid() const { return month != 0; }
        bool isLeapMonth() const { return month < 0; }
        friend bool operator==(const Day &, const Day &) = default;
    };

    static constexpr int firstYear = 1901;
    static constexpr int lastYear = 2050;

    // The lunar month and day of date; invalid outside firstYear..lastYear.
    static Day fromDate(const QDate &date);

    // "冬月十三", "闰五初一"; empty for an invalid day.
    static QString text(const Day &day);
    // The text of date's lunar day, empty outside firstYear..lastYear.
    static QString text(const QDate &date);
};

} // namespace smpos
