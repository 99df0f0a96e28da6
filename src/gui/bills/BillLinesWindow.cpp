/*
 * Implements the shared base of the goods-entry bill windows. The constructor builds the number
 * box, date picker, grid over a LineTable and remark, and setLinePanel then gives a
 * GoodsEntryPanel the add and delete buttons. Lines go from the panel through addLine and
 * BillEntry::add into the table, are removed or edited by the grid's current row, and are printed
 * through the subclass's report, which linesReport starts. m_proposed holds the last proposed
 * number, so numberTyped can tell a number the user typed from the proposal.
 */
#include "gui/bills/BillLinesWindow.h"

#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/documents/DocumentPosting.h"
#include "core/grid/LineTable.h"
#include "gui/base/Prompt.h"
#include "gui/bills/BillControls.h"
#include "gui/bills/GoodsEntryPanel.h"
#include "gui/bills/LineEditDialog.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/grid/DataGrid.h"
#include "gui/templates/PrintTemplate.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
using BillControls::isEnter;

// The alias under which every bill template reads the line table.
const QString DataSet = u"frxDB_bill"_s;
} // namespace

QList<GridColumn> BillLinesWindow::stockColumns()
{
    const QString money = u"0.00"_s;
    // The first column's footer shows the total's caption, and the amount column's footer sums the
    // amounts.
    return {
        {u"goodsid"_s, u"商品编码"_s, {}, GridColumn::Footer::fixed(u"合计："_s), true, 110},
        {u"goodsname"_s, u"商品品名"_s, {}, {}, true, 200},
        {u"unit"_s, u"单位"_s, {}, {}, true, 50},
        {u"ckprice"_s, u"参考价"_s, money, {}, true, 80},
        {u"rebate"_s, u"折扣"_s, money, {}, true, 60},
        {u"saleprice"_s, u"单价"_s, money, {}, true, 80},
        {u"salecount"_s, u"数量"_s, {}, {}, true, 70},
        {u"totalmoney"_s, u"金额"_s, money, GridColumn::Footer::sum(), true, 100},
    };
}

BillLinesWindow::BillLinesWindow(const Lines &lines, QWidget *parent)
    : BaseForm(parent), m_numberKind(lines.numberKind),
      m_asksBeforeClosing(lines.asksBeforeClosing), m_lines(new LineTable(lines.fields, this)),
      m_number(BillControls::lineEdit(u"Edit1"_s, this)), m_date(new QDateEdit(this)),
      m_grid(new DataGrid(this)), m_remark(new LabeledEdit(u"备注信息："_s, this))
{
    m_date->setObjectName(u"DateTimePicker1"_s);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_date->setCalendarPopup(true);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setColumns(lines.columns);
    m_grid->setFitToWidth(true);
    m_grid->setModel(m_lines);
    m_grid->setSortable(false);
    m_remark->setObjectName(u"LabeledEdit1"_s);
    // Without editable, neither a double click nor Enter in the grid opens the line editor.
    if (lines.editable) {
        m_grid->setToolTip(u"双击记录可修改选择记录"_s);
        // The filter sits on the grid's view, which eventFilter compares against, because the view
        // receives the key presses while the table has focus.
        m_grid->view()->installEventFilter(this);
        connect(m_grid, &DataGrid::rowDoubleClicked, this,
                [this] { Prompt::guard(this, [this] { editLine(); }); });
    }
}

void BillLinesWindow::setLinePanel(GoodsEntryPanel *panel, const QString &addName,
                                   const QString &removeName)
{
    m_linePanel = panel;
    // The buttons belong to the panel's button row, but this window filters their keys, so Enter
    // on either of them clicks it.
    m_add = BillControls::panelButton(addName, u"添加"_s, panel);
    m_remove = BillControls::panelButton(removeName, u"删除"_s, panel);
    panel->addButtons({m_add, m_remove});
    for (QPushButton *button : {m_add, m_remove})
        button->installEventFilter(this);
    connect(m_add, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { addLine(); }); });
    connect(m_remove, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { deleteLine(); }); });
}

