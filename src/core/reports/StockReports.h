#pragma once

#include "core/reports/ReportDescription.h"

namespace smpos {

// The stock reports: the current stock with its value, a period's stock
// movements per goods item, the lines of stock-only documents and the goods
// whose stock is beyond their bounds. Stock on hand is the running total kept
// beside the document lines, so it costs the same however many lines a shop
// has.
class StockReports
{
public:
    // "当前库存报表": every goods item, also with stock 0.
    static ReportDescription currentStock();
    // "万能库存汇总报表": opening stock, purchases in and returned, sales out
    // and returned, and the stock on hand now as closing stock.
    static ReportDescription movementSummary();
    // "其它库存变动报表": one row per line of an opening-stock, stocktaking,
    // split/assembly, transfer or other stock change document.
    static ReportDescription otherChanges();
    // "库存预警报表": option 0 at or below the lower bound, 1 at or above the
    // upper bound; only goods with document lines take part.
    static ReportDescription warning();

    // The document number prefixes of the other-change type choice; all of
    // them for "全部" (0).
    static QStringList otherChangePrefixes(int type);
};

} // namespace smpos
