#include "core/masterdata/PriceAdjustment.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/DbTransaction.h"
#include "core/text/Formats.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

double PriceAdjustment::factor() const
{
    return Formats::round(2, percent / 100.0);
}

bool PriceAdjustment::anyPriceChosen() const
{
    return std::ranges::any_of(prices, [](bool chosen) { return chosen; });
}

int PriceAdjustment::apply(Database &db) const
{
    if (!anyPriceChosen())
        throw AppError(u"请选择调价内容！"_s);

    // Only column names come from the code; the factor is one bound value
    // used by every assignment.
    QStringList assignments;
    for (int i = 0; i < PriceCount; ++i) {
        if (prices[static_cast<size_t>(i)]) {
            const QString column = u"saleprice%1"_s.arg(i + 1);
            assignments << u"%1=%1+(inprice*:f)"_s.arg(column);
        }
    }
    QString sql = u"update goodsinfo set "_s + assignments.join(u',') + u" where 0=0"_s;
    // A flag left null counts as not set.
    if (leaveStoppedGoods)
        sql += u" and coalesce(isstop,false)=false"_s;
    if (leaveSpecialGoods)
        sql += u" and coalesce(isspec,false)=false"_s;

    DbTransaction unit(db);
    const int changed = db.execute(sql, {factor()});
    unit.commit();
    return changed;
}

} // namespace smpos
