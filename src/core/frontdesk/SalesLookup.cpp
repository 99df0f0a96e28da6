/*
 * Lists saved sales or purchase documents, reads their lines, builds a receipt copy of one, and
 * deletes one together with a log row. The Kind given at construction chooses which query text and
 * which transtype pattern each call uses. Each query binds its values by position, in the order
 * its placeholders appear, so a value list must follow that order.
 */
#include "core/frontdesk/SalesLookup.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/DbTransaction.h"
#include "core/data/SysLog.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// A document whose party or operator was deleted drops out of the join, as
// it always has.
const QString SalesDocuments =
    u"select transcode,transdate,transtype,clientname,transmoney,factmoney,yhmoney,T1.remark,"
    "workername,T1.operid,csid from transinfo T1,clientinfo T2,workerinfo T3 "
    "where T1.csid=T2.clientid and T1.operid=T3.workerid and transtype like :tt "
    "and substr(transdate,1,10)>=:d1 and substr(transdate,1,10)<=:d2 "
    "and (clientid like :cid or clientname like :cn or jianma like :jm) "
    "and transcode like :tc"_s;

// The supplier is aliased to clientname and the money is negated, so both kinds give the window
// the same columns with the same signs.
const QString PurchaseDocuments =
    u"select transcode,transdate,transtype,Supplier as clientname,-1*transmoney as transmoney,"
    "-1*factmoney as factmoney,yhmoney,T1.remark,workername,T1.operid,csid "
    "from transinfo T1,Supplierinfo T2,workerinfo T3 "
    "where T1.operid=T3.workerid and T1.csid=T2.Supplierid and transtype like :tt "
    "and substr(transdate,1,10)>=:d1 and substr(transdate,1,10)<=:d2 "
    "and (Supplierid like :cid or Supplier like :cn or jianma like :jm) "
    "and transcode like :tc"_s;

// Sales store goods leaving as negative quantities, purchases pay out as
// negative amounts: each list turns the one that would read negative.
const QString SalesLines =
    u"select T1.goodsid,goodsname,barcode,unit,spec,goodsprice,rebate,reprice,-1*num as num,"
    "nmoney from goodsinfo T1,transdetail T2 where T1.goodsid=T2.goodsid and transcode=:tc "
    "order by T2.id asc"_s;

// Purchase lines keep their quantity as stored and turn the amount.
const QString PurchaseLines =
    u"select T1.goodsid,goodsname,barcode,unit,spec,goodsprice,rebate,reprice,num,"
    "-1*nmoney as nmoney from goodsinfo T1,transdetail T2 where T1.goodsid=T2.goodsid "
    "and transcode=:tc order by T2.id asc"_s;

// Empty or blank text becomes "%%", which matches any non-null value, so an empty criterion
// filters nothing.
QString contains(const QString &typed)
{
    return u'%' + typed.trimmed() + u'%';
}

} // namespace

QString SalesLookup::typePattern(Types types) const
{
    const bool sales = m_kind == Kind::Sales;
    switch (types) {
    // All falls through to the kind's prefix pattern at the end.
    case Types::All:
        break;
    case Types::Issues:
        return sales ? u"销售出库"_s : u"采购入库"_s;
    case Types::Returns:
        return sales ? u"销售退货"_s : u"采购退货"_s;
    }
    // The prefix followed by "%" matches every transtype of the kind, issues and returns alike.
    return sales ? u"销售%"_s : u"采购%"_s;
}

RecordSet SalesLookup::documents(Database &db, const Criteria &criteria) const
{
    // One pattern serves the party's id, name and short code, so it is bound three times.
    const QString name = contains(criteria.name);
    // The values follow the placeholders: type, both days, the three name slots, then the number.
    // The days are compared as text with the first ten characters of transdate, and both ends
    // count.
    return db.query(m_kind == Kind::Sales ? SalesDocuments : PurchaseDocuments,
                    {typePattern(criteria.types), Formats::date(criteria.from),
                     Formats::date(criteria.to), name, name, name, contains(criteria.number)});
}

