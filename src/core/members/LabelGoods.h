#pragma once

#include "core/data/RecordSet.h"

#include <QString>

namespace smpos {

class Database;

// The goods the label window lists, each with the sale price chosen for the
// labels: goodsid, goodsname, barcode, isstop and price. Stopped goods are
// listed too: a shelf may still carry them.
class LabelGoods
{
public:
    // priceIndex 0..3 picks saleprice1..saleprice4.
    // Goods whose number, name, barcode or short code hold the text.
    static RecordSet search(Database &db, int priceIndex, const QString &text);
    // Goods of one category; an empty id lists every goods item.
    static RecordSet ofCategory(Database &db, int priceIndex, const QString &categoryId);

    // The symbol a label's code is printed as: EAN-13 when it is one (13
    // digits whose last is the check digit of the others), else Code 128.
    static bool isEan13(const QString &code);
};

} // namespace smpos
