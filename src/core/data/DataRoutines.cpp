#include "data/DataRoutines.h"

#include "data/Database.h"
#include "text/Formats.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

bool DataRoutines::stockSuffices(Database &db, const QString &goodsId, double quantity)
{
    const auto rs = db.query(
        u"select T2.goodsid,coalesce(sum(T2.num),0) as sumnum from transdetail T2,transinfo T3 "
        "where T2.transcode=T3.transcode and T2.goodsid=:gid group by T2.goodsid"_s,
        {goodsId});
    return rs && rs->number(u"sumnum"_s) - quantity >= 0;
}

double DataRoutines::weightedCostPrice(Database &db, const QString &goodsId, double amount,
                                       double quantity)
{
    const double unitPrice = std::fabs(Formats::round(5, amount / quantity));
    const auto rs = db.query(
        u"select T1.costprice,(select coalesce(sum(T2.num),0) from transdetail T2,transinfo T3 "
        "where T2.transcode=T3.transcode and T2.goodsid=T1.goodsid) as gnum "
        "from goodsinfo T1 where T1.goodsid=:gid"_s,
        {goodsId});
    if (!rs)
        return unitPrice;
    const double cost = rs->number(u"costprice"_s);
    const double stock = rs->number(u"gnum"_s);
    if (cost == 0 || stock + quantity == 0)
        return unitPrice;
    return std::fabs(Formats::round(6, (cost * stock + amount) / (stock + quantity)));
}

bool DataRoutines::documentExists(Database &db, const QString &transCode)
{
    return db.query(u"select transcode from transinfo where transcode=:tc"_s, {transCode}) !=
           nullptr;
}

double DataRoutines::storedValueBalance(Database &db, const QString &clientId)
{
    const auto rs = db.query(u"select clientid as cid,coalesce(sum(eventmoney),0) as remain "
                             "from client_fill_money where clientid=:cid group by clientid"_s,
                             {clientId});
    return rs ? rs->number(u"remain"_s) : 0;
}

} // namespace smpos
