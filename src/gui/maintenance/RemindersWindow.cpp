/*
 * Lists reminders in a ListWindow grid, with a search row inserted between the toolbar and the
 * grid. Each of the three search buttons sets m_listing; 查询 also sets the trimmed search text.
 * list() then calls search with an empty text, and rows() ignores its text argument and picks the
 * query from m_listing. Add and edit open ReminderEditor with showAll as its after-save refresh,
 * and delete also ends in showAll, so every change leaves the full list shown.
 */
#include "gui/maintenance/RemindersWindow.h"

#include "core/data/Database.h"
#include "core/maintenance/Reminders.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridExportCommand.h"
#include "gui/maintenance/ReminderEditor.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
QList<GridColumn> columns()
{
    QList<GridColumn> list{
        {u"id"_s, u"编号"_s, {}, {}, false},
        {u"content"_s, u"提醒内容"_s, {}, GridColumn::Footer::count(u"共有：0条提醒"_s), true, 220},
        {u"result"_s, u"处理结果"_s, {}, {}, true, 140},
        {u"category"_s, u"提醒方式"_s, {}, {}, true, 70},
        {u"rdate"_s, u"一次性|日期"_s, {}, {}, true, 90},
        {u"year_month"_s, u"每年|月"_s, {}, {}, true, 36},
        {u"year_day"_s, u"每年|日"_s, {}, {}, true, 36},
        {u"month_day"_s, u"每月|日"_s, {}, {}, true, 40},
    };
    const QStringList days{u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s, u"六"_s, u"日"_s};
    // Seven checkbox columns, week_1 to week_7, follow the fixed columns, one per weekday from 一
    // to 日; the operator's name comes last.
    for (int d = 0; d < 7; ++d) {
        GridColumn day{u"week_%1"_s.arg(d + 1), u"每周|"_s + days.at(d), {}, {}, true, 30};
        day.checkBox = true;
        list << day;
    }
    list << GridColumn{u"workername"_s, u"操作员"_s, {}, {}, true, 80};
    return list;
}
} // namespace

RemindersWindow::RemindersWindow(QWidget *parent)
    : ListWindow({u"TRemindMngFrm"_s, u"日常提醒"_s, u"id"_s, columns()}, parent),
      m_searchText(new LabeledEdit(u"查询（内容或结果）："_s, this))
{
    tools().add(
        u"ToolButton1"_s, u"添加提醒"_s, [this] { addRow(); }, Right::AddReminder);
    tools().add(
        u"ToolButton2"_s, u"修改提醒"_s,
        [this] {
            // An empty key means no row is current, so nothing opens.
            if (const QString key = currentKey(); !key.isEmpty())
                editRow(key);
        },
        Right::EditReminder);
    tools().add(
        u"ToolButton3"_s, u"删除提醒"_s,
        [this] {
            if (const QString key = currentKey(); !key.isEmpty())
                removeRow(key);
        },
        Right::DeleteReminder);
    tools().add(
        u"ToolButton5"_s, u"导出数据"_s,
        [this] {
            // The current time is passed in yyMMddHHmmss form, a twelve-digit stamp.
            GridExportCommand::run(*grid(), this,
                                   QDateTime::currentDateTime().toString(u"yyMMddHHmmss"_s));
        },
        Right::ReportExport);
    tools().addClose(u"ToolButton7"_s);

    m_searchText->setObjectName(u"VelLabeledEdit1"_s);
    m_searchText->lineEdit()->setMinimumWidth(200);
    auto *find = new QPushButton(u"查询"_s, this);
    find->setObjectName(u"BitBtn1"_s);
    auto *today = new QPushButton(u"显示当天提醒"_s, this);
    today->setObjectName(u"BitBtn2"_s);
    auto *all = new QPushButton(u"显示所有提醒"_s, this);
    all->setObjectName(u"BitBtn3"_s);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchText);
    for (QPushButton *button : {find, today, all}) {
        button->setAutoDefault(false);
        searchRow->addWidget(button);
    }
    searchRow->addStretch(1);
    // Between the toolbar and the grid.
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, searchRow);
    connect(find, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { findText(); }); });
    connect(today, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { showToday(); }); });
    connect(all, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { showAll(); }); });
    // Return in the search box clicks 查询, so it takes the same guarded findText path.
    connect(m_searchText->lineEdit(), &QLineEdit::returnPressed, find, &QPushButton::click);

    resize(1000, 560);
    start();
}

void RemindersWindow::list(Listing listing)
{
    // m_listing is set before search is called, so rows() sees the new listing.
    m_listing = listing;
    search(QString());
}

void RemindersWindow::findText()
{
    // Only 查询 updates m_text; Today and All leave it, and each new 查询 reads the box again.
    m_text = m_searchText->text().trimmed();
    list(Listing::Found);
}

void RemindersWindow::showToday()
{
    list(Listing::Today);
}

void RemindersWindow::showAll()
{
    list(Listing::All);
}

RecordSet RemindersWindow::rows(const QString &)
{
    Reminders reminders(Database::shared());
    switch (m_listing) {
    case Listing::Found:
        return reminders.search(m_text);
    case Listing::Today:
        // m_today replaces the real date only when it was set; a default QDate is invalid.
        return reminders.dueOn(m_today.isValid() ? m_today : QDate::currentDate());
    case Listing::All:
        // All falls out of the switch to the same reminders.all() that ends the method.
        break;
    }
    return reminders.all();
}

void RemindersWindow::addRow()
{
    ReminderEditor editor(
        EditMode::Add, 0, [this] { showAll(); }, this);
    Prompt::current().exec(editor);
}

void RemindersWindow::editRow(const QString &key)
{
    ReminderEditor editor(
        EditMode::Edit, key.toInt(), [this] { showAll(); }, this);
    Prompt::current().exec(editor);
}

void RemindersWindow::removeRow(const QString &key)
{
    // The question defaults to No; on No nothing is removed and the listing stays as it was.
    if (!Prompt::ask(this, Reminders::removeQuestion(), Prompt::Answer::No))
        return;
    Reminders(Database::shared()).remove(key.toInt());
    showAll();
}

} // namespace smpos
