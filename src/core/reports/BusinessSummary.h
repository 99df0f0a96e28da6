#pragma once

#include "core/reports/ReportDescription.h"

namespace smpos {

// "营业统计分析": the shop's business per day ("日营业统计") or per month
// ("月营业统计") in one row each: purchases and their returns, sales, sale
// returns, discounts, cost of sales and margin, money received and owed,
// other income and expense, and the net change of members' stored value.
class BusinessSummary
{
public:
    enum class Period
    {
        Day,
        Month
    };

    // Only the months of the two dates count for Period::Month.
    static ReportDescription describe(Period period);
    // The month page's choices, "当月" first.
    static QStringList monthPresets();
};

} // namespace smpos
