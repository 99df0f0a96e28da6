#pragma once

#include <QDateTime>
#include <QString>

namespace smpos {

// The clock of the status bars, shared by the main window and the sale window:
// "2007-01-01 08:30:00 星期一 农历：冬月十三".
class ClockText
{
public:
    // Empty for an invalid date-time; the lunar part is empty outside the
    // years the lunar calendar covers.
    static QString format(const QDateTime &when);

    // "星期天" .. "星期六".
    static QString weekdayName(const QDate &date);
};

} // namespace smpos
