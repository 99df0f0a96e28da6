#pragma once

#include "core/base/EditMode.h"
#include "core/maintenance/Reminders.h"
#include "gui/base/BaseForm.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace smpos {

class NumberEdit;

// "提醒编辑": one reminder added or changed. The kind chosen above shows its
// own page — a date, the weekdays, a day of the month, a month and day — and
// only that page's values are saved. "保存" closes the editor after the list
// was refreshed; "取消" closes it unsaved.
class ReminderEditor : public BaseForm
{
    Q_OBJECT

public:
    // id: the reminder to change in edit mode. afterSave: the list's refresh.
    ReminderEditor(EditMode mode, int id, std::function<void()> afterSave,
                   QWidget *parent = nullptr);

    Reminders::Kind kind() const;
    void setKind(Reminders::Kind kind);
    // "保存".
    void save();

private:
    void load();
    Reminders::Record input() const;
    void limitDayToMonth();

    EditMode m_mode;
    int m_id;
    std::function<void()> m_afterSave;
    QPlainTextEdit *m_content; // Memo1
    QButtonGroup *m_kinds;     // RadioGroup1
    QStackedWidget *m_pages;   // Notebook1
    QDateEdit *m_date;         // DateTimePicker1
    QList<QCheckBox *> m_weekdays;
    NumberEdit *m_monthDay;   // VelNumEdit_m1
    NumberEdit *m_month;      // VelNumEdit_m2
    NumberEdit *m_day;        // VelNumEdit_d
    QPlainTextEdit *m_result; // Memo2
    QPushButton *m_saveButton;
};

} // namespace smpos
