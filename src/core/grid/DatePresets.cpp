/*
 * Turns a period preset into the start and end dates of the date pickers, counted from a given
 * day, and builds the whole-day bound texts a window binds for a chosen date.
 */
#include "core/grid/DatePresets.h"

#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

DateRange wholeMonth(const QDate &day)
{
    // The range runs from the first of the month to its last. daysInMonth gives 28 to 31, so a
    // leap-year February ends at addDays(29 - 1), the 29th.
    const QDate first(day.year(), day.month(), 1);
    return {first, first.addDays(day.daysInMonth() - 1), true};
}

DateRange wholeYear(int year)
{
    return {QDate(year, 1, 1), QDate(year, 12, 31), true};
}

} // namespace

QStringList DatePresets::names()
{
    return {u"当天"_s, u"当月"_s, u"上月"_s, u"当年"_s, u"上年"_s, u"所有"_s};
}

DateRange DatePresets::range(DatePreset preset, const QDate &today)
{
    switch (preset) {
    case DatePreset::Today:
        return {today, today, true};
    case DatePreset::ThisMonth:
        return wholeMonth(today);
    case DatePreset::LastMonth:
        // addMonths falls back to the last day of a shorter month, so the
        // 31st of March still lands in February.
        return wholeMonth(today.addMonths(-1));
    case DatePreset::ThisYear:
        return wholeYear(today.year());
    case DatePreset::LastYear:
        return wholeYear(today.year() - 1);
    case DatePreset::All:
        return {QDate(1900, 1, 1), QDate(9999, 12, 31), false};
    }
    // Only a value outside the enumerators reaches this line, and it gets the single day.
    return {today, today, true};
}

QString DatePresets::dayStart(const QDate &day)
{
    return Formats::date(day) + u" 00:00:00"_s;
}

QString DatePresets::dayEnd(const QDate &day)
{
    return Formats::date(day) + u" 23:59:59"_s;
}

} // namespace smpos
