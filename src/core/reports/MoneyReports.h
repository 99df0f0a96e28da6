#pragma once

#include "core/reports/ReportDescription.h"

namespace smpos {

// Money movements that are not goods documents.
class MoneyReports
{
public:
    // "充值流水帐": the stored-value top-ups of a period; stored-value
    // spending is not a top-up and is not listed. The search matches client
    // id, name, short code or the entry's remark.
    static ReportDescription topUps();
};

} // namespace smpos
