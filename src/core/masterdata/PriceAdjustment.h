#pragma once

#include <array>

namespace smpos {

class Database;

// Raises (or lowers) chosen sale prices of all goods at once by a percentage
// of each item's purchase price: sale price += purchase price × factor.
// Every run applies again to the prices as they stand.
class PriceAdjustment
{
public:
    static constexpr int PriceCount = 4;

    // The percentage as typed; 10 raises by a tenth of the purchase price.
    double percent = 0;
    // Which of saleprice1..saleprice4 change.
    std::array<bool, PriceCount> prices{};
    // "对停用商品不调价": goods with isstop keep their prices.
    bool leaveStoppedGoods = false;
    // "对特价商品不调价": goods with isspec keep their prices.
    bool leaveSpecialGoods = false;

    // percent ÷ 100 rounded to two places (12.345 % gives 0.12).
    double factor() const;
    bool anyPriceChosen() const;

    // Updates every matching goods row in one transaction and returns the
    // number of rows changed. Raises AppError "请选择调价内容！" when no price
    // is chosen, DbError when the database refuses (nothing is changed then).
    int apply(Database &db) const;
};

} // namespace smpos
