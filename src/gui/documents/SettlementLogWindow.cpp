/*
 * Lists the settlements of receivables or payables, for the side given at construction. runQuery
 * passes that side, the date bar's period and the search text to Debts::settlementLog and shows
 * the result. The grid footer counts the rows and sums the settled amounts.
 */
#include "gui/documents/SettlementLogWindow.h"

#include "core/data/Database.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace smpos {

SettlementLogWindow::SettlementLogWindow(Side side, QWidget *parent)
    : ReportWindow(parent), m_side(side), m_search(new QLineEdit(this))
{
    setObjectName(u"ThkfkLogFrm"_s);
    setWindowTitle(u"查看所有冲减记录"_s);
    setPrintHeader({windowTitle()});
    m_search->setObjectName(u"Edit1"_s);
    auto *label = new QLabel(u"单据编号："_s, this);
    label->setBuddy(m_search);
    filterRow()->addWidget(label);
    filterRow()->addWidget(m_search);
    moveOnEnter({m_search});

    grid()->setColumns({
        {u"duedate"_s, u"冲减时间"_s, {}, GridColumn::Footer::count(u"0条记录"_s), true, 150},
        {u"transcode"_s, u"单据编号"_s, {}, {}, true, 140},
        {u"csid"_s, u"编号"_s, {}, {}, true, 90},
        {u"csname"_s, u"名称"_s, {}, {}, true, 150},
        {u"arrear"_s, u"冲减金额"_s, u"￥0.00"_s, GridColumn::Footer::sum(), true, 100},
        {u"opername"_s, u"操作员"_s, {}, {}, true, 90},
    });
    startUp();
}

void SettlementLogWindow::runQuery()
{
    // The search text is sent exactly as typed, without trimming.
    grid()->setRecordSet(Debts::settlementLog(Database::shared(), m_side, dateBar()->startDate(),
                                              dateBar()->endDate(), m_search->text()));
}

void SettlementLogWindow::exportGrid()
{
    if (grid()->rowCount() > 0)
        ReportWindow::exportGrid();
}

} // namespace smpos
