/*
 * Shows the money per payment mode for the date bar's period and, below it, the payments of the
 * mode on the current summary row. runQuery loads the summary with m_querying set, so the cursor
 * moves during loading do not each reload the details. It then calls showPayments once, and from
 * then on every cursor change reloads the details. The details grid sits under a GridFilterRow
 * that F12 shows or hides.
 */
#include "gui/documents/PaymentModeReportWindow.h"

#include "core/data/Database.h"
#include "core/documents/PaymentModeReport.h"
#include "gui/base/Prompt.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"
#include "gui/grid/GridFilterRow.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
const QString Money = u"￥0.00"_s;
}

PaymentModeReportWindow::PaymentModeReportWindow(QWidget *parent)
    : ReportWindow(parent), m_detailBox(new QGroupBox(this)), m_details(new DataGrid(m_detailBox)),
      m_filter(new GridFilterRow(m_details, m_detailBox))
{
    setObjectName(u"TPayMoneyFlFrm"_s);
    setWindowTitle(u"付款分类报表"_s);
    setPrintHeader({windowTitle()});

    grid()->setColumns({
        {u"pmid"_s, u"编号"_s, {}, {}, true, 80},
        {u"paymode"_s, u"付款方式"_s, {}, GridColumn::Footer::fixed(u"合计："_s), true, 150},
        {u"paymoney"_s, u"金额"_s, Money, GridColumn::Footer::sum(), true, 120},
    });
    m_detailBox->setObjectName(u"GroupBox2"_s);
    m_detailBox->setTitle(u"付款方式明细"_s);
    m_details->setObjectName(u"DBGridEh2"_s);
    m_details->setFitToWidth(true);
    m_details->setColumns({
        {u"transdate"_s, u"日期"_s, {}, {}, true, 150},
        {u"transcode"_s, u"单据编号"_s, {}, GridColumn::Footer::count(u"0条记录"_s), true, 150},
        {u"paymoney"_s, u"金额"_s, Money, GridColumn::Footer::sum(), true, 100},
        {u"csid"_s, u"客户编号"_s, {}, {}, true, 90},
        {u"clientname"_s, u"客户名称"_s, {}, {}, true, 150},
    });
    auto *details = new QVBoxLayout(m_detailBox);
    details->setSpacing(0);
    details->addWidget(m_filter);
    details->addWidget(m_details, 1);
    body()->addWidget(m_detailBox, 1);

    // A click or the arrow keys move the cursor; the details follow it.
    connect(grid(), &DataGrid::currentRowChanged, this, [this] {
        if (!m_querying)
            Prompt::guard(this, [this] { showPayments(); });
    });
    startUp();
}

void PaymentModeReportWindow::runQuery()
{
    {
        // QScopedValueRollback restores false when the block ends, even if loading the summary
        // throws.
        const QScopedValueRollback quiet(m_querying, true);
        grid()->setRecordSet(PaymentModeReport::summary(Database::shared(), dateBar()->startDate(),
                                                        dateBar()->endDate()));
    }
    showPayments();
}

void PaymentModeReportWindow::showPayments()
{
    // An empty pmid, as when there is no summary row, gives an empty detail list instead of a
    // query.
    const QString mode = grid()->currentValue(u"pmid"_s).toString();
    m_detailBox->setTitle(u"付款方式明细【"_s + grid()->currentValue(u"paymode"_s).toString() +
                          u"】"_s);
    // The details use the same start and end dates as the summary.
    m_filter->setRecordSet(mode.isEmpty() ? RecordSet()
                                          : PaymentModeReport::payments(Database::shared(), mode,
                                                                        dateBar()->startDate(),
                                                                        dateBar()->endDate()));
}

void PaymentModeReportWindow::keyPressEvent(QKeyEvent *event)
{
    // F12 is handled here and is not passed on to ReportWindow.
    if (event->key() == Qt::Key_F12) {
        m_filter->toggle();
        return;
    }
    ReportWindow::keyPressEvent(event);
}

} // namespace smpos
