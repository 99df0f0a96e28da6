#include "gui/records/ClientSelectionDialog.h"

#include "core/data/Database.h"
#include "core/masterdata/SalePriceNames.h"
#include "core/masterdata/SelectionQueries.h"
#include "gui/grid/DataGrid.h"

#include <QStyledItemDelegate>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// The client's sale price, stored 0..3, shown as "售价1".."售价4". The shop's
// own price names are not used here; the grid keeps the stored number, which
// the wholesale window reads and sorting compares.
class PriceLevelDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        bool ok = false;
        const int level = value.toInt(&ok);
        const QStringList names = SalePriceNames::builtInGridNames();
        if (!ok || level < 0 || level >= names.size())
            return QStyledItemDelegate::displayText(value, locale);
        return names.at(level);
    }

protected:
    // A name, not an amount: it reads from the left like the other texts.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
};
} // namespace

ClientSelectionDialog::ClientSelectionDialog(QWidget *parent)
    : SelectionDialog(
          {u"TSelClientFrm"_s,
           u"选择客户"_s,
           {{u"clientid"_s,
             u"客户编号"_s,
             {},
             GridColumn::Footer::fixed(u"共有记录："_s),
             true,
             90},
            {u"clientname"_s, u"客户名称"_s, {}, GridColumn::Footer::count(u"0"_s), true, 160},
            {u"linker"_s, u"联系人"_s, {}, {}, true, 80},
            {u"rebate"_s, u"享受折扣"_s, {}, {}, true, 70},
            {u"summoney"_s, u"累计消费"_s, {}, {}, true, 90},
            {u"buyprice"_s, u"享受售价"_s, {}, {}, true, 70}},
           true},
          parent)
{
    setPickOnAnyKey(true);
    grid()->view()->setItemDelegateForColumn(grid()->columnOf(u"buyprice"_s),
                                             new PriceLevelDelegate(grid()->view()));
}

RecordSet ClientSelectionDialog::rows(const QString &text)
{
    return SelectionQueries::clients(Database::shared(), text);
}

QList<CategoryTree::Node> ClientSelectionDialog::categories()
{
    return CategoryTree::clientTypes();
}

RecordSet ClientSelectionDialog::rowsOfCategory(const QString &id)
{
    if (id.isEmpty())
        return rows(QString());
    return SelectionQueries::clientsOfType(Database::shared(), id);
}

} // namespace smpos