void BillLinesWindow::newBill()
{
    m_date->setDate(QDate::currentDate());
    proposeNumber();
    m_lines->clear();
}

void BillLinesWindow::proposeNumber()
{
    m_proposed = DocumentPosting::proposeNumber(Database::shared(), m_numberKind);
    m_number->setText(m_proposed);
}

bool BillLinesWindow::numberTyped() const
{
    // Spaces around the proposed number do not count as typing.
    return m_number->text().trimmed() != m_proposed;
}

void BillLinesWindow::keepNumber(const QString &number)
{
    // Setting m_proposed together with the text makes numberTyped false for the stored bill's own
    // number.
    m_proposed = number;
    m_number->setText(number);
}

void BillLinesWindow::addLine()
{
    GoodsEntryPanel &panel = *m_linePanel;
    // A code that names no goods item would be saved as a line of nothing.
    const std::optional<BillGoods> goods = panel.enteredGoods();
    // A code with no match shows the error and sends the focus back to the code box, and nothing
    // is added.
    if (!goods) {
        Prompt::error(this, u"请选择商品！"_s);
        panel.codeEdit()->setFocus();
        return;
    }
    BillEntry::Line line = panel.line();
    // A barcode or another case typed stays out of the line: its goods' number goes in.
    line.goodsId = goods->id;
    if (!acceptsLine(line))
        return;
    // BillEntry::add returns the row the line ended up in, and that row becomes the grid's current
    // row.
    m_grid->setCurrentRow(
        BillEntry::add(*m_lines, line, StationSettings::current().mergeSameGoods));
    // reset puts the panel's discount back in place, and the focus returns to the code for the
    // next item.
    panel.reset();
    panel.codeEdit()->setFocus();
}

void BillLinesWindow::deleteLine()
{
    const int row = m_grid->currentRow();
    // With no current row (-1) nothing is asked or deleted, and the question defaults to No.
    if (row < 0 || !Prompt::ask(this, u"确定要删除您选择的记录吗？"_s, Prompt::Answer::No))
        return;
    m_lines->remove(row);
}

void BillLinesWindow::editLine()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    LineEditDialog::editRow(*m_lines, row, this);
}

void BillLinesWindow::setFocusOrder(const QList<QWidget *> &order)
{
    QWidget *previous = nullptr;
    // Each focusable widget is chained after the last focusable one. For A, B (no focus), C the
    // chain is A to C.
    for (QWidget *widget : order) {
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
}

PrintTemplate BillLinesWindow::linesReport(const QString &templateName) const
{
    PrintTemplate report(
        ReportTemplate::fileOf(StationSettings::current().programFolder(), templateName));
    report.setData(TemplateData::fromModel(DataSet, *m_lines));
    return report;
}

void BillLinesWindow::print()
{
    // An empty bill builds no report and opens no preview.
    if (!m_lines->isEmpty())
        report().preview(this);
}

void BillLinesWindow::offerPrint(const QString &question)
{
    if (Prompt::ask(this, question, Prompt::Answer::Yes))
        Prompt::guard(this, [this] { print(); });
}

void BillLinesWindow::reject()
{
    // A window built with asksBeforeClosing false, or one with no lines, closes without asking.
    // Answering No keeps it open.
    if (m_asksBeforeClosing && !m_lines->isEmpty() &&
        !Prompt::ask(this, u"单据数据没有保存，确定退出吗？"_s, Prompt::Answer::No))
        return;
    BaseForm::reject();
}

bool BillLinesWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (isEnter(event)) {
        // Enter in the panel moves on; on a button it presses that button.
        if (watched == m_add || watched == m_remove) {
            // Returning true stops the key here, so BaseForm::eventFilter does not also handle it.
            static_cast<QPushButton *>(watched)->click();
            return true;
        }
        // Enter on the grid's view opens the line editor for the current row instead of the view's
        // own key handling.
        if (watched == m_grid->view()) {
            Prompt::guard(this, [this] { editLine(); });
            return true;
        }
    }
    return BaseForm::eventFilter(watched, event);
}

} // namespace smpos
