#pragma once

#include "core/documents/Document.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace smpos {

class LineTable;

// The line tables of the bill windows: lines entered through the goods-entry
// panel, added or merged into the line of the same goods, a stored
// document's lines shown again, and the lines as the posting takes them. A
// table holds at least the fields of fields(); the wholesale bill's keeps
// costprice, barcode and 规格 too. Quantities and amounts stay positive
// as entered; the posting signs them. A line's amount is kept to the fen, as
// the document stores it, so the grid's total is the document's.
class BillEntry
{
public:
    // One line as the entry panel holds it.
    struct Line
    {
        QString goodsId;
        QString goodsName;
        QString unit;
        double referencePrice = 0; // ckprice
        double rebate = 1;
        double unitPrice = 0; // saleprice
        double quantity = 0;  // salecount
        double amount = 0;    // totalmoney
        // Kept where the table has the field: the wholesale lines.
        double costPrice = 0; // costprice
        QString barcode;
        QString spec;
    };

    // goodsid, goodsname, unit, ckprice, rebate, saleprice, salecount, totalmoney.
    static QStringList fields();

    // Appends the line, its texts trimmed, into the fields the table has.
    // With merge on, a line of goods that already has one adds its quantity
    // to that line instead, whose amount becomes the new quantity at the
    // line's own unit price; its other fields stay. Returns the row written.
    static int add(LineTable &lines, const Line &line, bool merge);

    // A line's amount at a unit price: to the fen.
    static double amountOf(double unitPrice, double quantity);

    // The lines in table order, for Document::lines.
    static QList<Document::Line> documentLines(const LineTable &lines);
    // One entered line as a document line: the head goods of a split or an
    // assembly.
    static Document::Line documentLine(const Line &line);
    // A stored document's lines into an empty table: the wholesale edit mode.
    static void fill(LineTable &lines, const QList<Document::Line> &documentLines);
};

} // namespace smpos
