/*
 * Lists the goods in a ListWindow, either by category through the category tree or by a free
 * search narrowed by a status combo box. The grid columns are built before the base exists, and
 * the sale-price titles come from the program folder's price-name file. Add and edit open a
 * GoodsEditor on the stack, and a separate tool opens the price adjustment dialog. The grid layout
 * is restored from goodsdbgridlayout.ini after start and saved back both in done and in the
 * destructor.
 */
#include "gui/masterdata/GoodsListWindow.h"

#include "core/data/Database.h"
#include "core/masterdata/SalePriceNames.h"
#include "gui/grid/DataGrid.h"
#include "gui/masterdata/PriceAdjustmentDialog.h"
#include "gui/records/GoodsEditor.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace smpos {

// gridColumns is static because the base-class configuration, which needs the columns, is built
// before any member exists.
GoodsListWindow::GoodsListWindow(const QString &programFolder, QWidget *parent)
    : ListWindow({u"TGoodsMngFrm"_s, u"商品资料管理"_s, u"goodsid"_s, gridColumns(programFolder),
                  true, u"（可以是品名、编号、条码、简码等内容）"_s},
                 parent),
      m_programFolder(programFolder), m_status(new QComboBox(this))
{
    m_status->setObjectName(u"ComboBox1"_s);
    // The item order matters: status maps index 0 to InUse, 1 to Stopped and 2 to All.
    m_status->addItems({u"正常"_s, u"停用"_s, u"所有"_s});
    m_status->setCurrentIndex(0);
    auto *statusLabel = new QLabel(u"商品状态："_s, this);
    statusLabel->setBuddy(m_status);
    addFilter(statusLabel, m_status);
    connect(m_status, &QComboBox::currentIndexChanged, this,
            [this] { Prompt::guard(this, [this] { search(searchBox()->text()); }); });

    for (Tool tool :
         {Tool::Add, Tool::Edit, Tool::Delete, Tool::Refresh, Tool::Export, Tool::Print})
        addTool(tool);
    // Added between the standard tools so that the price adjustment sits just before Close.
    tools().add(u"BtnPriceAdjust"_s, u"商品调价"_s, [this] { adjustPrices(); });
    addTool(Tool::Close);
    start();
    // The saved layout is applied only after start has run.
    grid()->restoreLayout(layoutFile(m_programFolder));
}

GoodsListWindow::~GoodsListWindow()
{
    // Saving here as well as in done keeps the layout when the window is destroyed without passing
    // through done.
    saveLayout();
}

QString GoodsListWindow::layoutFile(const QString &programFolder)
{
    return QDir(programFolder).filePath(u"goodsdbgridlayout.ini"_s);
}

QList<GridColumn> GoodsListWindow::gridColumns(const QString &programFolder)
{
    // Only field, title, footer and width are set; every other GridColumn member keeps its
    // default.
    const auto column = [](const QString &field, const QString &title, int width,
                           GridColumn::Footer footer = {}) {
        return GridColumn{.field = field, .title = title, .footer = footer, .width = width};
    };
    // Prices as money, however many decimals the cost price was averaged to.
    const auto price = [](const QString &field, const QString &title) {
        return GridColumn{.field = field, .title = title, .format = u"0.00"_s, .width = 70};
    };
    // If the file yields fewer names than SalePriceNames::Count, prices.value(i) gives an empty
    // title instead of reading past the end.
    const QStringList prices = SalePriceNames::gridNames(SalePriceNames::filePath(programFolder));
    QList<GridColumn> columns{
        column(u"goodsid"_s, u"商品编号"_s, 100, GridColumn::Footer::fixed(u"共有品种："_s)),
        column(u"goodsname"_s, u"商品品名"_s, 160, GridColumn::Footer::count(u"0"_s)),
        column(u"barcode"_s, u"商品条码"_s, 120),
        column(u"spec"_s, u"规格"_s, 70),
        column(u"unit"_s, u"单位"_s, 50),
        column(u"category"_s, u"类别"_s, 80),
        column(u"maxcount"_s, u"库存上限"_s, 70),
        column(u"mincount"_s, u"参考下限"_s, 70)};
    // Field names count from 1: i = 0 gives saleprice1, i = 1 gives saleprice2.
    for (int i = 0; i < SalePriceNames::Count; ++i)
        columns << price(u"saleprice%1"_s.arg(i + 1), prices.value(i));
    columns << price(u"minsaleprice"_s, u"最低售价"_s) << price(u"inprice"_s, u"参考进价"_s)
            << price(u"priorprice"_s, u"上次进价"_s) << column(u"isspec"_s, u"是否特价"_s, 70)
            << price(u"costprice"_s, u"成本价"_s) << column(u"remark"_s, u"备注信息"_s, 140)
            << column(u"isstop"_s, u"停用"_s, 50);
    return columns;
}

// Any index other than 1 or 2, including -1 when nothing is selected, falls to InUse.
Goods::Status GoodsListWindow::status() const
{
    switch (m_status->currentIndex()) {
    case 1:
        return Goods::Status::Stopped;
    case 2:
        return Goods::Status::All;
    default:
        return Goods::Status::InUse;
    }
}

RecordSet GoodsListWindow::rows(const QString &text)
{
    return Goods(Database::shared()).search(text, status());
}

QList<CategoryTree::Node> GoodsListWindow::categories()
{
    return CategoryTree::goodsCategories();
}

RecordSet GoodsListWindow::rowsOfCategory(const QString &id)
{
    // Browsing by category passes no status, so the status combo has no effect on this path.
    return Goods(Database::shared()).ofCategory(id);
}

void GoodsListWindow::addRow()
{
    GoodsEditor editor(EditMode::Add, QString(), m_programFolder, this);
    openEditor(editor);
}

void GoodsListWindow::editRow(const QString &key)
{
    GoodsEditor editor(EditMode::Edit, key, m_programFolder, this);
    openEditor(editor);
}

void GoodsListWindow::removeRow(const QString &key)
{
    // The name in the question is read from the grid's current row.
    if (!Prompt::ask(this, Goods::removeQuestion(grid()->currentValue(u"goodsname"_s).toString()),
                     Prompt::Answer::No))
        return;
    Goods goods(Database::shared());
    // Unlike the other lists, a refusal is shown here with Prompt::error instead of going through
    // refused.
    if (const auto refusal = goods.checkRemove(key)) {
        Prompt::error(this, refusal->message);
        return;
    }
    goods.remove(key);
    // After a delete the search reruns with no text.
    search(QString());
}

// A new item shows in the full list; an edited one in the list it was chosen from.
void GoodsListWindow::afterSave(EditMode mode)
{
    if (mode == EditMode::Add)
        search(QString());
    else
        requery();
}

void GoodsListWindow::adjustPrices()
{
    PriceAdjustmentDialog dialog(m_programFolder, this);
    // The dialog runs modally, and the requery below follows once it closes, whether or not a
    // price was changed.
    Prompt::current().exec(dialog);
    // The grid shows the prices as they now stand.
    requery();
}

void GoodsListWindow::done(int result)
{
    // The layout is written before the base class finishes closing the window.
    saveLayout();
    ListWindow::done(result);
}

void GoodsListWindow::saveLayout()
{
    grid()->saveLayout(layoutFile(m_programFolder));
}

} // namespace smpos
