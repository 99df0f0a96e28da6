#include "gui/records/SupplierSelectionDialog.h"

#include "core/data/Database.h"
#include "core/masterdata/SelectionQueries.h"
#include "gui/base/Prompt.h"

using namespace Qt::StringLiterals;

namespace smpos {

SupplierSelectionDialog::SupplierSelectionDialog(QWidget *parent)
    : SelectionDialog({u"TSelSupplierFrm"_s,
                       u"选择供应商"_s,
                       {{u"Supplierid"_s, u"编号"_s, {}, {}, true, 90},
                        {u"Supplier"_s, u"名称"_s, {}, {}, true, 220},
                        {u"linker"_s, u"联系人"_s, {}, {}, true, 100},
                        {u"tel"_s, u"联系电话"_s, {}, {}, true, 140}}},
                      parent)
{
}

RecordSet SupplierSelectionDialog::rows(const QString &text)
{
    return SelectionQueries::suppliers(Database::shared(), text);
}

void SupplierSelectionDialog::opening()
{
    // The whole list first, whatever the caller put in the box; the box's
    // text counts from its first change.
    Prompt::guard(this, [this] { showRows(rows(QString())); });
}

} // namespace smpos
