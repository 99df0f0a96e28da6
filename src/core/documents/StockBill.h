#pragma once

#include "core/documents/Document.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace smpos {

class Database;
class LineTable;

// What the stock bill windows (other stock changes, split and assembly)
// share around their line table: goods found by number or barcode, lines
// added or merged, and the lines as the posting takes them. The table's
// fields are those of fields(); quantities and amounts are kept positive as
// entered, the posting signs them.
class StockBill
{
public:
    // A goods item as the entry panel takes it.
    struct Goods
    {
        QString id;
        QString name;
        QString unit;
        double inPrice = 0; // inprice, the panel's reference price
    };

    // One line as the entry panel holds it.
    struct Entry
    {
        QString goodsId;
        QString goodsName;
        QString unit;
        double referencePrice = 0; // ckprice
        double rebate = 1;
        double unitPrice = 0; // saleprice
        double quantity = 0;  // salecount
        double amount = 0;    // totalmoney
    };

    // The figures of an entry panel, and how they follow the one the user
    // changed.
    struct Prices
    {
        double quantity = 1;
        double referencePrice = 0; // 原价
        double rebate = 1;         // 折扣, at most 1
        double unitPrice = 0;      // 折后单价
        double amount = 0;         // 合计
    };
    enum class Changed
    {
        Quantity,
        Rebate,
        ReferencePrice,
        UnitPrice,
        Amount,
    };

    // goodsid, goodsname, unit, ckprice, rebate, saleprice, salecount, totalmoney.
    static QStringList fields();

    // Other stock changes. A quantity, discount or reference price gives the
    // unit price and the amount; a unit price or an amount gives the discount
    // (at most 1) and the other one, as long as there is a reference price to
    // measure the discount against.
    static Prices followChange(Prices prices, Changed changed);
    // Enter in the unit price or the amount while there is no reference
    // price yet: the reference price is worked back through the discount.
    static Prices completeReference(Prices prices, Changed entered);
    // Split and assembly, whose reference price and discount the user does not
    // type: the amount follows the quantity and the unit price, the unit
    // price the amount (a quantity of 0 becoming 1), and the discount is the
    // unit price's share of the reference price, 1 without one.
    static Prices followSplitChange(Prices prices, Changed changed);

    // The goods whose number or barcode is exactly the code, stopped goods
    // too; where one item's number is another's barcode, the number wins.
    static std::optional<Goods> findGoods(Database &db, const QString &code);
    // The goods whose number is the code; a barcode does not count. Lines are
    // written under goods numbers, so a code that names no goods item would
    // book stock of nothing.
    static std::optional<Goods> goodsByNumber(Database &db, const QString &code);

    // Appends the entry as a line, its texts trimmed. With merge on, an entry
    // of goods that already has a line adds its quantity to that line instead,
    // whose amount becomes the new quantity at the line's own unit price.
    // Returns the row written.
    static int add(LineTable &lines, const Entry &entry, bool merge);

    // The lines in table order, for Document::lines.
    static QList<Document::Line> documentLines(const LineTable &lines);
    // An entry as a document line: the head goods of a split or an assembly.
    static Document::Line documentLine(const Entry &entry);
};

} // namespace smpos