RecordSet SalesLookup::lines(Database &db, const QString &transcode) const
{
    return db.query(m_kind == Kind::Sales ? SalesLines : PurchaseLines, {transcode});
}

ReceiptData SalesLookup::receiptCopy(Database &db, const QString &transcode,
                                     const QDateTime &printTime) const
{
    const QString party =
        m_kind == Kind::Sales
            ? u"select clientname as partyname from clientinfo where clientid=:id"_s
            : u"select Supplier as partyname from Supplierinfo where Supplierid=:id"_s;
    // The head is read from transinfo alone, so a document whose party is gone still gets a copy,
    // although documents() would not list it.
    const auto head = db.query(u"select csid,operid,transmoney,factmoney,yhmoney from transinfo "
                               "where transcode=:tc"_s,
                               {transcode});
    if (head.isEmpty())
        throw AppError(u"单据【%1】不存在！"_s.arg(transcode));

    ReceiptData r;
    r.reprint = true;
    r.documentNumber = transcode;
    r.memberId = head.text(u"csid"_s);
    // When no party row matches, memberName keeps the value ReceiptData starts with.
    if (const auto name = db.query(party, {r.memberId}); !name.isEmpty())
        r.memberName = name.text(u"partyname"_s);
    r.operatorId = head.text(u"operid"_s);
    r.printTime = printTime;
    // The money is taken as stored, with no sign turned for either kind.
    r.billAmount = head.number(u"transmoney"_s);
    r.received = head.number(u"factmoney"_s);
    r.discount = head.number(u"yhmoney"_s);

    // The copy prints the lines as stored, a sale's quantities turned positive.
    auto rows = db.query(u"select T1.goodsid,goodsname,barcode,unit,spec,goodsprice,rebate,"
                         "reprice,-1*num as salecount,nmoney as totalmoney from goodsinfo T1,"
                         "transdetail T2 where T1.goodsid=T2.goodsid and transcode=:tc "
                         "order by T2.id asc"_s,
                         {transcode});
    for (const auto &row : rows) {
        ReceiptLine line;
        line.goodsId = row.text(u"goodsid"_s);
        line.goodsName = row.text(u"goodsname"_s);
        line.barcode = row.text(u"barcode"_s);
        line.unit = row.text(u"unit"_s);
        line.spec = row.text(u"spec"_s);
        line.listPrice = row.number(u"goodsprice"_s);
        line.rebate = row.number(u"rebate"_s);
        line.unitPrice = row.number(u"reprice"_s);
        line.quantity = row.number(u"salecount"_s);
        line.amount = row.number(u"totalmoney"_s);
        r.lines.append(line);
    }
    return r;
}

std::optional<QString> SalesLookup::remove(Database &db, const QString &transcode,
                                           const QString &reason, const QString &operatorId)
{
    // A blank or all-space reason is refused before the transaction opens, so nothing is touched.
    if (reason.trimmed().isEmpty())
        return noReasonMessage();

    // The log row goes with the deletion, so no document disappears without
    // its reason on record.
    DbTransaction work(db);
    // The document's four tables are cleared by transcode. The number is not checked first, so an
    // unknown one deletes no rows and still writes its log row.
    db.execute(u"delete from transinfo where transcode=:tc"_s, {transcode});
    db.execute(u"delete from transdetail where transcode=:tc"_s, {transcode});
    db.execute(u"delete from dueinfo where transcode=:tc"_s, {transcode});
    db.execute(u"delete from trans_money_list where transcode=:tc"_s, {transcode});
    // The log row is written inside the same transaction as the deletes, so it is committed
    // together with them.
    SysLog::write(db, operatorId, logType(), logContent(transcode, reason));
    work.commit();
    // No message means the document was deleted.
    return std::nullopt;
}

QString SalesLookup::logContent(const QString &transcode, const QString &reason)
{
    // The reason is inserted as typed, untrimmed.
    return u"单据编号【%1】,删除原因：%2"_s.arg(transcode, reason);
}

} // namespace smpos
