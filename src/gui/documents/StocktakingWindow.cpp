/*
 * A one-by-one stock count: a panel of goods fields above a grid bound to a StocktakingLines
 * model. Goods come from Enter in the code box or from the name button and fill name, unit, price
 * and book stock; recount keeps difference and amount in step whenever counted quantity, book
 * stock or price changes. addLine copies the panel into the model and clears the panel, and save
 * writes every line through Stocktaking::save and empties the model. The static gridColumns,
 * report and exportGrid are shared with the full count window.
 */
#include "gui/documents/StocktakingWindow.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/documents/Stocktaking.h"
#include "core/documents/StocktakingLines.h"
#include "gui/base/Prompt.h"
#include "gui/bills/BillControls.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"
#include "gui/documents/FullStocktakingWindow.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridExportCommand.h"
#include "gui/records/GoodsSelectionDialog.h"
#include "gui/templates/PrintTemplate.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
using namespace BillControls;

// The report template's name and the data set name the lines are bound under in report.
const QString Template = u"storagepdrpt"_s;
const QString DataSet = u"frxDB_storagepd"_s;
} // namespace

// The lines model is a child of the window and goes with it.
StocktakingWindow::StocktakingWindow(QWidget *parent)
    : BaseForm(parent), m_lines(new StocktakingLines(this))
{
    setObjectName(u"TStoragePDFrm"_s);
    setWindowTitle(u"库存盘点"_s);

    QHBoxLayout *bar =
        toolBar(this, {
                          {u"ToolButton1"_s, u"保存单据"_s, [this] { save(); }},
                          {u"ToolButton2"_s, u"导出数据"_s, [this] { exportData(); }},
                          {u"ToolButton3"_s, u"打印单据"_s, [this] { print(); }},
                          {u"ToolButton4"_s, u"全面盘点"_s, [this] { openFullCount(); }},
                          {u"ToolButton5"_s, u"返回系统"_s, {}},
                      });

    auto *panel = new QGroupBox(u"盘点商品"_s, this);
    m_code = lineEdit(u"Edit2"_s, panel);
    const ButtonEdit name = buttonEdit(u"ButtonEdit1"_s, panel);
    m_name = name.edit;
    m_book = quantityEdit(u"VelNumEdit3"_s, 2, panel);
    m_unit = lineEdit(u"Edit3"_s, panel);
    m_price = moneyEdit(u"ATCurrencyEdit4"_s, panel);
    m_counted = quantityEdit(u"VelNumEdit1"_s, 2, panel);
    m_difference = quantityEdit(u"VelNumEdit2"_s, 2, panel);
    // The amount is the difference at the price, as the line keeps it.
    m_amount = moneyEdit(u"ATCurrencyEdit1"_s, panel);
    // These four are show-only: book stock and unit come from the goods, difference and amount
    // from recount.
    for (QWidget *shown : {static_cast<QWidget *>(m_book), static_cast<QWidget *>(m_unit),
                           static_cast<QWidget *>(m_difference), static_cast<QWidget *>(m_amount)})
        showOnly(shown);
    auto *add = new QPushButton(u"添加"_s, panel);
    add->setObjectName(u"BitBtn1"_s);
    auto *remove = new QPushButton(u"删除"_s, panel);
    remove->setObjectName(u"BitBtn2"_s);
    // Enter in the code looks the goods up; it must not press "添加" too.
    for (QPushButton *button : {add, remove})
        button->setAutoDefault(false);

    auto *fields = new QGridLayout(panel);
    const std::pair<QString, QWidget *> cells[] = {
        {u"编(条)码："_s, m_code},       {u"商品品名："_s, name.row}, {u"库存数量："_s, m_book},
        {u"单    位："_s, m_unit},       {u"价    格："_s, m_price},  {u"盘点数量："_s, m_counted},
        {u"差异数量："_s, m_difference}, {u"金    额："_s, m_amount},
    };
    // The same four-to-a-row layout as the goods panel: price is cell 4 in row 1, column 1, and
    // the counted quantity cell 5 in column 3, under the name.
    int cell = 0;
    for (const auto &[caption, edit] : cells) {
        auto *label = new QLabel(caption, panel);
        label->setBuddy(edit);
        fields->addWidget(label, cell / 4, (cell % 4) * 2);
        fields->addWidget(edit, cell / 4, (cell % 4) * 2 + 1);
        ++cell;
    }
    // Goods names are long: their column gets room first.
    for (int column = 0; column < 4; ++column)
        fields->setColumnStretch(column * 2 + 1, 1);
    // Must come after the loop: it raises column 3, which the loop set to 1, to 3.
    fields->setColumnStretch(3, 3);
    name.row->setMinimumWidth(200);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    // The add and delete buttons take row 2, spanning all eight columns, pushed right by the
    // stretch.
    fields->addLayout(buttons, 2, 0, 1, 8);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setColumns(gridColumns(false));
    m_grid->setModel(m_lines);
    m_grid->setSortable(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(panel);
    layout->addWidget(m_grid, 1);
    resize(860, 600);

    // The code box is left out: its returnPressed runs enterGoods instead of moving on.
    moveOnEnter({m_name, m_price, m_counted});
    connect(m_code, &QLineEdit::returnPressed, this,
            [this] { Prompt::guard(this, [this] { enterGoods(); }); });
    connect(name.button, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { chooseGoods(); }); });
    // Any of the three inputs of recount changing refreshes difference and amount.
    connect(m_counted, &NumberEdit::changed, this, &StocktakingWindow::recount);
    connect(m_book, &NumberEdit::changed, this, &StocktakingWindow::recount);
    connect(m_price, &MoneyEdit::changed, this, &StocktakingWindow::recount);
    connect(add, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { addLine(); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { deleteLine(); }); });
}

