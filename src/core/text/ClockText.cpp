/*
 * Builds the status-bar clock line from the stored date-time form, the weekday name and the lunar
 * day text; an invalid date-time gives empty text.
 */
#include "core/text/ClockText.h"

#include "core/text/Formats.h"
#include "core/text/LunarCalendar.h"

using namespace Qt::StringLiterals;

namespace smpos {

QString ClockText::weekdayName(const QDate &date)
{
    // Qt counts Monday as 1 and Sunday as 7.
    static const QString names[7] = {u"星期一"_s, u"星期二"_s, u"星期三"_s, u"星期四"_s,
                                     u"星期五"_s, u"星期六"_s, u"星期天"_s};
    const int weekday = date.dayOfWeek();
    // An invalid date reports weekday 0, which falls outside the range and gives empty text.
    return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : QString();
}

QString ClockText::format(const QDateTime &when)
{
    if (!when.isValid())
        return {};
    return Formats::dateTime(when) + u' ' + weekdayName(when.date()) + u" 农历："_s +
           LunarCalendar::text(when.date());
}

} // namespace smpos
