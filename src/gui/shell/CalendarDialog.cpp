/*
 * Shows a month grid with a label under it that gives the selected day's date, weekday and, when
 * available, its lunar date. Every selection change rewrites the label through showDay. The
 * constructor calls showDay once, so the label is filled before the user picks anything.
 */
#include "gui/shell/CalendarDialog.h"

#include "core/text/ClockText.h"
#include "core/text/Formats.h"
#include "core/text/LunarCalendar.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

CalendarDialog::CalendarDialog(QWidget *parent)
    : BaseForm(parent), m_calendar(new QCalendarWidget(this)), m_lunar(new QLabel(this))
{
    setObjectName(u"TCalendarFrm"_s);
    setWindowTitle(u"万年历"_s);
    m_calendar->setObjectName(u"Calendar1"_s);
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    // The grid's month and weekday names follow Chinese rules whatever the default locale is.
    m_calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    m_calendar->setGridVisible(true);
    // Days before this date cannot be selected in the grid.
    m_calendar->setMinimumDate(QDate(1901, 1, 1));
    m_lunar->setObjectName(u"LunarLabel"_s);
    QFont font = m_lunar->font();
    font.setPointSize(font.pointSize() + 2);
    m_lunar->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar);
    layout->addWidget(m_lunar);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &CalendarDialog::showDay);
    // selectionChanged fires only on a change, so without this call the label would stay empty for
    // the initial date.
    showDay();
}

// Returns the whole label line, so the date and weekday come before the lunar part.
QString CalendarDialog::lunarText() const
{
    return m_lunar->text();
}

void CalendarDialog::showDay()
{
    const QDate day = m_calendar->selectedDate();
    const QString lunar = LunarCalendar::text(day);
    QString text = Formats::date(day) + u' ' + ClockText::weekdayName(day);
    // When LunarCalendar gives an empty text for the day, the line ends after the weekday.
    if (!lunar.isEmpty())
        text += u" 农历："_s + lunar;
    m_lunar->setText(text);
}

} // namespace smpos
