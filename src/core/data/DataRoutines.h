#pragma once

#include <QString>

#include <optional>

namespace smpos {

class Database;

// Small lookups that many windows share. Stock is the sum of the signed
// quantities of a goods item's document lines; stock now is read from the
// running total beside them (goods_stock), which costs the same whatever the
// number of lines.
class DataRoutines
{
public:
    // The goods item's stock now; nothing for goods that never moved (or
    // whose lines are all gone). Every line counts, a line whose document
    // header is missing too, as in the stock lists.
    static std::optional<double> stockOnHand(Database &db, const QString &goodsId);

    // Whether the stock of the goods covers the quantity. Goods that never
    // moved have no stock to give, so even a quantity of 0 is refused.
    static bool stockSuffices(Database &db, const QString &goodsId, double quantity);

    // The cost price after a line of the given signed amount and quantity comes
    // in: the stock's value at the current cost plus the amount, spread over the
    // new stock. Falls back to the line's own unit price when the goods has no
    // cost price yet or the new stock would be zero.
    static double weightedCostPrice(Database &db, const QString &goodsId, double amount,
                                    double quantity);

    static bool documentExists(Database &db, const QString &transCode);

    // A member's stored value: the sum of his account movements, 0 without any.
    static double storedValueBalance(Database &db, const QString &clientId);
};

} // namespace smpos