QList<GridColumn> StocktakingWindow::gridColumns(bool fullCount)
{
    const QString money = u"0.00"_s;
    // The full count foots its first column with a row count; the single count shows a fixed
    // caption there. Both sum the amount column.
    const GridColumn::Footer first = fullCount ? GridColumn::Footer::count(u"合计：0条"_s)
                                               : GridColumn::Footer::fixed(u"合计："_s);
    return {
        {u"goodsid"_s, u"商品编码"_s, {}, first, true, 110},
        {u"goodsname"_s, u"商品品名"_s, {}, {}, true, 180},
        {u"unit"_s, u"单位"_s, {}, {}, true, 50},
        {u"saleprice"_s, u"价格"_s, money, {}, true, 80},
        {u"sumnum"_s, u"库存数量"_s, {}, {}, true, 80},
        {u"pdcount"_s, u"盘点数量"_s, {}, {}, true, 80, !fullCount},
        {u"cycount"_s, u"差异数量"_s, {}, {}, true, 80},
        {u"cymoney"_s, u"金额"_s, money, GridColumn::Footer::sum(), true, 90},
    };
}

PrintTemplate StocktakingWindow::report(const StocktakingLines &lines)
{
    // The template file is looked for in the station's program folder; the only variable set is
    // the operator.
    PrintTemplate report(
        ReportTemplate::fileOf(StationSettings::current().programFolder(), Template));
    report.setData(TemplateData::fromModel(DataSet, lines));
    TemplateVariables v;
    v.set(u"操作员"_s, Session::operatorId());
    report.setVariables(v);
    return report;
}

void StocktakingWindow::exportGrid(DataGrid &grid, QWidget *parent)
{
    // The export's file name is the current time as two-digit year, month, day, hour, minute and
    // second, twelve digits in all.
    GridExportCommand::run(grid, parent, QDateTime::currentDateTime().toString(u"yyMMddHHmmss"_s));
}

void StocktakingWindow::showEvent(QShowEvent *event)
{
    // Read on every show, so a changed decimal setting reaches the three quantity boxes the next
    // time the window opens; the money boxes are not touched.
    const int decimals = StationSettings::current().decimalPlaces;
    for (NumberEdit *quantity : {m_book, m_counted, m_difference})
        quantity->setDecimals(decimals);
    BaseForm::showEvent(event);
}

