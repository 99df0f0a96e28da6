/*
 * Reports the money taken per payment mode between two days. The day is taken from the transdate
 * of the payment's document, not from the payment row.
 */
#include "core/documents/PaymentModeReport.h"

#include "core/data/Database.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

RecordSet PaymentModeReport::summary(Database &db, const QDate &from, const QDate &to)
{
    // The subquery sums payments per mode for documents in range; the left join from paymodeinfo
    // keeps modes that took nothing, and coalesce turns their null sum into 0.
    return db.query(u"select TB1.pmid,TB1.paymode,coalesce(TB2.paymoney,0) as paymoney "
                    "from paymodeinfo TB1 left join (select T1.paymode as pmid,"
                    "sum(paymoney) as paymoney from trans_money_list T1,transinfo T3 "
                    "where T1.transcode=T3.transcode and (substr(transdate,1,10)>=:d1 "
                    "and substr(transdate,1,10)<=:d2) group by T1.paymode) TB2 "
                    "on TB1.pmid=TB2.pmid order by TB1.pmid"_s,
                    {Formats::date(from), Formats::date(to)});
}

RecordSet PaymentModeReport::payments(Database &db, const QString &modeId, const QDate &from,
                                      const QDate &to)
{
    // The inner join with clientinfo leaves out payments on documents whose csid is no client.
    return db.query(u"select T1.*,transdate,csid,clientname from trans_money_list T1,"
                    "transinfo T2,clientinfo T3 where T1.transcode=T2.transcode "
                    "and T2.csid=T3.clientid and (substr(transdate,1,10)>=:d1 "
                    "and substr(transdate,1,10)<=:d2) and paymode=:pmid "
                    "order by transdate,T1.transcode"_s,
                    {Formats::date(from), Formats::date(to), modeId});
}

} // namespace smpos
