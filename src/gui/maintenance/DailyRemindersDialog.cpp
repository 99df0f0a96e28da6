/*
 * Shows the reminders due today one at a time, with buttons to step through them and a check box
 * that saves whether reminders show at start. showDay loads a day's rows and resets the position.
 * next and previous move m_row and set the two end flags, and showCurrent sets the text and which
 * buttons are enabled from those.
 */
#include "gui/maintenance/DailyRemindersDialog.h"

#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/maintenance/Reminders.h"
#include "gui/base/Prompt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

DailyRemindersDialog::DailyRemindersDialog(QWidget *parent)
    : BaseForm(parent), m_text(new QPlainTextEdit(u"每日提醒"_s, this)),
      m_previous(new QPushButton(u"上一条"_s, this)), m_next(new QPushButton(u"下一条"_s, this)),
      m_atStart(new QCheckBox(u"启动时运行"_s, this))
{
    setObjectName(u"TDayRemindFrm"_s);
    setWindowTitle(u"每日提醒"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // A display only: no caret, no focus, the arrow pointer.
    m_text->setObjectName(u"Memo1"_s);
    m_text->setReadOnly(true);
    m_text->setFocusPolicy(Qt::NoFocus);
    m_text->viewport()->setCursor(Qt::ArrowCursor);
    m_previous->setObjectName(u"BitBtn1"_s);
    m_next->setObjectName(u"BitBtn2"_s);
    auto *close = new QPushButton(u"关闭"_s, this);
    close->setObjectName(u"BitBtn3"_s);
    m_atStart->setObjectName(u"CheckBox1"_s);
    // Not auto-default, so Enter does not press a focused button.
    for (QPushButton *b : {m_previous, m_next, close})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_atStart);
    buttons->addStretch(1);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    setFixedSize(460, 260);

    connect(m_previous, &QPushButton::clicked, this, &DailyRemindersDialog::previous);
    connect(m_next, &QPushButton::clicked, this, &DailyRemindersDialog::next);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // clicked fires only when the user clicks, so the setChecked call below does not save the
    // settings again.
    connect(m_atStart, &QCheckBox::clicked, this, &DailyRemindersDialog::storeAutoRemind);

    if (StationSettings::hasCurrent())
        m_atStart->setChecked(StationSettings::current().remindAtStart);
    Prompt::guard(this, [this] { showDay(QDate::currentDate()); });
}

void DailyRemindersDialog::showDay(const QDate &day)
{
    m_due = Reminders(Database::shared()).dueOn(day);
    m_row = 0;
    // A new day starts on its first row, with neither end reached.
    m_beforeFirst = m_pastLast = false;
    showCurrent();
}

QString DailyRemindersDialog::shownText() const
{
    return m_text->toPlainText();
}

void DailyRemindersDialog::showCurrent()
{
    const bool any = !m_due.isEmpty();
    // Nothing to move through on a day without reminders.
    m_previous->setEnabled(any && !m_beforeFirst);
    m_next->setEnabled(any && !m_pastLast);
    if (!any) {
        m_text->setPlainText(u"今日无提醒"_s);
        return;
    }
    // Each reminder's text comes from its content column.
    m_text->setPlainText(m_due.row(m_row).text(u"content"_s));
}

void DailyRemindersDialog::next()
{
    if (m_due.isEmpty())
        return;
    m_beforeFirst = false;
    // At the last row the row stays and only the flag changes: with three reminders, next on row 2
    // sets m_pastLast and disables the next button until previous is pressed.
    if (m_row + 1 < m_due.count())
        ++m_row;
    else
        m_pastLast = true;
    showCurrent();
}

void DailyRemindersDialog::previous()
{
    if (m_due.isEmpty())
        return;
    // Moving back clears the far end, so the next button is enabled again.
    m_pastLast = false;
    // On row 0, previous keeps the row and sets m_beforeFirst, which disables the previous button.
    if (m_row > 0)
        --m_row;
    else
        m_beforeFirst = true;
    showCurrent();
}

void DailyRemindersDialog::storeAutoRemind(bool on)
{
    // Without station settings the check box changes nothing that is stored.
    if (!StationSettings::hasCurrent())
        return;
    StationSettings &settings = StationSettings::current();
    settings.remindAtStart = on;
    // The setting stays changed in memory even when saving the file fails; only an error is shown.
    if (!settings.saveIni())
        Prompt::error(this, u"无法保存设置文件：%1"_s.arg(settings.iniPath()));
}

} // namespace smpos