void StocktakingWindow::enterGoods()
{
    // Exactly one match fills the panel straight away; none or several open the goods selection
    // with the trimmed text as its search.
    const Stocktaking::Found found = Stocktaking::find(Database::shared(), m_code->text());
    if (found.matches == 1) {
        const StocktakingLines::Line &g = found.line;
        showGoods(g.goodsId, g.goodsName, g.unit, g.price, g.book);
        return;
    }
    GoodsSelectionDialog pick(this);
    pick.searchBox()->setText(m_code->text().trimmed());
    if (Prompt::current().exec(pick) != QDialog::Accepted)
        return;
    // The chosen id is read again through byId to get price and book stock; if nothing comes back,
    // or the selection is cancelled, the panel stays as it was.
    const auto chosen = Stocktaking::byId(Database::shared(), pick.value(u"goodsid"_s).toString());
    if (chosen)
        showGoods(chosen->goodsId, chosen->goodsName, chosen->unit, chosen->price, chosen->book);
}

void StocktakingWindow::chooseGoods()
{
    // Opens with no search text, unlike Enter in the code box.
    GoodsSelectionDialog pick(this);
    if (Prompt::current().exec(pick) != QDialog::Accepted)
        return;
    const auto chosen = Stocktaking::byId(Database::shared(), pick.value(u"goodsid"_s).toString());
    if (chosen)
        showGoods(chosen->goodsId, chosen->goodsName, chosen->unit, chosen->price, chosen->book);
}

void StocktakingWindow::showGoods(const QString &goodsId, const QString &name, const QString &unit,
                                  double price, double book)
{
    // The counted quantity stays as typed.
    m_code->setText(goodsId);
    m_name->setText(name);
    m_unit->setText(unit);
    m_price->setValue(price);
    m_book->setValue(book);
    // Called here so difference and amount match the new book stock and price against the counted
    // quantity still shown.
    recount();
    m_counted->setFocus();
}

void StocktakingWindow::recount()
{
    // Book 10, counted 8, price 2.5: difference -2, amount -5; a surplus gives positive figures.
    const double difference = m_counted->value() - m_book->value();
    m_difference->setValue(difference);
    m_amount->setValue(difference * m_price->value());
}

void StocktakingWindow::addLine()
{
    // A code that names no goods item would give stock to nothing.
    const auto goods = m_code->text().trimmed().isEmpty()
                           ? std::nullopt
                           : Stocktaking::byId(Database::shared(), m_code->text());
    if (!goods) {
        Prompt::error(this, u"请选择商品！"_s);
        m_code->setFocus();
        return;
    }
    StocktakingLines::Line line;
    // The id comes from the database record, while name, unit, price, book stock and count come
    // from the panel as shown.
    line.goodsId = goods->goodsId;
    line.goodsName = m_name->text();
    line.unit = m_unit->text();
    line.price = m_price->value();
    line.book = m_book->value();
    line.counted = m_counted->value();
    // The grid moves to the row the model reports for the new line.
    m_grid->setCurrentRow(m_lines->add(line));
    clearPanel();
}

void StocktakingWindow::clearPanel()
{
    m_code->clear();
    m_name->clear();
    m_unit->clear();
    // Unlike showGoods, the counted quantity is cleared too; recount then sets difference and
    // amount to 0.
    m_counted->setValue(0);
    m_book->setValue(0);
    m_price->setValue(0);
    recount();
    m_code->setFocus();
}

void StocktakingWindow::deleteLine()
{
    // No current row (-1), or any answer but yes, with no as the default, leaves the lines
    // unchanged.
    const int row = m_grid->currentRow();
    if (row < 0 || !Prompt::ask(this, u"确定要删除您选择的记录吗？"_s, Prompt::Answer::No))
        return;
    m_lines->remove(row);
}

void StocktakingWindow::save()
{
    // An empty list is not saved.
    if (m_lines->isEmpty()) {
        Prompt::error(this, Stocktaking::noLinesMessage());
        return;
    }
    // Committed before the message, so no other till waits on the question.
    Stocktaking::save(Database::shared(), *m_lines, Session::operatorId(), false);
    // The model and panel are emptied only after Stocktaking::save returns.
    m_lines->clear();
    clearPanel();
    Prompt::information(this, Stocktaking::savedMessage());
}

void StocktakingWindow::exportData()
{
    // With no lines, export and print do nothing and say nothing.
    if (!m_lines->isEmpty())
        exportGrid(*m_grid, this);
}

void StocktakingWindow::print()
{
    if (!m_lines->isEmpty())
        report(*m_lines).preview(this);
}

void StocktakingWindow::openFullCount()
{
    // The full count runs as a modal window of its own over this one.
    FullStocktakingWindow full(this);
    Prompt::current().exec(full);
}

} // namespace smpos
