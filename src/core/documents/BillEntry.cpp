/*
 * Moves bill lines between three forms: the entry panel's Line, the LineTable grid and
 * Document::Line. Lines are added to or merged into the grid, read back as document lines in row
 * order, and a stored document's lines are filled into an empty grid. Optional columns such as
 * costprice are written or read only where the grid has them.
 */
#include "core/documents/BillEntry.h"

#include "core/grid/LineTable.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

QStringList BillEntry::fields()
{
    return {u"goodsid"_s, u"goodsname"_s, u"unit"_s,      u"ckprice"_s,
            u"rebate"_s,  u"saleprice"_s, u"salecount"_s, u"totalmoney"_s};
}

int BillEntry::add(LineTable &lines, const Line &line, bool merge)
{
    // The trimmed id is used both to find a line to merge with and as the stored value.
    const QString goodsId = line.goodsId.trimmed();
    if (merge) {
        // Only the first row with the same goods id is merged into. Its saleprice stays, and the
        // entered line's price and amount are ignored; for example, saleprice 2.5 and quantity 3+2
        // give salecount 5 and totalmoney 12.5.
        for (int row = 0; row < lines.count(); ++row) {
            if (lines.text(row, u"goodsid"_s) != goodsId)
                continue;
            const double quantity = lines.number(row, u"salecount"_s) + line.quantity;
            lines.setValues(
                row, {{u"salecount"_s, quantity},
                      {u"totalmoney"_s, amountOf(lines.number(row, u"saleprice"_s), quantity)}});
            return row;
        }
    }
    QVariantMap values{
        {u"goodsid"_s, goodsId},          {u"goodsname"_s, line.goodsName.trimmed()},
        {u"unit"_s, line.unit.trimmed()}, {u"ckprice"_s, line.referencePrice},
        {u"rebate"_s, line.rebate},       {u"saleprice"_s, line.unitPrice},
        {u"salecount"_s, line.quantity},  {u"totalmoney"_s, Formats::amount(line.amount)}};
    const std::pair<QString, QVariant> kept[] = {{u"costprice"_s, line.costPrice},
                                                 {u"barcode"_s, line.barcode.trimmed()},
                                                 {u"spec"_s, line.spec.trimmed()}};
    // Fields the table lacks are left out, so tables without these columns are given nothing
    // extra.
    for (const auto &[field, value] : kept) {
        if (lines.fieldIndex(field) >= 0)
            values.insert(field, value);
    }
    return lines.append(values);
}

double BillEntry::amountOf(double unitPrice, double quantity)
{
    return Formats::amount(unitPrice * quantity);
}

QList<Document::Line> BillEntry::documentLines(const LineTable &lines)
{
    // Checked once for all rows; without the column, every line's costPrice is 0.
    const bool hasCost = lines.fieldIndex(u"costprice"_s) >= 0;
    QList<Document::Line> result;
    for (int row = 0; row < lines.count(); ++row) {
        Document::Line l;
        l.goodsId = lines.text(row, u"goodsid"_s);
        l.goodsName = lines.text(row, u"goodsname"_s);
        l.unit = lines.text(row, u"unit"_s);
        l.referencePrice = lines.number(row, u"ckprice"_s);
        l.costPrice = hasCost ? lines.number(row, u"costprice"_s) : 0;
        l.rebate = lines.number(row, u"rebate"_s);
        l.unitPrice = lines.number(row, u"saleprice"_s);
        l.quantity = lines.number(row, u"salecount"_s);
        l.amount = lines.number(row, u"totalmoney"_s);
        result.append(l);
    }
    return result;
}

// Only the goods id is trimmed here; name and unit are copied as given.
Document::Line BillEntry::documentLine(const Line &line)
{
    Document::Line l;
    l.goodsId = line.goodsId.trimmed();
    l.goodsName = line.goodsName;
    l.unit = line.unit;
    l.referencePrice = line.referencePrice;
    l.costPrice = line.costPrice;
    l.rebate = line.rebate;
    l.unitPrice = line.unitPrice;
    l.quantity = line.quantity;
    l.amount = line.amount;
    return l;
}

// Rows are appended without clearing the table, and the stored amounts are taken as they are
// rather than recomputed from price and quantity.
void BillEntry::fill(LineTable &lines, const QList<Document::Line> &documentLines)
{
    const bool hasCost = lines.fieldIndex(u"costprice"_s) >= 0;
    for (const Document::Line &l : documentLines) {
        QVariantMap values{{u"goodsid"_s, l.goodsId},    {u"goodsname"_s, l.goodsName},
                           {u"unit"_s, l.unit},          {u"ckprice"_s, l.referencePrice},
                           {u"rebate"_s, l.rebate},      {u"saleprice"_s, l.unitPrice},
                           {u"salecount"_s, l.quantity}, {u"totalmoney"_s, l.amount}};
        if (hasCost)
            values.insert(u"costprice"_s, l.costPrice);
        // Without a costprice column the cost value is simply not passed.
        lines.append(values);
    }
}

} // namespace smpos
