#pragma once

#include "core/reports/ReportDescription.h"

namespace smpos {

// "商品销售报表" and "商品采购报表": one row per goods item with its quantity,
// average price and amount over the chosen documents. Front-desk sales and
// wholesale documents count together; returns count against them, and goods
// whose quantities cancel out are left out.
class GoodsSalesReport
{
public:
    static ReportDescription describe(Trade trade);
    // The transtype pattern of the type choice (0 all, 1 issues, 2 returns).
    static QString typePattern(Trade trade, int type);
};

} // namespace smpos
