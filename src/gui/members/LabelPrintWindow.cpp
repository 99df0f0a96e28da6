/*
 * Prints price labels for goods picked from a working list. The working list is a LineTable that
 * the grid edits directly. search and showCategory refill it from LabelGoods at the chosen sale
 * price, clearing every tick, and the popup actions tick or untick all rows. labels turns the
 * ticked rows into template data and a per-row variable callback for the barcoderpt template, and
 * print previews the result. Changing the sale price drops the search text and lists everything
 * afresh.
 */
#include "gui/members/LabelPrintWindow.h"

#include "core/data/Database.h"
#include "core/masterdata/SalePriceNames.h"
#include "core/members/LabelGoods.h"
#include "gui/base/Prompt.h"
#include "gui/grid/DataGrid.h"
#include "gui/records/CategoryTree.h"
#include "gui/templates/PrintTemplate.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
const QString DataSet = u"frxDBD_bar"_s;
const QString Template = u"barcoderpt"_s;
// The working list, the rows that labels collects and the template data all share this column
// order, so the three must stay in step.
const QStringList Fields{u"issel"_s,   u"goodsid"_s, u"goodsname"_s,
                         u"barcode"_s, u"isstop"_s,  u"price"_s};
// The template's two variables.
const QString CodeVariable = u"编码或条码"_s;
const QString NameVariable = u"商品名称"_s;
} // namespace

