/*
 * The receivables and payables window shows one tab per side, each with a search box and a grid of
 * open documents that is requeried on every keystroke. The side in use follows the current tab
 * through pageOf and side(), and the toolbar commands act on that tab's grid and current row.
 * Settling one document or a total opens a dialog and requeries afterwards. Viewing records or the
 * log opens read-only dialogs, and printing or exporting uses the current grid's records.
 */
#include "gui/documents/DebtsWindow.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "gui/base/Prompt.h"
#include "gui/base/RequiredRight.h"
#include "gui/controls/ToolRow.h"
#include "gui/documents/DebtSettlementDialog.h"
#include "gui/documents/SettlementLogWindow.h"
#include "gui/documents/SettlementRecordDialog.h"
#include "gui/documents/TotalSettlementDialog.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridExportCommand.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// Template is the print template file name and DataSet is the name the records are given in it;
// Money is the display format of the money columns.
const QString Template = u"getpaymoneyrpt"_s;
const QString DataSet = u"frxDB_GetMoney"_s;
const QString Money = u"￥0.00"_s;

// Receivables are tab 0 and payables tab 1; buildPage's arrays, grid(), searchEdit() and showSide
// all rely on the tabs being added in that order.
int pageOf(Debts::Side side)
{
    return side == Debts::Side::Receivable ? 0 : 1;
}

} // namespace

DebtsWindow::DebtsWindow(QWidget *parent)
    : BaseForm(parent), m_pages(new QTabWidget(this)), m_grids{}, m_searches{},
      m_settleButton(nullptr)
{
    setObjectName(u"TGetMoneyRepFrm"_s);
    setWindowTitle(u"应收应付管理"_s);

    auto *bar = new QHBoxLayout;
    ToolRow tools(this, bar);
    // Only this button is kept, because pageChanged relabels it for the side shown.
    m_settleButton = tools.add(u"ToolButton1"_s, u"应收款冲减"_s, [this] { settleDocument(); });
    tools.add(u"ToolButton2"_s, u"汇总冲减"_s, [this] { settleTotal(); });
    tools.add(u"ToolButton3"_s, u"查看冲减记录"_s, [this] { showSettlements(); });
    tools.add(u"ToolButton4"_s, u"查看历史冲减"_s, [this] { showLog(); });
    tools.add(u"ToolButton5"_s, u"打印数据"_s, [this] { printList(); });
    tools.add(u"ToolButton6"_s, u"导出数据"_s, [this] { exportList(); });
    tools.addClose(u"ToolButton7"_s);
    tools.addStretch();

    m_pages->setObjectName(u"PageControl1"_s);
    m_pages->addTab(buildPage(Side::Receivable), u"应收款记录"_s);
    m_pages->addTab(buildPage(Side::Payable), u"应付款记录"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_pages, 1);
    resize(960, 600);

    // Connected after both tabs exist; the first page is then filled by the direct pageChanged
    // call below.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { pageChanged(); });
    RequiredRight::apply(this);
    pageChanged();
}

QWidget *DebtsWindow::buildPage(Side side)
{
    const bool receivable = side == Side::Receivable;
    const int page = pageOf(side);
    auto *sheet = new QWidget(this);
    sheet->setObjectName(receivable ? u"TabSheet1"_s : u"TabSheet2"_s);

    auto *search = new QLineEdit(sheet);
    search->setObjectName(receivable ? u"Edit1"_s : u"Edit2"_s);
    auto *label = new QLabel(receivable ? u"万能模糊查询（客户名称、编号、简码、业务单号）："_s
                                        : u"万能模糊查询（供应商名称、编号、简码、业务单号）："_s,
                             sheet);
    label->setBuddy(search);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(search, 1);

    auto *grid = new DataGrid(sheet);
    grid->setObjectName(receivable ? u"DBGridEh1"_s : u"DBGridEh2"_s);
    grid->setFitToWidth(true);
    // The footers show a fixed label, a record count on the name and a sum of the open balance.
    grid->setColumns({
        {u"csid"_s,
         receivable ? u"客户编号"_s : u"供应商编号"_s,
         {},
         GridColumn::Footer::fixed(u"合计："_s),
         true,
         90},
        {u"clientname"_s,
         receivable ? u"客户名称"_s : u"供应商名称"_s,
         {},
         GridColumn::Footer::count(u"0条记录"_s),
         true,
         150},
        {u"transdate"_s, u"日期"_s, {}, {}, true, 90},
        {u"transcode"_s, u"业务单号"_s, {}, {}, true, 140},
        {u"transtype"_s, u"单据类型"_s, {}, {}, true, 80},
        {u"transmoney"_s, receivable ? u"应收金额"_s : u"采购金额"_s, Money, {}, true, 100},
        {u"qmoney"_s, u"欠款余额"_s, Money, GridColumn::Footer::sum(), true, 100},
        {u"remark"_s, u"备注"_s, {}, {}, true, 150},
    });
    // The grid and search box are stored at the tab index, so a lookup by side finds the widgets
    // of that tab.
    m_grids[page] = grid;
    m_searches[page] = search;

    auto *layout = new QVBoxLayout(sheet);
    layout->addLayout(row);
    layout->addWidget(grid, 1);
    // Every change of the box searches again, with the text as typed.
    connect(search, &QLineEdit::textChanged, this,
            [this, side](const QString &text) { Prompt::guard(this, [&] { query(side, text); }); });
    return sheet;
}

