#pragma once

#include "gui/base/BaseForm.h"

class QCalendarWidget;
class QLabel;

namespace smpos {

// The perpetual calendar: the month grid with the lunar date of the chosen day.
class CalendarDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit CalendarDialog(QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }
    QString lunarText() const;

private:
    void showDay();

    QCalendarWidget *m_calendar;
    QLabel *m_lunar;
};

} // namespace smpos
