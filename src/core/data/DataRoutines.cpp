/*
 * Reads stock, cost and balance figures for one goods item, document or member through the
 * Database query helper, keeping no state of its own. stockSuffices builds on stockOnHand, and
 * weightedCostPrice reads cost price and stock together in one joined query.
 */
#include "core/data/DataRoutines.h"

#include "core/data/Database.h"
#include "core/text/Formats.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

std::optional<double> DataRoutines::stockOnHand(Database &db, const QString &goodsId)
{
    const auto rs = db.query(u"select num from goods_stock where goodsid=:gid"_s, {goodsId});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.number(u"num"_s);
}

bool DataRoutines::stockSuffices(Database &db, const QString &goodsId, double quantity)
{
    const std::optional<double> stock = stockOnHand(db, goodsId);
    // A missing stock row refuses; stock 3 passes a quantity of 3 (3-3=0) but not 3.5.
    return stock && *stock - quantity >= 0;
}

double DataRoutines::weightedCostPrice(Database &db, const QString &goodsId, double amount,
                                       double quantity)
{
    // For example, an amount of 10 over a quantity of 4 gives 2.5; fabs turns a negative line's
    // price positive.
    const double unitPrice = std::fabs(Formats::round(5, amount / quantity));
    const auto rs = db.query(u"select T1.costprice,coalesce(S.num,0) as gnum from goodsinfo T1 "
                             "left join goods_stock S on S.goodsid=T1.goodsid "
                             "where T1.goodsid=:gid"_s,
                             {goodsId});
    if (rs.isEmpty())
        return unitPrice;
    const double cost = rs.number(u"costprice"_s);
    // The left join's coalesce gives 0 for goods without a stock row.
    const double stock = rs.number(u"gnum"_s);
    // The zero check keeps the division below from dividing by nothing. For example, cost 2, stock
    // 10, amount 15 and quantity 5 give (20+15)/15 = 2.333333.
    if (cost == 0 || stock + quantity == 0)
        return unitPrice;
    return std::fabs(Formats::round(6, (cost * stock + amount) / (stock + quantity)));
}

bool DataRoutines::documentExists(Database &db, const QString &transCode)
{
    return db.exists(u"select transcode from transinfo where transcode=:tc"_s, {transCode});
}

double DataRoutines::storedValueBalance(Database &db, const QString &clientId)
{
    const auto rs = db.query(u"select clientid as cid,coalesce(sum(eventmoney),0) as remain "
                             "from client_fill_money where clientid=:cid group by clientid"_s,
                             {clientId});
    // To the places a money column keeps: the movements' sum, not the binary
    // dust of adding them on SQLite.
    return rs.isEmpty() ? 0 : Formats::round(Formats::PriceDecimals, rs.number(u"remain"_s));
}

} // namespace smpos