DebtsWindow::Side DebtsWindow::side() const
{
    // Index 1 is payables; any other index, including none, counts as receivables.
    return m_pages->currentIndex() == 1 ? Side::Payable : Side::Receivable;
}

void DebtsWindow::showSide(Side side)
{
    m_pages->setCurrentIndex(pageOf(side));
}

DataGrid *DebtsWindow::grid(Side side) const
{
    return m_grids[pageOf(side)];
}

QLineEdit *DebtsWindow::searchEdit(Side side) const
{
    return m_searches[pageOf(side)];
}

// Switching tabs relabels the settle button and reloads the new page with an empty search.
void DebtsWindow::pageChanged()
{
    m_settleButton->setText(side() == Side::Payable ? u"应付款冲减"_s : u"应收款冲减"_s);
    Prompt::guard(this, [this] { requery(); });
}

void DebtsWindow::requery()
{
    // The page shows every open document again, and its box says so.
    QLineEdit *search = searchEdit(side());
    // Blocking the box's signals keeps clear() from firing textChanged, which would run a second
    // query before the explicit one.
    const QSignalBlocker quiet(search);
    search->clear();
    query(side(), QString());
}

void DebtsWindow::query(Side side, const QString &search)
{
    // The grid's record set is replaced wholesale; the search text goes to Debts::openDocuments as
    // typed.
    grid(side)->setRecordSet(Debts::openDocuments(Database::shared(), side, search));
}

void DebtsWindow::settleDocument()
{
    DataGrid *list = grid(side());
    // With no rows there is no current document, so nothing happens.
    if (list->rowCount() == 0)
        return;
    DebtSettlementDialog dialog(side(), list->currentValue(u"transcode"_s).toString(),
                                list->currentValue(u"csid"_s).toString(),
                                list->currentValue(u"clientname"_s).toString(), this);
    // The list is reloaded only when the settlement was saved; a cancel keeps the search text and
    // position.
    if (Prompt::current().exec(dialog) == QDialog::Accepted)
        requery();
}

void DebtsWindow::settleTotal()
{
    TotalSettlementDialog dialog(side(), this);
    Prompt::current().exec(dialog);
    // The list is reloaded whatever the result, because a total settlement can change several
    // rows.
    requery();
}

void DebtsWindow::showSettlements()
{
    DataGrid *list = grid(side());
    if (list->rowCount() == 0)
        return;
    // This only shows the records for the current row's document; nothing changes, so there is no
    // requery.
    SettlementRecordDialog dialog(list->currentValue(u"transcode"_s).toString(), this);
    Prompt::current().exec(dialog);
}

void DebtsWindow::showLog()
{
    SettlementLogWindow log(side(), this);
    Prompt::current().exec(log);
}

// The template file comes from the program folder and is filled with the current tab's records;
// the variables swap client and supplier captions by side.
PrintTemplate DebtsWindow::listReport() const
{
    const bool receivable = side() == Side::Receivable;
    PrintTemplate report(
        ReportTemplate::fileOf(StationSettings::current().programFolder(), Template));
    report.setData(TemplateData::fromRecordSet(DataSet, grid(side())->recordSet()));
    TemplateVariables v;
    v.set(u"编号"_s, receivable ? u"客户编号"_s : u"供应商编号"_s);
    v.set(u"名称"_s, receivable ? u"客户"_s : u"供应商"_s);
    v.set(u"操作员"_s, Session::operatorId());
    v.set(u"销售采购"_s, receivable ? u"销售金额"_s : u"采购金额"_s);
    v.set(u"报表标题"_s, receivable ? u"应收款报表"_s : u"应付款报表"_s);
    report.setVariables(v);
    return report;
}

void DebtsWindow::printList()
{
    // An empty list is not printed.
    if (grid(side())->rowCount() == 0)
        return;
    listReport().preview(this);
}

void DebtsWindow::exportList()
{
    // The timestamp is twelve digits: two each for year, month, day, hour, minute and second.
    GridExportCommand::run(*grid(side()), this,
                           QDateTime::currentDateTime().toString(u"yyMMddHHmmss"_s));
}

} // namespace smpos
