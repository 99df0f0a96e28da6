/*
 * Splits the operator summary of DescribedReportWindow into two boxes: the summary grid on top
 * and, under it, the detail of the summary's current operator for the date bar's period. A row
 * change in the summary reloads the detail. During runQuery, m_querying holds those reloads back,
 * and one load follows the run. Export and print work on the detail grid only. Print uses the
 * built-in Layout with the rows under Alias instead of a template file.
 */
#include "gui/reports/OperatorSalesWindow.h"

#include "core/data/Database.h"
#include "core/reports/SalesAnalysis.h"
#include "core/text/Formats.h"
#include "gui/base/Prompt.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"
#include "gui/grid/GridExportCommand.h"
#include "gui/grid/RowColourDelegate.h"
#include "gui/templates/PrintTemplate.h"

#include <QDateTime>
#include <QGroupBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// Must stay equal to the alias that Layout's data band and fields name, since the rows are handed
// to the template under it.
const QString Alias = u"frxDBD_yyy"_s;

// The window prints its detail through a layout of its own, not a file.
const QString Layout = uR"(<report version="1">
  <page width="210" height="297" margins="15 12 15 12" font="Noto Sans CJK SC" fontsize="10"/>
  <variables><variable name="报表名称"/><variable name="开始日期"/><variable name="结束日期"/><variable name="营业员"/></variables>
  <band type="title" height="24">
    <text x="0" y="0" width="180" height="9" align="center" fontsize="15" bold="true">[报表名称]</text>
    <text x="0" y="10" width="120" height="6">日期：[开始日期] 至 [结束日期]</text>
    <text x="120" y="10" width="60" height="6" align="right">打印日期：[Date]</text>
    <text x="0" y="16" width="180" height="6">营业员：[营业员]</text>
  </band>
  <band type="pageheader" height="7">
    <text x="0" y="0" width="60" height="7" border="true" align="center" bold="true" valign="center">日期</text>
    <text x="60" y="0" width="70" height="7" border="true" align="center" bold="true" valign="center">付款方式</text>
    <text x="130" y="0" width="50" height="7" border="true" align="center" bold="true" valign="center">金额</text>
  </band>
  <band type="data" alias="frxDBD_yyy" height="6.5">
    <text x="0" y="0" width="60" height="6.5" border="true" valign="center">[frxDBD_yyy.transdate]</text>
    <text x="60" y="0" width="70" height="6.5" border="true" valign="center">[frxDBD_yyy.paymode]</text>
    <text x="130" y="0" width="50" height="6.5" border="true" align="right" valign="center" format="0.00">[frxDBD_yyy.paymoney]</text>
  </band>
  <band type="summary" height="7">
    <text x="0" y="0" width="130" height="7" border="true" align="right" bold="true" valign="center">合计</text>
    <text x="130" y="0" width="50" height="7" border="true" align="right" bold="true" valign="center" format="0.00">[SUM(frxDBD_yyy.paymoney)]</text>
  </band>
</report>
)"_s;

} // namespace

OperatorSalesWindow::OperatorSalesWindow(QWidget *parent)
    : DescribedReportWindow(SalesAnalysis::operatorSummary(), parent),
      m_detailBox(new QGroupBox(this)), m_details(new DataGrid(m_detailBox))
{
    exportButton()->setObjectName(u"btn1"_s);
    printButton()->setObjectName(u"btn2"_s);
    runButton()->setObjectName(u"btn4"_s);
    // The summary and the detail each in a box of its own.
    auto *summaryBox = new QGroupBox(u"营业员销售汇总"_s, this);
    summaryBox->setObjectName(u"GroupBox2"_s);
    // The grid moves from the body into the summary box at the top. Both boxes get stretch 1, so
    // they share spare height equally.
    body()->removeWidget(grid());
    (new QVBoxLayout(summaryBox))->addWidget(grid());
    body()->insertWidget(0, summaryBox, 1);
    m_detailBox->setObjectName(u"GroupBox3"_s);
    m_detailBox->setTitle(u"营业员销售明细"_s);
    m_details->setObjectName(u"DBGridEh2"_s);
    m_details->setFitToWidth(true);
    // The footer shows a fixed caption under the date and the sum of paymoney under the amount.
    m_details->setColumns({
        {u"transdate"_s, u"日期"_s, {}, GridColumn::Footer::fixed(u"合计："_s)},
        {u"paymode"_s, u"付款方式"_s},
        {u"paymoney"_s, u"金额"_s, u"￥0.00"_s, GridColumn::Footer::sum()},
    });
    // What his customers left unpaid stands out from the money taken.
    m_details->view()->setItemDelegate(new RowColourDelegate(
        m_details->columnOf(u"paymode"_s),
        [](const QVariant &mode) { return mode.toString() == SalesAnalysis::unpaidMode(); },
        QColor(153, 255, 255), m_details->view()));
    auto *details = new QVBoxLayout(m_detailBox);
    details->addWidget(m_details);
    body()->addWidget(m_detailBox, 1);

    // A click or a key in the summary shows that operator's detail.
    connect(grid(), &DataGrid::currentRowChanged, this, [this] {
        // During runQuery the rows reload and move the cursor; m_querying keeps each such move
        // from loading the detail.
        if (!m_querying)
            Prompt::guard(this, [this] { showDetail(); });
    });
    // The base ran the summary before the detail existed.
    Prompt::guard(this, [this] { showDetail(); });
}

void OperatorSalesWindow::runQuery()
{
    {
        // The rollback ends with the inner block, so m_querying is false again before the one
        // detail load.
        const QScopedValueRollback quiet(m_querying, true);
        DescribedReportWindow::runQuery();
    }
    if (m_details)
        showDetail();
}

void OperatorSalesWindow::showDetail()
{
    // An empty summary leaves the detail as it was.
    if (!m_details || grid()->currentRow() < 0)
        return;
    // The title and the query both take the summary's current row. The period is the date bar's
    // current one, which need not match the summary's last run.
    const QString name = grid()->currentValue(u"workername"_s).toString();
    m_detailBox->setTitle(u"营业员【"_s + name + u"】销售明细"_s);
    m_details->setRecordSet(
        SalesAnalysis::operatorDetail(grid()->currentValue(u"workerid"_s).toString(),
                                      dateBar()->startDate(), dateBar()->endDate())
            .run(Database::shared()));
}

void OperatorSalesWindow::exportGrid()
{
    // The file name is a twelve-digit timestamp, two digits each for year, month, day, hour,
    // minute and second.
    GridExportCommand::run(*m_details, this,
                           QDateTime::currentDateTime().toString(u"yyMMddHHmmss"_s));
}

PrintTemplate OperatorSalesWindow::detailPrintout() const
{
    // Unlike the base printout(), this builds a print even for an empty detail and needs no
    // template file. The operator's name comes from the summary's current row.
    PrintTemplate report(ReportTemplate::parse(Layout, u"营业员销售报表"_s));
    report.setData(TemplateData::fromRecordSet(Alias, m_details->recordSet()));
    TemplateVariables v;
    v.set(u"报表名称"_s, u"营业员销售报表"_s);
    v.set(u"开始日期"_s, Formats::date(dateBar()->startDate()));
    v.set(u"结束日期"_s, Formats::date(dateBar()->endDate()));
    v.set(u"营业员"_s, grid()->currentValue(u"workername"_s).toString());
    report.setVariables(v);
    return report;
}

void OperatorSalesWindow::printGrid()
{
    // The preview always opens, even for an empty detail.
    detailPrintout().preview(this, windowTitle());
}

} // namespace smpos
