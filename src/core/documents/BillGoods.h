#pragma once

#include <QList>
#include <QString>

#include <array>

namespace smpos {

class Database;

// A goods item as the bill windows enter it: what a line takes of it and the
// prices the entry panel starts from.
struct BillGoods
{
    QString id;
    QString name;
    QString unit;
    QString spec;
    QString barcode;
    double inPrice = 0;                 // inprice: the purchase and stock bills' reference price
    double costPrice = 0;               // costprice: kept on wholesale lines
    std::array<double, 4> salePrices{}; // saleprice1..saleprice4: the wholesale price levels

    enum class Match
    {
        // Typed: every goods item whose number, name or barcode holds the
        // text; the search stops at two, enough to tell one from several.
        Containing,
        // Typed or scanned: the goods whose number or barcode is the text;
        // where one item's number is another's barcode, the number wins.
        Code,
        // The goods with this number: the one chosen in the goods selection,
        // or the one a line is written under.
        Number,
    };

    // Which goods a lookup offers.
    enum class Scope
    {
        // The purchase and wholesale bills trade only goods in use.
        InUse,
        // The stock bills move stock of stopped goods too.
        All,
    };

    // The goods the text finds; Code and Number find one at most, and
    // nothing for an empty text.
    static QList<BillGoods> find(Database &db, const QString &text, Match match, Scope scope);
};

} // namespace smpos
