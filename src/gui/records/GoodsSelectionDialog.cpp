/*
 * Fills the generic selection dialog with goods: its columns, the search and category queries, and
 * a check box that chooses between searching on each keystroke and searching only on Enter. The
 * check box starts from the workstation's stored setting and writes it back on every click, so the
 * choice holds for later goods dialogs. At opening the list is filled only in instant mode, while
 * the tree is always filled.
 */
#include "gui/records/GoodsSelectionDialog.h"

#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/masterdata/SelectionQueries.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace smpos {

GoodsSelectionDialog::GoodsSelectionDialog(QWidget *parent)
    : SelectionDialog(
          {u"TSelGoodsFrm"_s,
           u"选择商品"_s,
           {{u"goodsid"_s, u"商品编号"_s, {}, GridColumn::Footer::fixed(u"合计："_s), true, 100},
            {u"goodsname"_s, u"商品品名"_s, {}, GridColumn::Footer::count(u"0个记录"_s), true, 170},
            {u"unit"_s, u"单位"_s, {}, {}, true, 50},
            {u"spec"_s, u"规格"_s, {}, {}, true, 70},
            {u"sumnum"_s, u"库存数量"_s, {}, {}, true, 80},
            {u"remark"_s, u"备注信息"_s, {}, {}, true, 130}},
           true},
          parent),
      m_searchOnEnterOnly(new QCheckBox(
          u"不使用即时查询（即：窗口打开不载入数据，需输入查询内容后需按回车确定查询）"_s, this))
{
    m_searchOnEnterOnly->setObjectName(u"CheckBox1"_s);
    const bool onEnterOnly = StationSettings::current().searchOnEnterOnly;
    m_searchOnEnterOnly->setChecked(onEnterOnly);
    // Instant search is the inverse of the box: checked means search only on Enter.
    setInstant(!onEnterOnly);
    addOption(m_searchOnEnterOnly);
    // clicked is not emitted by the setChecked above, so opening the dialog never writes the
    // setting back.
    connect(m_searchOnEnterOnly, &QCheckBox::clicked, this, &GoodsSelectionDialog::storeSearchMode);
}

RecordSet GoodsSelectionDialog::rows(const QString &text)
{
    return SelectionQueries::goods(Database::shared(), text);
}

QList<CategoryTree::Node> GoodsSelectionDialog::categories()
{
    return CategoryTree::goodsCategories();
}

RecordSet GoodsSelectionDialog::rowsOfCategory(const QString &id)
{
    // The root node, with an empty id, lists what an empty search lists.
    if (id.isEmpty())
        return rows(QString());
    return SelectionQueries::goodsOfCategory(Database::shared(), id);
}

void GoodsSelectionDialog::opening()
{
    // Replaces the base opening, which always searches, so in Enter-only mode the grid stays empty
    // until the user presses Enter.
    if (isInstant())
        search();
    fillTree();
}

void GoodsSelectionDialog::storeSearchMode(bool onEnterOnly)
{
    // Every later goods dialog of this workstation opens the same way.
    StationSettings &settings = StationSettings::current();
    settings.searchOnEnterOnly = onEnterOnly;
    settings.saveSearchMode();
    setInstant(!onEnterOnly);
}

} // namespace smpos
