/*
 * Parks a sale bill in the database and brings it back later. hold refuses an unknown member
 * first, then an empty bill. Otherwise it writes, inside one DbTransaction, a new held-bill
 * number, a head row in transsubinfo and one transsubdetail row per bill line. list joins the
 * heads with clientinfo, newest first. The caller asks checkRecall before recall, so a held bill
 * only lands on an empty bill. recall rebuilds the bill through SaleBill::enter, overwrites each
 * entered line with the held values, and then deletes the held rows.
 */
#include "core/frontdesk/HeldBills.h"

#include "core/data/Database.h"
#include "core/data/DbTransaction.h"
#include "core/data/DocumentNumber.h"
#include "core/frontdesk/SaleBill.h"
#include "core/frontdesk/SaleMember.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

std::optional<HeldBills::Refusal> HeldBills::hold(Database &db, const SaleBill &bill,
                                                  const QDateTime &now)
{
    // The member is checked before the lines, so an unknown member is refused even on an empty
    // bill.
    const QString member = bill.member().id.trimmed();
    if (!MemberLookup::isKnown(db, member))
        return Refusal{unknownMemberMessage(), Field::Member};
    if (bill.isEmpty())
        return Refusal{u"没有要挂单数据！"_s, Field::None};

    // The number, the head row and every detail row become visible together at the commit below;
    // nothing is written before this point.
    DbTransaction work(db);
    const QString number = DocumentNumber::next(db, DocumentNumber::heldBill(), now);
    // The date is stored as text with a two-digit year, and list orders by that text.
    db.execute(u"insert into transsubinfo(transcode,transdate,csid) values(:tc,:ts,:csid)"_s,
               {number, now.toString(u"yy-MM-dd HH:mm:ss"_s), member});
    const LineTable &lines = bill.lines();
    // reprice is not stored; recall rebuilds it from the stored price and rebate.
    for (int row = 0; row < lines.count(); ++row) {
        db.execute(u"insert into transsubdetail(transcode,goodsid,goodsname,unit,goodscost,"
                   "goodsprice,rebate,num,nmoney) values(:ts,:gid,:gn,:un,:gc,:gp,:rb,:num,:nm)"_s,
                   {number, lines.text(row, u"goodsid"_s), lines.text(row, u"goodsname"_s),
                    lines.text(row, u"unit"_s), Formats::price(lines.number(row, u"ckprice"_s)),
                    Formats::price(lines.number(row, u"saleprice"_s)),
                    lines.number(row, u"rebate"_s), lines.number(row, u"salecount"_s),
                    Formats::amount(lines.number(row, u"totalmoney"_s))});
    }
    work.commit();
    return std::nullopt;
}

RecordSet HeldBills::list(Database &db)
{
    // The inner join leaves out held bills whose csid has no clientinfo row.
    return db.query(u"select T1.transcode,T1.transdate,T1.csid,T2.clientname from transsubinfo "
                    "T1,clientinfo T2 where T1.csid=T2.clientid order by T1.transdate desc"_s);
}

std::optional<HeldBills::Refusal> HeldBills::checkRecall(const SaleBill &bill)
{
    // An empty bill may take a recalled one.
    if (bill.isEmpty())
        return std::nullopt;
    return Refusal{u"当前销售列表有未结帐数据，请先结帐或是取消当前数据，不能取单！"_s,
                   Field::None};
}

HeldBills::Recalled HeldBills::recall(Database &db, const QString &transcode, SaleBill &bill)
{
    Recalled recalled;
    const auto head = db.query(u"select csid from transsubinfo where transcode=:tc"_s, {transcode});
    // An unknown transcode leaves the bill untouched, deletes nothing and returns no refusals.
    if (head.isEmpty())
        return recalled;
    const QList<SaleMember> members =
        MemberLookup::find(db, head.text(u"csid"_s), MemberLookup::Match::Exact);
    // The member is set before the lines are entered because SaleBill::add prices each line by the
    // member's price column and discount. A csid that matches no member gives the default
    // SaleMember.
    bill.setMember(members.isEmpty() ? SaleMember() : members.first());

    auto rows = db.query(u"select * from transsubdetail where transcode=:tc"_s, {transcode});
    for (const auto &record : rows) {
        // Exact matching skips scale-label parsing, so the stored goods id is looked up as it
        // stands.
        const SaleBill::Entry entry = bill.enter(db, record.text(u"goodsid"_s), true);
        // messageFor gives text only for NotFound and Stopped; other refusals add an empty
        // message.
        if (entry != SaleBill::Entry::Added && entry != SaleBill::Entry::Merged) {
            recalled.refusals << SaleBill::messageFor(entry);
            continue;
        }
        // The line just added or merged into takes the held values.
        const int row = bill.lastLine();
        const double price = record.number(u"goodsprice"_s);
        const double rate = record.number(u"rebate"_s);
        // The line takes the held values in place of those add computed. For example, goodsprice
        // 10 with rebate 0.9 gives reprice 9.
        bill.lines().setValues(row,
                               {{u"goodsname"_s, record.text(u"goodsname"_s)},
                                {u"unit"_s, record.text(u"unit"_s)},
                                {u"ckprice"_s, record.number(u"goodscost"_s)},
                                {u"saleprice"_s, price},
                                {u"rebate"_s, rate},
                                {u"reprice"_s, price * rate},
                                {u"salecount"_s, record.number(u"num"_s)},
                                {u"totalmoney"_s, Formats::amount(record.number(u"nmoney"_s))}});
    }
    // The held rows are deleted only after all lines are processed, including lines that were
    // refused.
    DbTransaction work(db);
    db.execute(u"delete from transsubinfo where transcode=:tc"_s, {transcode});
    db.execute(u"delete from transsubdetail where transcode=:tc"_s, {transcode});
    work.commit();
    // Writing through lines() bypasses SaleBill's own methods, so changed is emitted here once for
    // all the new values.
    emit bill.changed();
    return recalled;
}

} // namespace smpos
