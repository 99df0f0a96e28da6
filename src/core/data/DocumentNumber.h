#pragma once

#include <QDateTime>
#include <QString>

namespace smpos {

class Database;

// Document numbers: a two-letter prefix, a time stamp and a zero-padded
// sequence, e.g. "CG" + "20261212" + "0003".
class DocumentNumber
{
public:
    enum class Rule
    {
        // One more than the numbers that already begin with prefix and stamp.
        Count,
        // One more than the sequence of the highest such number, so a gap left
        // by a deleted document is not filled again.
        Highest,
    };
    enum class Table
    {
        Documents,
        HeldBills
    };

    struct Kind
    {
        QString prefix;
        QString stampFormat; // a QDateTime format, e.g. "yyyyMMdd"
        int width;
        Rule rule = Rule::Count;
        Table table = Table::Documents;
    };

    // The kinds of the system.
    static Kind purchase();       // CG yyyyMMdd 4
    static Kind purchaseReturn(); // CT
    static Kind wholesale();      // XS yyyyMMdd 4
    static Kind wholesaleReturn();
    static Kind frontDeskSale(); // XS yyMMddHHmm 2
    static Kind frontDeskReturn();
    static Kind otherStockChange(); // QT, highest-based
    static Kind stocktaking();      // PD
    static Kind splitAssembly();    // CZ, highest-based
    static Kind heldBill();         // GD yyyyMMddHHmmss 4 in the held bills

    // The number the rule gives, or the first one after it that no stored
    // document holds.
    static QString next(Database &db, const Kind &kind, const QDateTime &when);

    // Inside a save's transaction, before its number is checked: tills saving
    // documents of one prefix choose their numbers one after the other. On
    // PostgreSQL a transaction-scoped advisory lock on the prefix is held until
    // the commit, so the check that follows sees every number another till
    // took and nobody takes the one found free; SQLite's write lock already
    // does this.
    static void serialise(Database &db, const Kind &kind);
};

} // namespace smpos
