#pragma once

#include "core/data/RecordSet.h"
#include "gui/base/BaseForm.h"

#include <QDate>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace smpos {

// "每日提醒": the reminders due today, one text at a time with "上一条" and
// "下一条", and the choice whether the main window opens it at start-up.
class DailyRemindersDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit DailyRemindersDialog(QWidget *parent = nullptr);

    // Lists the reminders due on the day (today when the window opens).
    void showDay(const QDate &day);
    QString shownText() const;

    void next();
    void previous();

private:
    void showCurrent();
    void storeAutoRemind(bool on);

    QPlainTextEdit *m_text;  // Memo1
    QPushButton *m_previous; // BitBtn1
    QPushButton *m_next;     // BitBtn2
    QCheckBox *m_atStart;    // CheckBox1
    RecordSet m_due;
    int m_row = 0;
    // Whether a move went before the first or past the last reminder.
    bool m_beforeFirst = false;
    bool m_pastLast = false;
};

} // namespace smpos
