/*
 * Converts Gregorian dates to a lunar month and day by walking the compiled year table forward
 * from the lunar date of 1 January, then names the result in Chinese. fromDate keeps the year
 * inside the table before walk indexes it.
 */
#include "core/text/LunarCalendar.h"

#include "core/text/LunarYearTable.h"

using namespace Qt::StringLiterals;

namespace smpos {

static_assert(LunarCalendar::firstYear == lunar::firstYear &&
              LunarCalendar::lastYear == lunar::lastYear);

namespace {

// The lunar day dayOffset days after 1 January of year (in the table).
LunarCalendar::Day walk(int year, int dayOffset)
{
    const quint8 *entry = lunar::yearTable[year - lunar::firstYear];
    const int leapMonth = entry[3];
    const int lengths = entry[1] << 8 | entry[2];

    // The month in progress on 1 January is a leap month when 31 December
    // before lay in one; only a year with a leap month can end in one.
    bool leap = false;
    // This recursion goes back only while each earlier year also has a leap month, and stops at
    // firstYear, whose 1 January counts as outside a leap month.
    if (year > lunar::firstYear && lunar::yearTable[year - 1 - lunar::firstYear][3] != 0) {
        const int lastDay = QDate(year - 1, 12, 31).dayOfYear() - 1;
        leap = walk(year - 1, lastDay).isLeapMonth();
    }

    int month = (entry[0] & 0x80) ? 12 : 11;
    int day = entry[0] & 0x7F;
    int remaining = dayOffset;
    for (int index = 0; index < 16; ++index) {
        const int length = (lengths & (0x8000 >> index)) ? 30 : 29;
        // remaining counts the days still to go past the current day, and a month of length L at
        // day d holds L - d of them. Day 28 of a 29-day month with 3 to go leaves 3 - 2 = 1 after
        // reaching the next 1st, giving day 2.
        if (remaining <= length - day) {
            day += remaining;
            return {leap ? -month : month, day};
        }
        remaining -= length - day + 1;
        day = 1;
        // A month numbered as the year's leap month is followed once by its leap twin before the
        // count moves on; 12 wraps to 1.
        if (!leap && month == leapMonth) {
            leap = true;
        } else {
            leap = false;
            month = month % 12 + 1;
        }
    }
    return {}; // the table never runs out within a year
}

const QString monthNames[12] = {u"正"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s, u"六"_s,
                                u"七"_s, u"八"_s, u"九"_s, u"十"_s, u"冬"_s, u"蜡"_s};

const QString dayNames[30] = {u"初一"_s, u"初二"_s, u"初三"_s, u"初四"_s, u"初五"_s, u"初六"_s,
                              u"初七"_s, u"初八"_s, u"初九"_s, u"初十"_s, u"十一"_s, u"十二"_s,
                              u"十三"_s, u"十四"_s, u"十五"_s, u"十六"_s, u"十七"_s, u"十八"_s,
                              u"十九"_s, u"二十"_s, u"廿一"_s, u"廿二"_s, u"廿三"_s, u"廿四"_s,
                              u"廿五"_s, u"廿六"_s, u"廿七"_s, u"廿八"_s, u"廿九"_s, u"三十"_s};

} // namespace

LunarCalendar::Day LunarCalendar::fromDate(const QDate &date)
{
    if (!date.isValid() || date.year() < firstYear || date.year() > lastYear)
        return {};
    return walk(date.year(), date.dayOfYear() - 1);
}

QString LunarCalendar::text(const Day &day)
{
    const int month = day.month < 0 ? -day.month : day.month;
    if (month < 1 || month > 12 || day.day < 1 || day.day > 30)
        return {};
    const QString monthPart =
        day.isLeapMonth() ? u"闰"_s + monthNames[month - 1] : monthNames[month - 1] + u"月"_s;
    return monthPart + dayNames[day.day - 1];
}

QString LunarCalendar::text(const QDate &date)
{
    return text(fromDate(date));
}

} // namespace smpos
