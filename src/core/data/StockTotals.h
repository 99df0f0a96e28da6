#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace smpos {

class Database;

// The running stock total per goods item (goods_stock) beside the document
// lines, which stay the truth of stock. Triggers on transdetail keep it exact
// (SqlDialect says how on each engine); this builds it from the lines where
// there were none before, and compares the two.
class StockTotals
{
public:
    // A goods item whose stored total is not what its lines sum to. A missing
    // side is a goods item with lines but no total, or a total without lines.
    struct Difference
    {
        QString goodsId;
        std::optional<double> stored;
        std::optional<double> counted;
    };

    // Differences smaller than this are the rounding of adding the same
    // quantities in another order, not a fault.
    static constexpr double Tolerance = 0.00005;

    static void installTriggers(Database &db);
    static void removeTriggers(Database &db);

    // Replaces every total with the sum of the goods' lines, inside the
    // caller's transaction.
    static void rebuild(Database &db);

    // The goods whose total differs from their lines, by goods id.
    static QList<Difference> differences(Database &db);

    // Sets the differing totals to their lines in one transaction, other
    // writers held off meanwhile; returns what was set right.
    static QList<Difference> repair(Database &db);
};

} // namespace smpos
