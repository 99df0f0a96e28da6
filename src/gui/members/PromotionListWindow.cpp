/*
 * Builds the promotion management window: a tool row, a search line with a choice between
 * promotions not over and those over, and a grid showing each promotion's goods, four promotion
 * prices, dates and discount flag. Every listing goes through Promotions on the shared database
 * with a text and whether "已过期" is checked, and the grid takes the result as its record set.
 * Adding and editing open a modal PromotionEditor, and each of its saved signals lists again with
 * an empty text; deleting asks first and then lists the same way. The double click, the query
 * button and the first listing run inside Prompt::guard.
 */
#include "gui/members/PromotionListWindow.h"

#include "core/data/Database.h"
#include "core/members/Promotions.h"
#include "gui/base/Prompt.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/ToolRow.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridExportCommand.h"
#include "gui/members/PromotionEditor.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Passed as the third field of the four promotion price columns only; every other column leaves
// that field empty.
const QString Money = u"￥0.00"_s;
} // namespace

PromotionListWindow::PromotionListWindow(QWidget *parent)
    : BaseForm(parent), m_search(new LabeledEdit(u"商品查找："_s, this)),
      m_notOver(new QRadioButton(u"未过期"_s, this)), m_over(new QRadioButton(u"已过期"_s, this)),
      m_grid(new DataGrid(this))
{
    setObjectName(u"TGoodsAxtionMngFrm"_s);
    setWindowTitle(u"商品促销活动管理"_s);

    // The list applies no rights: whoever opens it may use every tool.
    auto *tools = new QHBoxLayout;
    ToolRow row(this, tools, 64);
    row.add(u"BtnAdd"_s, u"添加"_s, [this] { addPromotion(); });
    row.add(u"BtnEdit"_s, u"修改"_s, [this] { editPromotion(); });
    row.add(u"BtnDelete"_s, u"删除"_s, [this] { removePromotion(); });
    row.add(u"BtnExport"_s, u"导出EXCEL"_s, [this] { exportGrid(); });
    row.addClose(u"BtnClose"_s);
    row.addStretch();

    m_search->setObjectName(u"VelLabeledEdit1"_s);
    auto *hint = new QLabel(u"（查找内容为商品编号、条码、简码）"_s, this);
    auto *state = new QGroupBox(this);
    state->setObjectName(u"RadioGroup1"_s);
    auto *stateRow = new QHBoxLayout(state);
    stateRow->addWidget(m_notOver);
    stateRow->addWidget(m_over);
    auto *states = new QButtonGroup(this);
    states->addButton(m_notOver);
    states->addButton(m_over);
    // "未过期" starts checked, so the listing at the end of the constructor shows the promotions not
    // over yet.
    m_notOver->setChecked(true);
    auto *queryButton = new QPushButton(u"查询"_s, this);
    queryButton->setObjectName(u"BitBtn1"_s);
    queryButton->setAutoDefault(false);
    auto *criteria = new QHBoxLayout;
    criteria->addWidget(m_search);
    criteria->addWidget(hint);
    criteria->addWidget(state);
    criteria->addWidget(queryButton);
    criteria->addStretch(1);

    m_grid->setObjectName(u"DBGridEh1"_s);
    // Built apart from the list below because the check box flag is set after construction; the
    // column then shows isrebate as a check box instead of a value.
    GridColumn discount{u"isrebate"_s, u"允许打折"_s, {}, {}, true, 70};
    discount.checkBox = true;
    m_grid->setColumns({
        {u"goodsid"_s, u"商品编号"_s, {}, GridColumn::Footer::count(u"共有：0种商品"_s), true, 110},
        {u"goodsname"_s, u"商品名称"_s, {}, {}, true, 160},
        {u"barcode"_s, u"商品条码"_s, {}, {}, true, 120},
        {u"spec"_s, u"规格"_s, {}, {}, true, 70},
        {u"actionprice1"_s, u"促销价1"_s, Money, {}, true, 70},
        {u"actionprice2"_s, u"促销价2"_s, Money, {}, true, 70},
        {u"actionprice3"_s, u"促销价3"_s, Money, {}, true, 70},
        {u"actionprice4"_s, u"促销价4"_s, Money, {}, true, 70},
        {u"actionbegin"_s, u"开始日期"_s, {}, {}, true, 90},
        {u"actionend"_s, u"结束日期"_s, {}, {}, true, 90},
        discount,
    });
    // Every column in sight, down to 允许打折 at the right.
    m_grid->setFitToWidth(true);
    // A double click edits the promotion under the cursor, and the guard reports any failure
    // instead of letting it escape the slot.
    connect(m_grid, &DataGrid::rowDoubleClicked, this,
            [this] { Prompt::guard(this, [this] { editPromotion(); }); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(criteria);
    layout->addWidget(m_grid, 1);
    resize(980, 560);

    connect(queryButton, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { query(); }); });
    // Lists as soon as the window is built, with the still empty search text and "未过期" checked.
    Prompt::guard(this, [this] { query(); });
}

void PromotionListWindow::query()
{
    // Surrounding blanks are dropped, so "  A01 " searches as "A01".
    list(m_search->text().trimmed());
}

void PromotionListWindow::list(const QString &text)
{
    // Only "已过期" is read: the two radio buttons share one exclusive group, so when it is unchecked
    // "未过期" is the one checked.
    m_grid->setRecordSet(Promotions(Database::shared()).list(text, m_over->isChecked()));
}

int PromotionListWindow::currentId() const
{
    // The id is read from the record set of the current row, not from a shown column; a missing or
    // non-numeric value gives 0.
    return m_grid->currentValue(u"id"_s).toInt();
}

void PromotionListWindow::addPromotion()
{
    // Add mode passes id 0 and loads nothing. Since the editor stays open after an add, saved can
    // fire several times, and each time the list is refreshed.
    PromotionEditor editor(EditMode::Add, 0, this);
    connect(&editor, &PromotionEditor::saved, this,
            [this] { Prompt::guard(this, [this] { list(QString()); }); });
    Prompt::current().exec(editor);
}

void PromotionListWindow::editPromotion()
{
    // With no current row (index -1) there is nothing to edit, so a double click on an empty grid
    // does nothing.
    if (m_grid->currentRow() < 0)
        return;
    PromotionEditor editor(EditMode::Edit, currentId(), this);
    connect(&editor, &PromotionEditor::saved, this,
            [this] { Prompt::guard(this, [this] { list(QString()); }); });
    Prompt::current().exec(editor);
}

void PromotionListWindow::removePromotion()
{
    // The short circuit asks no question when no row is current, and the default answer is No, so
    // Enter alone keeps the promotion.
    if (m_grid->currentRow() < 0 ||
        !Prompt::ask(this, Promotions::removeQuestion(), Prompt::Answer::No))
        return;
    Promotions(Database::shared()).remove(currentId());
    // The refresh uses an empty text while the search box keeps whatever was typed, so the grid
    // may show more than the box suggests.
    list(QString());
}

void PromotionListWindow::exportGrid()
{
    // The export is named with a twelve-digit stamp: two digits each of year, month, day, hour,
    // minute and second.
    GridExportCommand::run(*m_grid, this, QDateTime::currentDateTime().toString(u"yyMMddHHmmss"_s));
}

} // namespace smpos
