/*
 * Lists every supplier in a ListWindow keyed on Supplierid, with export and print, and opens a
 * SupplierEditor on the stack for add and edit. Delete asks first, using the supplier name from
 * the current grid row. It then lets Suppliers check the removal, removes the supplier and
 * requeries.
 */
#include "gui/masterdata/SupplierListWindow.h"

#include "core/data/Database.h"
#include "core/masterdata/Suppliers.h"
#include "gui/grid/DataGrid.h"
#include "gui/records/SupplierEditor.h"

using namespace Qt::StringLiterals;

namespace smpos {

// The key and the column fields must match the field names in the record set, including the
// capital S in Supplierid and Supplier. None of the sixteen columns sets anything beyond field and
// title.
SupplierListWindow::SupplierListWindow(QWidget *parent)
    : ListWindow({u"TSupplierMngFrm"_s,
                  u"供应商资料管理"_s,
                  u"Supplierid"_s,
                  {{u"Supplierid"_s, u"编号"_s},
                   {u"Supplier"_s, u"名称"_s},
                   {u"linker"_s, u"联系人"_s},
                   {u"tel"_s, u"联系电话"_s},
                   {u"mobile"_s, u"移动电话"_s},
                   {u"fax"_s, u"传真"_s},
                   {u"address"_s, u"联系地址"_s},
                   {u"postcode"_s, u"邮编"_s},
                   {u"email"_s, u"电子信箱"_s},
                   {u"area"_s, u"客户地区"_s},
                   {u"indate"_s, u"加入日期"_s},
                   {u"homepage"_s, u"个人主页"_s},
                   {u"bankname"_s, u"开户行"_s},
                   {u"bankcode"_s, u"帐号"_s},
                   {u"taxcode"_s, u"税号"_s},
                   {u"remark"_s, u"备注信息"_s}}},
                 parent)
{
    for (Tool tool : {Tool::Add, Tool::Edit, Tool::Delete, Tool::Export, Tool::Print, Tool::Close})
        addTool(tool);
    // Unlike the goods list, no saved grid layout is restored after start.
    start();
}

RecordSet SupplierListWindow::rows(const QString &)
{
    // The search text is ignored; every supplier is returned.
    return Suppliers(Database::shared()).list();
}

void SupplierListWindow::addRow()
{
    SupplierEditor editor(EditMode::Add, QString(), this);
    openEditor(editor);
}

void SupplierListWindow::editRow(const QString &key)
{
    SupplierEditor editor(EditMode::Edit, key, this);
    openEditor(editor);
}

void SupplierListWindow::removeRow(const QString &key)
{
    // The name in the question comes from the grid's current row, and No is the default answer.
    if (!Prompt::ask(this,
                     Suppliers::removeQuestion(grid()->currentValue(u"Supplier"_s).toString()),
                     Prompt::Answer::No))
        return;
    Suppliers suppliers(Database::shared());
    // The removal check runs only after the user has agreed; a refusal leaves the supplier in
    // place.
    if (refused(suppliers.checkRemove(key)))
        return;
    suppliers.remove(key);
    requery();
}

} // namespace smpos
