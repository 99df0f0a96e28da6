/*
 * Deletes the rows of the chosen table groups in one transaction, matching sales documents by
 * number prefix and clearing the other groups whole.
 */
#include "core/maintenance/DatabaseReset.h"

#include "core/data/Database.h"
#include "core/data/DbTransaction.h"

using namespace Qt::StringLiterals;

namespace smpos {

QStringList DatabaseReset::documentPrefixes()
{
    return {u"CG"_s, u"CT"_s, u"XT"_s, u"XS"_s, u"CZ"_s, u"PD"_s, u"DR"_s, u"DC"_s, u"QT"_s};
}

void DatabaseReset::run(Database &db, const Choice &choice)
{
    if (!choice.any())
        return;
    QVariantList patterns;
    QStringList likes;
    // One numbered placeholder per prefix: the nine prefixes give "transcode like :tc1 or … or
    // transcode like :tc9", with "CG%" … "QT%" in the same order.
    for (const QString &prefix : documentPrefixes()) {
        patterns << prefix + u"%"_s;
        likes << u"transcode like :tc%1"_s.arg(likes.size() + 1);
    }
    const QString byPrefix = likes.join(u" or "_s);

    // Nothing is committed until work.commit(); a delete that throws first leaves it uncommitted.
    DbTransaction work(db);
    if (choice.salesRecords) {
        db.execute(u"delete from transinfo where "_s + byPrefix, patterns);
        db.execute(u"delete from transdetail where "_s + byPrefix, patterns);
        db.execute(u"delete from trans_money_list"_s);
    }
    if (choice.topUps)
        db.execute(u"delete from client_fill_money"_s);
    if (choice.otherCharges)
        db.execute(u"delete from costinfo"_s);
    // Clears transinfo and transdetail without a prefix filter, so it also takes every row
    // salesRecords would.
    if (choice.stockAndDebts) {
        db.execute(u"delete from dueinfo"_s);
        db.execute(u"delete from transinfo"_s);
        db.execute(u"delete from transdetail"_s);
    }
    if (choice.masterData) {
        // Built-in rows stay: the 零散客户 category, isdef clients with points reset, issys payment
        // modes and worker "000".
        db.execute(u"delete from client_category where category<>:cg"_s, {u"零散客户"_s});
        db.execute(u"delete from clientinfo where coalesce(isdef,false)=false"_s);
        db.execute(u"update clientinfo set integral=0 where isdef=true"_s);
        db.execute(u"delete from paymodeinfo where coalesce(issys,false)=false"_s);
        db.execute(u"delete from costinfo"_s);
        db.execute(u"delete from goods_category"_s);
        db.execute(u"delete from changegoodsinfo"_s);
        db.execute(u"delete from changegoodslog"_s);
        db.execute(u"delete from goodsinfo"_s);
        db.execute(u"delete from inout_category"_s);
        db.execute(u"delete from storage_change_type"_s);
        db.execute(u"delete from supplierinfo"_s);
        db.execute(u"delete from syslog"_s);
        db.execute(u"delete from workerinfo where workerid<>:wid"_s, {u"000"_s});
    }
    work.commit();
}

} // namespace smpos
