#pragma once

namespace smpos {

// The figures of a goods-entry panel, and how they follow the one the user
// changed.
struct BillPrices
{
    double quantity = 1;
    double referencePrice = 0; // 参考价, 原价: the price before the discount
    double rebate = 1;         // 折扣, at most 1
    double unitPrice = 0;      // 折后单价
    double amount = 0;         // 合计

    enum class Changed
    {
        Quantity,
        Rebate,
        ReferencePrice,
        UnitPrice,
        Amount,
    };

    // How a bill window links its figures.
    enum class Rule
    {
        // Other stock changes. A quantity, discount or reference price gives
        // the unit price and the amount; a unit price or an amount gives the
        // discount (at most 1) and the other one, as long as there is a
        // reference price to measure the discount against.
        StockChange,
        // Purchase and wholesale bills: as stock changes, but goods without a
        // reference price yet, though they have no discount to measure, still
        // hold together what is charged: the amount follows the unit price
        // and the unit price the amount, so a line added before Enter is not
        // saved at an amount of 0.
        Trade,
        // Split and assembly, whose reference price and discount the user
        // does not type: the amount follows the quantity and the unit price,
        // the unit price the amount (a quantity of 0 becoming 1), and the
        // discount is the unit price's share of the reference price, 1
        // without one.
        SplitAssembly,
    };

    static BillPrices follow(BillPrices prices, Changed changed, Rule rule);

    // Enter in the unit price or the amount while there is no reference price
    // yet: the reference price is worked back through the discount.
    static BillPrices completeReference(BillPrices prices, Changed entered);
};

} // namespace smpos
