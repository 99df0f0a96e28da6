/*
 * Computes change, checks whether a payment settles a bill, and derives a discount rate.
 */
#include "core/documents/BillMath.h"

#include "core/text/Formats.h"

namespace smpos {

double BillMath::change(double due, double paid)
{
    return paid - due;
}

bool BillMath::settles(double due, double paid, bool restIsOwed)
{
    // With due 0.3 and paid 0.1+0.2, change is a tiny negative that rounds to 0, so the bill
    // settles.
    return restIsOwed || Formats::round(3, change(due, paid)) >= 0;
}

double BillMath::discountFor(double unitPrice, double price)
{
    if (price == 0)
        return 1;
    return Formats::round(2, unitPrice / price);
}

} // namespace smpos
