#pragma once

#include "core/data/RecordSet.h"

#include <QString>

namespace smpos {

class Database;

// The searches behind the goods, client and supplier selection dialogs. A
// search text matches anywhere in the fields each search names, without
// regard to case; it is bound as a parameter, never spliced into the
// statement. Each returns an empty set when nothing matches.
class SelectionQueries
{
public:
    // Goods in use (not stopped) whose number, name, short code or barcode
    // holds the text; every goodsinfo column plus sumnum, the stock on hand
    // (0 for goods never moved).
    static RecordSet goods(Database &db, const QString &text);
    // The goods in use of one category, with the same columns.
    static RecordSet goodsOfCategory(Database &db, const QString &categoryId);

    // Clients whose number, name, short code, contact or phone holds the
    // text; every clientinfo column plus summoney, the signed total of the
    // client's sales and sale returns.
    static RecordSet clients(Database &db, const QString &text);
    // The clients of one client type, with the same columns.
    static RecordSet clientsOfType(Database &db, const QString &typeId);

    // Suppliers whose number, name, short code, contact or phone holds the text.
    static RecordSet suppliers(Database &db, const QString &text);
};

} // namespace smpos
