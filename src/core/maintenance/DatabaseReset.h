#pragma once

#include <QStringList>

namespace smpos {

class Database;

// Empties chosen groups of tables so that a shop can start afresh. A wider
// group takes the narrower ones with it (see the window's boxes); the chosen
// deletes run in one transaction, so a refused statement leaves every table
// as it was.
class DatabaseReset
{
public:
    struct Choice
    {
        // Documents numbered as sales, purchases, returns, top-ups,
        // stocktakes, transfers and other changes, their lines, and every
        // payment row.
        bool salesRecords = false;
        bool topUps = false;       // stored-value movements
        bool otherCharges = false; // other income and expense
        // Every settlement, document and line: stock, receivables, payables.
        bool stockAndDebts = false;
        // Goods, clients (but 零散客户 and the built-in ones, whose points go
        // to 0), suppliers, type lists (but the built-in payment modes),
        // gifts, the system log and every operator but the administrator.
        bool masterData = false;

        bool any() const
        {
            return salesRecords || topUps || otherCharges || stockAndDebts || masterData;
        }
    };

    // Runs the chosen deletes; raises DbError and keeps everything when one
    // is refused.
    static void run(Database &db, const Choice &choice);

    static QStringList documentPrefixes();
};

} // namespace smpos
