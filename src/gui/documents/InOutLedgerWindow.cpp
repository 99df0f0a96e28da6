/*
 * The income and expense ledger is a ReportWindow with one row per income or expense entry, with
 * sums of income and expense in the footers. Its runQuery loads OtherCharges::ledger between the
 * date bar's start and end dates into the grid.
 */
#include "gui/documents/InOutLedgerWindow.h"

#include "core/data/Database.h"
#include "core/documents/OtherCharges.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"

using namespace Qt::StringLiterals;

namespace smpos {

InOutLedgerWindow::InOutLedgerWindow(QWidget *parent) : ReportWindow(parent)
{
    setObjectName(u"TInOutMoneyRepFrm"_s);
    setWindowTitle(u"收支流水帐"_s);
    grid()->setColumns({
        {u"id"_s, u"编号"_s, {}, {}, false},
        {u"eventdate"_s, u"日期"_s, {}, {}, true, 100},
        {u"category"_s, u"项目名称"_s, {}, {}, true, 150},
        {u"inmoney"_s, u"收入"_s, u"￥0.00"_s, GridColumn::Footer::sum(), true, 100},
        {u"outmoney"_s, u"支出"_s, u"￥0.00"_s, GridColumn::Footer::sum(), true, 100},
        {u"remark"_s, u"备注"_s, {}, {}, true, 200},
    });
    // Called after the columns are set, so whatever it shows fills these columns.
    startUp();
}

void InOutLedgerWindow::runQuery()
{
    // The range runs from the date bar's start date to its end date.
    grid()->setRecordSet(
        OtherCharges::ledger(Database::shared(), dateBar()->startDate(), dateBar()->endDate()));
}

} // namespace smpos
