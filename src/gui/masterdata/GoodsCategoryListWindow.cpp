/*
 * Lists the goods categories in a ListWindow grid keyed on categoryid. Add and edit open a
 * GoodsCategoryEditor. Delete asks first, then lets GoodsCategories check the removal, and
 * requeries the grid once the row is gone.
 */
#include "gui/masterdata/GoodsCategoryListWindow.h"

#include "core/data/Database.h"
#include "core/masterdata/GoodsCategories.h"
#include "gui/masterdata/GoodsCategoryEditor.h"

using namespace Qt::StringLiterals;

namespace smpos {

// The key column is the only one given false in the fifth slot and no width; the name column
// carries the record-count footer.
GoodsCategoryListWindow::GoodsCategoryListWindow(QWidget *parent)
    : ListWindow({u"TGoodsCategoryMngFrm"_s,
                  u"商品类别管理"_s,
                  u"categoryid"_s,
                  {{u"categoryid"_s, u"类别编号"_s, {}, {}, false},
                   {u"category"_s,
                    u"类别名称"_s,
                    {},
                    GridColumn::Footer::count(u"共有记录：0条"_s),
                    true,
                    160},
                   {u"unit"_s, u"参考单位"_s, {}, {}, true, 90},
                   {u"maxcount"_s, u"参考上限"_s, {}, {}, true, 90},
                   {u"mincount"_s, u"参考下限"_s, {}, {}, true, 90},
                   {u"remark"_s, u"备注信息"_s, {}, {}, true, 240}}},
                 parent)
{
    for (Tool tool : {Tool::Add, Tool::Edit, Tool::Delete, Tool::Close})
        addTool(tool);
    resize(720, 480);
    start();
}

// The search text is ignored; every category is returned.
RecordSet GoodsCategoryListWindow::rows(const QString &)
{
    return GoodsCategories(Database::shared()).rows();
}

void GoodsCategoryListWindow::addRow()
{
    // The editor lives on the stack, so openEditor must be finished with it before this method
    // returns.
    GoodsCategoryEditor editor(EditMode::Add, QString(), this);
    openEditor(editor);
}

void GoodsCategoryListWindow::editRow(const QString &key)
{
    GoodsCategoryEditor editor(EditMode::Edit, key, this);
    openEditor(editor);
}

void GoodsCategoryListWindow::removeRow(const QString &key)
{
    // No is the default answer, so confirming takes a deliberate choice.
    if (!Prompt::ask(this, GoodsCategories::removeQuestion(), Prompt::Answer::No))
        return;
    GoodsCategories categories(Database::shared());
    // The removal check runs only after the user has agreed; a refusal leaves the category and the
    // grid as they are.
    if (refused(categories.checkRemove(key)))
        return;
    categories.remove(key);
    requery();
}

} // namespace smpos
