#pragma once

#include "gui/records/ListWindow.h"

#include <QDate>

namespace smpos {

class LabeledEdit;

// "日常提醒": the reminders, all of them, those whose text or result holds
// the search text, or those due today; added and changed in the reminder
// editor, deleted after a question, exported. Edit and delete do nothing
// while the list is empty.
class RemindersWindow : public ListWindow
{
    Q_OBJECT

public:
    explicit RemindersWindow(QWidget *parent = nullptr);

    // "查询", "显示当天提醒", "显示所有提醒".
    void findText();
    void showToday();
    void showAll();

    // The day "显示当天提醒" lists: today unless set (for tests).
    void setToday(const QDate &day) { m_today = day; }

protected:
    RecordSet rows(const QString &text) override;
    void addRow() override;
    void editRow(const QString &key) override;
    void removeRow(const QString &key) override;

private:
    enum class Listing
    {
        All,
        Found,
        Today
    };

    void list(Listing listing);

    LabeledEdit *m_searchText; // VelLabeledEdit1
    Listing m_listing = Listing::All;
    QString m_text;
    QDate m_today;
};

} // namespace smpos
