/*
 * Recomputes the figures of a goods-entry panel after one of them changes. follow picks one of
 * three rule functions. Trade defers to the stock-change rule whenever a reference price exists.
 * completeReference separately derives a missing reference price through the discount and then
 * recomputes from it.
 */
#include "core/documents/BillPrices.h"

#include <algorithm>

namespace smpos {

namespace {
using Changed = BillPrices::Changed;

// The unit price and amount of a reference price at a discount.
BillPrices fromReference(BillPrices p)
{
    // The rate is capped at 1 so a discount never raises the price; for example, reference 10,
    // rebate 0.8 and quantity 3 give a unit price of 8 and an amount of 24.
    p.unitPrice = p.referencePrice * std::min(p.rebate, 1.0);
    p.amount = p.unitPrice * p.quantity;
    return p;
}

BillPrices followStockChange(BillPrices p, Changed changed)
{
    switch (changed) {
    case Changed::Quantity:
    case Changed::Rebate:
    case Changed::ReferencePrice:
        return fromReference(p);
    case Changed::UnitPrice:
        // Without a reference price nothing is updated, not even the amount; Trade handles that
        // case itself.
        if (p.referencePrice == 0)
            return p;
        p.rebate = std::min(p.unitPrice / p.referencePrice, 1.0);
        p.amount = p.unitPrice * p.quantity;
        return p;
    case Changed::Amount:
        // For example, reference 10, quantity 4 and amount 36 give a unit price of 9 and a rebate
        // of 0.9.
        if (p.referencePrice == 0 || p.quantity == 0)
            return p;
        p.unitPrice = p.amount / p.quantity;
        p.rebate = std::min(p.unitPrice / p.referencePrice, 1.0);
        return p;
    }
    return p;
}

BillPrices followTrade(BillPrices p, Changed changed)
{
    if (p.referencePrice != 0)
        return followStockChange(p, changed);
    switch (changed) {
    case Changed::UnitPrice:
        p.amount = p.unitPrice * p.quantity;
        return p;
    case Changed::Amount:
        if (p.quantity != 0)
            p.unitPrice = p.amount / p.quantity;
        return p;
    // Here quantity, rebate and reference changes go to fromReference, which with a reference
    // price of 0 sets the unit price and amount to 0.
    default:
        return followStockChange(p, changed);
    }
}

BillPrices followSplitAssembly(BillPrices p, Changed changed)
{
    // Returns 1 when there is no reference price, so the rate is never divided by 0.
    const auto rebateOf = [](const BillPrices &q) {
        return q.referencePrice == 0 ? 1.0 : std::min(q.unitPrice / q.referencePrice, 1.0);
    };
    switch (changed) {
    case Changed::Quantity:
        // Unlike the other rules, a quantity change keeps the unit price and recomputes only the
        // amount.
        p.amount = p.unitPrice * p.quantity;
        return p;
    case Changed::UnitPrice:
        p.rebate = rebateOf(p);
        p.amount = p.unitPrice * p.quantity;
        return p;
    case Changed::Amount:
        if (p.quantity == 0)
            p.quantity = 1;
        p.unitPrice = p.amount / p.quantity;
        p.rebate = rebateOf(p);
        return p;
    case Changed::Rebate:
    case Changed::ReferencePrice:
        return fromReference(p);
    }
    return p;
}
} // namespace

BillPrices BillPrices::follow(BillPrices prices, Changed changed, Rule rule)
{
    switch (rule) {
    case Rule::StockChange:
        return followStockChange(prices, changed);
    case Rule::Trade:
        return followTrade(prices, changed);
    case Rule::SplitAssembly:
        return followSplitAssembly(prices, changed);
    }
    // Reached only for a value outside the enum; the figures come back unchanged.
    return prices;
}

BillPrices BillPrices::completeReference(BillPrices p, Changed entered)
{
    if (p.referencePrice != 0)
        return p;
    if (entered == Changed::Amount) {
        if (p.quantity == 0)
            return p;
        p.unitPrice = p.amount / p.quantity;
    } else if (entered != Changed::UnitPrice) {
        return p;
    }
    // No reference price can be worked back through a discount of 0.
    if (p.rebate == 0)
        return p;
    // Unit price 8 at rebate 0.8 gives a reference price of 10; fromReference then recomputes the
    // unit price as 8 and the amount as 8 times the quantity.
    p.referencePrice = p.unitPrice / p.rebate;
    return fromReference(p);
}

} // namespace smpos
