#pragma once

#include "core/data/DocumentNumber.h"
#include "core/documents/Document.h"

#include <QString>

namespace smpos {

// What a kind of document writes: the signs of its columns, its type and
// number, whose prices it sets and which stock must suffice. One row per
// kind, so the windows differ only in what they gather.
struct DocumentSigns
{
    // How the goods' prices follow a saved line.
    enum class Costing
    {
        None,
        // inprice and priorprice take the unit price, costprice the weighted
        // cost of the signed line.
        Purchase,
        // priorprice takes the unit price, costprice the weighted cost.
        SplitResult,
    };

    // Which goods must be in stock before the document may take them out.
    enum class StockCheck
    {
        None,
        Lines, // every line on its own against the whole stock
        Head,  // the head goods of a split
    };

    QString transType; // empty: the document's own type name
    DocumentNumber::Kind numbering;
    int quantity;    // transdetail.num = quantity × line quantity
    int lineMoney;   // transdetail.nmoney = lineMoney × line amount
    int headerMoney; // transinfo.transmoney = headerMoney × total; also factmoney and payments
    int inOutFlag;
    // Whether the header carries what was paid (factmoney, yhmoney).
    bool settles;
    Costing costing;
    StockCheck stockCheck;
    // The end of "【goods】库存不足，…" when stock does not suffice.
    QString shortageEnding;

    static DocumentSigns of(Document::Kind kind);
};

} // namespace smpos
