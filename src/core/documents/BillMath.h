#pragma once

namespace smpos {

// The small sums the bill dialogs share.
class BillMath
{
public:
    // What the customer gets back (negative while too little was paid).
    static double change(double due, double paid);

    // Whether a bill may be settled: paid in full, or the rest booked as owed.
    // Amounts are compared to the tenth of a fen, so float noise such as
    // 0.1 + 0.2 never refuses an exact payment.
    static bool settles(double due, double paid, bool restIsOwed);

    // The discount rate a unit price stands for: unit ÷ price to 2 places.
    // Goods priced 0 have no discount to speak of: 1.
    static double discountFor(double unitPrice, double price);
};

} // namespace smpos
