#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace smpos {

// The period choices of report and lookup windows, in the order of their combo
// box: "当天", "当月", "上月", "当年", "上年", "所有".
enum class DatePreset
{
    Today = 0,
    ThisMonth,
    LastMonth,
    ThisYear,
    LastYear,
    All
};

// A period as the two date pickers show it.
struct DateRange
{
    QDate start;
    QDate end;
    // "所有" spans every date the pickers hold; they are disabled then.
    bool pickersEnabled = true;
};

class DatePresets
{
public:
    // The combo box items, in preset order.
    static QStringList names();

    // The period a preset gives on the day `today`.
    static DateRange range(DatePreset preset, const QDate &today);

    // The whole-day bounds a window binds for a period, as dates are stored:
    // "YYYY-MM-DD 00:00:00" and "YYYY-MM-DD 23:59:59".
    static QString dayStart(const QDate &day);
    static QString dayEnd(const QDate &day);
};

} // namespace smpos
