/*
 * Lists the gifts in a searchable grid keyed by goodsid, with add, edit, delete, Excel export and
 * close tools. The base window calls rows with the search text, and addRow, editRow and removeRow
 * with the selected key. Each add or edit runs a GiftEditor that lives only for the call, and a
 * removal refreshes the list afterwards.
 */
#include "gui/members/GiftListWindow.h"

#include "core/data/Database.h"
#include "core/members/Gifts.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridExportCommand.h"
#include "gui/members/GiftEditor.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace smpos {

GiftListWindow::GiftListWindow(QWidget *parent)
    : ListWindow({u"TChgGoodsMngFrm"_s,
                  u"兑换商品设置"_s,
                  u"goodsid"_s,
                  {{u"goodsid"_s,
                    u"商品编号"_s,
                    {},
                    GridColumn::Footer::count(u"共有：0种商品"_s),
                    true,
                    120},
                   {u"goodsname"_s, u"商品名称"_s, {}, {}, true, 200},
                   {u"barcode"_s, u"商品条码"_s, {}, {}, true, 130},
                   {u"unit"_s, u"单位"_s, {}, {}, true, 60},
                   {u"spec"_s, u"规格"_s, {}, {}, false},
                   {u"curnum"_s, u"库存数量"_s, {}, {}, true, 80},
                   {u"cintegral"_s, u"兑换积分"_s, {}, {}, true, 80}}},
                 parent)
{
    for (Tool tool : {Tool::Add, Tool::Edit, Tool::Delete})
        addTool(tool);
    // The export file name carries a twelve-digit stamp of the current time, two digits each from
    // the year down to the second.
    tools().add(u"BtnExport"_s, u"导出EXCEL"_s, [this] {
        GridExportCommand::run(*grid(), this,
                               QDateTime::currentDateTime().toString(u"yyMMddHHmmss"_s));
    });
    addTool(Tool::Close);
    resize(760, 480);
    start(false);
}

RecordSet GiftListWindow::rows(const QString &text)
{
    return Gifts(Database::shared()).search(text);
}

void GiftListWindow::addRow()
{
    GiftEditor editor(EditMode::Add, QString(), this);
    openEditor(editor);
}

void GiftListWindow::editRow(const QString &key)
{
    GiftEditor editor(EditMode::Edit, key, this);
    openEditor(editor);
}

void GiftListWindow::removeRow(const QString &key)
{
    Gifts gifts(Database::shared());
    // A refusal from checkRemove ends the removal before any question is asked; the confirmation
    // defaults to No, so only an explicit yes deletes.
    if (refused(gifts.checkRemove(key)) ||
        !Prompt::ask(this, Gifts::removeQuestion(), Prompt::Answer::No))
        return;
    gifts.remove(key);
    // Reloads the list so that the removed gift leaves the grid.
    requery();
}

} // namespace smpos
