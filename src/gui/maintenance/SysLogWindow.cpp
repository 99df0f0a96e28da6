/*
 * Shows the system log rows for the date range in the date bar and the operator picked in the
 * combo box. The constructor builds the filter row and the grid, fills the combo with the operator
 * list and runs a first query. The report window's runQuery hook and clearLog both end in query,
 * which rebuilds the grid's record set from the current filters. Clearing asks first, checks the
 * grid, clears through SysLogList and queries again so the remaining rows show.
 */
#include "gui/maintenance/SysLogWindow.h"

#include "core/app/Session.h"
#include "core/data/Database.h"
#include "core/maintenance/SysLogList.h"
#include "gui/base/Prompt.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace smpos {

SysLogWindow::SysLogWindow(QWidget *parent) : ReportWindow(parent), m_operators(new QComboBox(this))
{
    setObjectName(u"TSysLogFrm"_s);
    setWindowTitle(u"系统日志"_s);

    // The log has nothing to print; clearing it comes after the export.
    printButton()->hide();
    tools().add(u"ToolButton1"_s, u"清空日志"_s, [this] { clearLog(); });
    runButton()->setText(u"查询"_s);
    runButton()->setAutoDefault(false);

    auto *operatorLabel = new QLabel(u"操作员："_s, this);
    m_operators->setObjectName(u"ComboBox4"_s);
    m_operators->setMinimumWidth(120);
    operatorLabel->setBuddy(m_operators);
    filterRow()->addSpacing(12);
    filterRow()->addWidget(operatorLabel);
    filterRow()->addWidget(m_operators);

    grid()->setColumns({
        {u"eventdate"_s, u"日期时间"_s, {}, {}, true, 150},
        {u"eventtype"_s, u"事件类型"_s, {}, {}, true, 110},
        {u"eventcontent"_s, u"事件内容"_s, {}, {}, true, 420},
        {u"workername"_s, u"操作员"_s, {}, {}, true, 100},
    });
    resize(900, 560);

    dateBar()->reset();
    // The first item carries an empty string as data, which query passes on as the operator
    // filter; it is the item chosen when the window opens, and the operators follow it.
    m_operators->addItem(u"全部"_s, QString());
    // Whoever may open the log may use every button: no rights apply.
    Prompt::guard(this, [this] {
        // Each operator's id becomes the item data, which query reads back through currentData.
        for (const SysLogList::Operator &o : SysLogList(Database::shared()).operators())
            m_operators->addItem(o.name, o.id);
        query();
    });
}

void SysLogWindow::runQuery()
{
    query();
}

void SysLogWindow::query()
{
    // The operator filter is the current item's data as text: empty for 全部, otherwise the chosen
    // operator's id.
    grid()->setRecordSet(SysLogList(Database::shared())
                             .rows(dateBar()->startDate(), dateBar()->endDate(),
                                   m_operators->currentData().toString()));
}

void SysLogWindow::clearLog()
{
    if (!Prompt::ask(this, SysLogList::clearQuestion(), Prompt::Answer::No))
        return;
    // What the grid shows decides: an empty period clears nothing.
    if (grid()->rowCount() == 0)
        return;
    // The signed-in session's operator id and name go with the clear, and the query afterwards
    // shows what is left.
    SysLogList(Database::shared()).clear(Session::operatorId(), Session::operatorName());
    query();
}

} // namespace smpos
