#pragma once

#include "core/documents/Document.h"
#include "core/documents/StockBill.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <array>

namespace smpos {

class Database;
class LineTable;

// The entry panel of the purchase and wholesale bills: goods found by what
// the user typed, the prices of the panel following each other, lines added
// or merged into the window's line table, and the lines as the posting takes
// them. The table holds at least goodsid, goodsname, unit, ckprice, rebate,
// saleprice, salecount and totalmoney, with quantities and amounts positive
// as entered; the posting signs them.
class BillEntry
{
public:
    struct Goods
    {
        QString id;
        QString name;
        QString unit;
        QString spec;
        QString barcode;
        double inPrice = 0;                 // inprice: the purchase bill's reference price
        double costPrice = 0;               // costprice: kept on wholesale lines
        std::array<double, 4> salePrices{}; // saleprice1..saleprice4
    };

    enum class Match
    {
        // Typed: every goods item in use whose number, barcode or name holds
        // the text; the search stops at two, enough to tell one from several.
        Search,
        // Chosen in the goods dialog: the goods in use with this number.
        Chosen,
    };

    static QList<Goods> find(Database &db, const QString &text, Match match);

    // The panel's figures follow the one the user changed as on every stock
    // bill (StockBill::followChange), and Enter in the unit price or the
    // total works a missing reference price back (StockBill::completeReference).
    // Goods without a reference price yet have no discount to measure, yet
    // what is charged still holds: the total follows the unit price, and the
    // unit price the total, so a line added before Enter is not saved at an
    // amount of 0.
    using Prices = StockBill::Prices;
    using Changed = StockBill::Changed;
    static Prices followChange(Prices prices, Changed changed);

    // Appends the line (fields by name, texts trimmed). With merge on, a line
    // of goods that already has one adds its quantity to that line, whose
    // amount becomes the new quantity at the line's own unit price; the
    // other fields of the merged line stay. Returns the row written.
    static int add(LineTable &lines, const QVariantMap &line, bool merge);

    // The lines in table order, for Document::lines.
    static QList<Document::Line> documentLines(const LineTable &lines);
    // A stored document's lines into an empty table: the wholesale edit mode.
    static void fill(LineTable &lines, const QList<Document::Line> &documentLines);
};

} // namespace smpos