LabelPrintWindow::LabelPrintWindow(const QString &programFolder, QWidget *parent)
    : BaseForm(parent), m_programFolder(programFolder), m_rows(Fields),
      m_search(new QLineEdit(this)), m_price(new QComboBox(this)),
      m_byNumber(new QRadioButton(u"商品编号"_s, this)),
      m_byBarcode(new QRadioButton(u"商品条码"_s, this)), m_grid(new DataGrid(this))
{
    setObjectName(u"TprtBarcodeFrm"_s);
    setWindowTitle(u"条码打印"_s);

    m_search->setObjectName(u"Edit1"_s);
    m_search->setMinimumWidth(200);
    auto *searchLabel = new QLabel(u"万能模糊查询："_s, this);
    searchLabel->setBuddy(m_search);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search);
    searchRow->addWidget(new QLabel(u"（可以是品名、编号、条码、简码等内容）"_s, this));
    searchRow->addStretch(1);

    m_price->setObjectName(u"ComboBox1"_s);
    // The combo lists the sale price names in the order of the names file; its index is the price
    // number the LabelGoods queries receive.
    m_price->addItems(SalePriceNames::gridNames(SalePriceNames::filePath(programFolder),
                                                SalePriceNames::Lookup::FileOrder));
    m_price->setCurrentIndex(0);
    auto *priceBox = new QGroupBox(u"使用售价"_s, this);
    priceBox->setObjectName(u"GroupBox1"_s);
    (new QHBoxLayout(priceBox))->addWidget(m_price);

    auto *codeBox = new QGroupBox(u"请选择要打印的条码"_s, this);
    codeBox->setObjectName(u"RadioGroup1"_s);
    auto *codeRow = new QHBoxLayout(codeBox);
    codeRow->addWidget(m_byNumber);
    codeRow->addWidget(m_byBarcode);
    auto *codes = new QButtonGroup(this);
    codes->addButton(m_byNumber);
    codes->addButton(m_byBarcode);
    // Labels encode the barcode unless the goods number is chosen.
    m_byBarcode->setChecked(true);

    auto *note = new QLabel(u"说明：在下面表格“打印”列选择要打印的商品。"_s, this);
    note->setObjectName(u"Label2"_s);

    m_grid->setObjectName(u"DBGridEh1"_s);
    // The tick and the stopped flag are shown as checkboxes.
    GridColumn tick{u"issel"_s, u"打印"_s, {}, {}, true, 40, false};
    tick.checkBox = true;
    GridColumn stopped{u"isstop"_s, u"停用"_s, {}, {}, true, 40, false};
    stopped.checkBox = true;
    m_grid->setColumns({
        tick,
        {u"goodsid"_s,
         u"商品编号"_s,
         {},
         GridColumn::Footer::fixed(u"共有品种："_s),
         true,
         110,
         false},
        {u"goodsname"_s, u"商品品名"_s, {}, GridColumn::Footer::count(u"0"_s), true, 200, false},
        {u"barcode"_s, u"商品条码"_s, {}, {}, true, 130, false},
        {u"price"_s, u"售价"_s, u"0.00"_s, {}, true, 70, false},
        stopped,
    });
    // The grid shows the working list itself, so ticks and cell edits made in the grid land in
    // m_rows.
    m_grid->setModel(&m_rows);
    // The popup of the grid.
    auto *all = new QAction(u"全选"_s, m_grid->view());
    all->setObjectName(u"N1"_s);
    auto *none = new QAction(u"全部取消"_s, m_grid->view());
    none->setObjectName(u"N2"_s);
    m_grid->view()->addActions({all, none});
    // The view's two actions make up its right-click menu.
    m_grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(all, &QAction::triggered, this, [this] { tickAll(true); });
    connect(none, &QAction::triggered, this, [this] { tickAll(false); });

    auto *printButton = new QPushButton(u"打印"_s, this);
    printButton->setObjectName(u"BitBtn1"_s);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"BitBtn2"_s);
    for (QPushButton *button : {printButton, cancel})
        button->setAutoDefault(false);

    auto *options = new QHBoxLayout;
    options->addWidget(priceBox);
    options->addWidget(codeBox);
    options->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addLayout(options);
    layout->addWidget(note);
    m_tree = CategoryTree::besideGrid(m_grid, layout);
    m_tree->setObjectName(u"TV1"_s);
    layout->addLayout(buttonRow({printButton, cancel}));
    resize(900, 600);

    // Each keystroke reruns the search on the whole text.
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { Prompt::guard(this, [this, text] { search(text); }); });
    connect(m_price, &QComboBox::currentIndexChanged, this, [this] {
        Prompt::guard(this, [this] {
            // A new price starts a new list of every goods item.
            const QSignalBlocker quiet(m_search);
            m_search->clear();
            search(QString());
        });
    });
    connect(m_tree, &CategoryTree::chosen, this,
            [this](const QString &id) { Prompt::guard(this, [this, id] { showCategory(id); }); });
    connect(printButton, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { print(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The category tree and the first unfiltered list load when the window opens.
    Prompt::guard(this, [this] {
        m_tree->setCategories(CategoryTree::goodsCategories());
        search(QString());
    });
}

// m_rows is destroyed before the base destructor deletes the grid, which is a child widget, so the
// grid must be detached here.
LabelPrintWindow::~LabelPrintWindow()
{
    // The grid shows the working list; it must let go of it first.
    m_grid->setModel(nullptr);
}

int LabelPrintWindow::priceIndex() const
{
    // currentIndex is -1 when the combo is empty; that reads as price 0.
    return qMax(0, m_price->currentIndex());
}

void LabelPrintWindow::search(const QString &text)
{
    fill(LabelGoods::search(Database::shared(), priceIndex(), text.trimmed()));
}

void LabelPrintWindow::showCategory(const QString &categoryId)
{
    fill(LabelGoods::ofCategory(Database::shared(), priceIndex(), categoryId));
}

void LabelPrintWindow::fill(const RecordSet &rows)
{
    // Refilling drops every earlier tick and any cell edits.
    m_rows.clear();
    for (const auto &row : rows) {
        // Only these six values are copied from each found record, and issel starts unticked.
        m_rows.append({{u"issel"_s, false},
                       {u"goodsid"_s, row.text(u"goodsid"_s)},
                       {u"goodsname"_s, row.text(u"goodsname"_s)},
                       {u"barcode"_s, row.text(u"barcode"_s)},
                       {u"isstop"_s, row.boolean(u"isstop"_s)},
                       {u"price"_s, row.number(u"price"_s)}});
    }
}

void LabelPrintWindow::tickAll(bool ticked)
{
    for (int row = 0; row < m_rows.count(); ++row)
        m_rows.setValue(row, u"issel"_s, ticked);
}

std::optional<PrintTemplate> LabelPrintWindow::labels() const
{
    // Rows are gathered in the working list's order, each as its values in Fields order.
    QList<QVariantList> ticked;
    for (int row = 0; row < m_rows.count(); ++row) {
        if (!m_rows.value(row, u"issel"_s).toBool())
            continue;
        QVariantList values;
        for (const QString &field : Fields)
            values << m_rows.value(row, field);
        ticked << values;
    }
    // With nothing ticked there is no template, so print shows nothing.
    if (ticked.isEmpty())
        return std::nullopt;
    const TemplateData data(DataSet, Fields, ticked);
    // The code choice is read now and captured, so changing the radio later does not alter labels
    // already built.
    const QString codeField = m_byNumber->isChecked() ? u"goodsid"_s : u"barcode"_s;
    PrintTemplate report(ReportTemplate::fileOf(m_programFolder, Template));
    report.setData(data);
    // Row numbers here count ticked rows only: with working rows 1 and 3 ticked, label row 0 is
    // working row 1 and label row 1 is working row 3. data and codeField are captured by value, so
    // the callback needs nothing from the window.
    report.setVariablesPerRow([data, codeField](const QString &name, int row) -> QVariant {
        // A negative row, like any variable other than the two, yields an empty value.
        if (row < 0)
            return {};
        // Variable names are matched without regard to case.
        if (name.compare(CodeVariable, Qt::CaseInsensitive) == 0)
            return data.value(row, codeField);
        if (name.compare(NameVariable, Qt::CaseInsensitive) == 0)
            return data.value(row, u"goodsname"_s);
        return {};
    });
    return report;
}

void LabelPrintWindow::print()
{
    if (const auto report = labels())
        report->preview(this);
}

} // namespace smpos
