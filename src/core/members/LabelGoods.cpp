/*
 * Lists goods for label printing with one chosen sale price column, and decides whether a code
 * prints as EAN-13.
 */
#include "core/members/LabelGoods.h"

#include "core/data/Database.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
QString columns(int priceIndex)
{
    // The column name comes from the index alone, never from input.
    const int n = std::clamp(priceIndex, 0, 3) + 1;
    return u"select goodsid,goodsname,barcode,isstop,saleprice%1 as price from goodsinfo "_s.arg(n);
}
} // namespace

RecordSet LabelGoods::search(Database &db, int priceIndex, const QString &text)
{
    const SqlCondition containing = db.dialect().goodsContaining(text.trimmed());
    return db.query(columns(priceIndex) + u"where "_s + containing.sql + u" order by goodsid"_s,
                    containing.values);
}

RecordSet LabelGoods::ofCategory(Database &db, int priceIndex, const QString &categoryId)
{
    if (categoryId.isEmpty())
        return db.query(columns(priceIndex) + u"order by goodsid"_s);
    return db.query(columns(priceIndex) + u"where categoryid=:cid order by goodsid"_s,
                    {categoryId});
}

bool LabelGoods::isEan13(const QString &code)
{
    // Non-ASCII digits, which QChar::isDigit accepts, are rejected.
    if (code.size() != 13 ||
        !std::all_of(code.begin(), code.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += code.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    // Weights alternate 1, 3 from the first digit; the outer % 10 turns a sum ending in 0 into
    // check digit 0. Example: 123456789012 sums to 92, so the check digit is (10 - 2) % 10 = 8.
    return (10 - sum % 10) % 10 == code.at(12).digitValue();
}

} // namespace smpos
