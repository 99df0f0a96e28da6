#include "core/documents/Debts.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/DbTransaction.h"
#include "core/documents/DocumentWriter.h"
#include "core/text/Formats.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// Settlements are written to the fen. What is open is read to the four
// places a money column keeps, because documents of older versions may hold
// finer amounts (a weighed line, a sum written as it fell); anything smaller
// is what floating-point subtraction leaves behind on SQLite, not money.
constexpr double Dust = 0.00005;
const QString IsOpen = u"abs(transmoney-factmoney-yhmoney)>0.00005"_s;

bool isZero(double amount)
{
    return std::abs(amount) < Dust;
}

double kept(double amount)
{
    return Formats::price(amount);
}

// The fields every list of open documents shows, in the side's sign, from
// transinfo T1 and the party table T2.
QString openFields(Debts::Side side)
{
    return side == Debts::Side::Receivable
               ? u"select clientname,jianma,transcode,substr(transdate,1,10) as transdate,"
                 "transtype,csid,transmoney,(transmoney-factmoney-yhmoney) as qmoney,T1.remark "
                 "from transinfo T1,clientinfo T2 where transtype like :tt "
                 "and T1.csid=T2.clientid and "_s +
                     IsOpen
               : u"select Supplier as clientname,jianma,transcode,substr(transdate,1,10) as "
                 "transdate,transtype,csid,-1*transmoney as transmoney,"
                 "-1*(transmoney-factmoney-yhmoney) as qmoney,T1.remark "
                 "from transinfo T1,Supplierinfo T2 where transtype like :tt "
                 "and T1.csid=T2.Supplierid and "_s +
                     IsOpen;
}

QString nameColumn(Debts::Side side)
{
    return side == Debts::Side::Receivable ? u"clientname"_s : u"Supplier"_s;
}

QString typePattern(Debts::Side side)
{
    return side == Debts::Side::Receivable ? u"%销售%"_s : u"%采购%"_s;
}

QString contains(const QString &text)
{
    return u'%' + text + u'%';
}

} // namespace

QString Debts::dueType(Side side)
{
    return side == Side::Receivable ? u"应收款"_s : u"应付款"_s;
}

RecordSet Debts::openDocuments(Database &db, Side side, const QString &search)
{
    const QString pattern = contains(search);
    return db.query(openFields(side) + u" and (csid like :csid or "_s + nameColumn(side) +
                        u" like :cn or T1.transcode like :tc or jianma like :jm) "
                        "order by substr(transdate,1,10) desc,transcode desc"_s,
                    {typePattern(side), pattern, pattern, pattern, pattern});
}

std::optional<Debts::Party> Debts::findParty(Database &db, Side side, const QString &text)
{
    // The whole id or the whole name: a beginning finds nothing.
    const QString party = side == Side::Receivable
                              ? u"clientinfo T2 where T1.csid=T2.clientid"_s
                              : u"Supplierinfo T2 where T1.csid=T2.Supplierid"_s;
    const QString name = nameColumn(side);
    const auto rows =
        db.query(u"select csid,"_s + name + u" as clientname,"_s + QString::number(sign(side)) +
                     u"*sum(transmoney-factmoney-yhmoney) as qm from transinfo T1,"_s + party +
                     u" and transtype like :tt and "_s + IsOpen + u" and (csid=:csid or "_s + name +
                     u"=:cn) group by csid,"_s + name + u" order by csid"_s,
                 {typePattern(side), text, text});
    if (rows.isEmpty())
        return std::nullopt;
    return Party{rows.text(u"csid"_s), rows.text(u"clientname"_s), kept(rows.number(u"qm"_s))};
}

RecordSet Debts::partyDocuments(Database &db, Side side, const QString &partyId)
{
    // Documents of one day keep the order of their numbers.
    return db.query(openFields(side) +
                        u" and csid=:csid order by substr(transdate,1,10) asc,transcode asc"_s,
                    {typePattern(side), partyId});
}

std::optional<Debts::Document> Debts::document(Database &db, Side side, const QString &transcode)
{
    const auto row = db.query(u"select transcode,transdate,transmoney,factmoney,yhmoney "
                              "from transinfo where transcode=:tc"_s,
                              {transcode});
    if (row.isEmpty())
        return std::nullopt;
    const double amount = row.number(u"transmoney"_s);
    const double open = amount - row.number(u"factmoney"_s) - row.number(u"yhmoney"_s);
    return Document{row.text(u"transcode"_s), row.text(u"transdate"_s).left(10),
                    sign(side) * amount, kept(sign(side) * open)};
}

double Debts::settleDocument(Database &db, Side side, const QString &transcode,
                             const QString &partyId, double amount, const QDateTime &when,
                             const QString &operatorId)
{
    DbTransaction work(db);
    // Touching the row first makes another till's settlement of the same
    // document wait for this one, so the open amount read next is the one
    // that holds when this commits and a document is never settled twice.
    if (db.execute(u"update transinfo set factmoney=factmoney where transcode=:tc"_s,
                   {transcode}) == 0)
        throw AppError(u"单据【%1】不存在！"_s.arg(transcode));
    const auto current = document(db, side, transcode);
    const double open = current ? current->open : 0;
    if (isZero(open))
        throw AppError(u"单据【%1】已没有欠款！"_s.arg(transcode));

    // What is owed to the fen; paying that much closes the document.
    const double owed = Formats::amount(open);
    const double typed = Formats::amount(std::abs(amount));
    const bool closes = typed >= std::abs(owed);
    const double settled = closes ? owed : std::copysign(typed, open);
    writeSettlement(db, side, transcode, partyId, settled, closes, Formats::dateTime(when),
                    operatorId);
    work.commit();
    return settled;
}

QList<Debts::Settled> Debts::settleOldestFirst(Database &db, Side side, const QString &partyId,
                                               double amount, const QDateTime &when,
                                               const QString &operatorId)
{
    // Spread from the oldest, a negative amount would pile onto the oldest
    // debt instead of paying anything.
    if (!(Formats::amount(amount) > 0))
        throw AppError(u"请填写金额！"_s);
    DbTransaction work(db);
    // The party's documents are held until the spread is written, as in the
    // settlement of one document.
    db.execute(
        u"update transinfo set factmoney=factmoney where csid=:csid and transtype like :tt"_s,
        {partyId, typePattern(side)});
    const QString stamp = Formats::dateTime(when);
    QList<Settled> settled;
    double remaining = Formats::amount(amount);
    for (const auto &row : partyDocuments(db, side, partyId)) {
        if (isZero(remaining))
            break;
        // A document open in the other direction is always settled whole.
        const double owed = Formats::amount(kept(row.number(u"qmoney"_s)));
        const bool closes = remaining >= owed;
        const double part = closes ? owed : remaining;
        remaining = Formats::amount(remaining - part);
        const QString code = row.text(u"transcode"_s);
        writeSettlement(db, side, code, partyId, part, closes, stamp, operatorId);
        settled.append({code, part});
    }
    work.commit();
    return settled;
}

void Debts::writeSettlement(Database &db, Side side, const QString &transcode,
                            const QString &partyId, double amount, bool closes, const QString &when,
                            const QString &operatorId)
{
    const double stored = Formats::amount(sign(side) * amount);
    db.execute(u"insert into dueinfo(duetype,transcode,csid,duedate,arrear,repay,operid) "
               "values(:dt,:tc,:csid,:dd,:arr,:rp,:opid)"_s,
               {dueType(side), transcode, partyId, when, stored, 0.0, operatorId});
    DocumentWriter(db, transcode).payment({u"PM001"_s, stored});
    // The new paid amount is worked out here rather than added up in SQL, so
    // that it is stored as a decimal and not as a sum of binary fractions.
    // Closing the document, it is whatever leaves exactly nothing open: an
    // older document's open amount finer than a fen goes too.
    const auto doc = db.query(
        u"select transmoney,factmoney,yhmoney from transinfo where transcode=:tc"_s, {transcode});
    if (doc.isEmpty())
        throw AppError(u"单据【%1】不存在！"_s.arg(transcode));
    const double paid = closes ? doc.number(u"transmoney"_s) - doc.number(u"yhmoney"_s)
                               : doc.number(u"factmoney"_s) + stored;
    db.execute(u"update transinfo set factmoney=:fm where transcode=:tc"_s,
               {kept(paid), transcode});
}

RecordSet Debts::settlementsOf(Database &db, const QString &transcode)
{
    return db.query(u"select substr(duedate,1,10) as duedate,arrear as cjmoney,workername "
                    "from dueinfo T1,workerinfo T2 where T1.operid=T2.workerid and transcode=:tc "
                    "order by T1.duedate"_s,
                    {transcode});
}

RecordSet Debts::settlementLog(Database &db, Side side, const QDate &from, const QDate &to,
                               const QString &search)
{
    // The duetype keeps a supplier's settlements out of the clients' log when
    // the two share an id.
    const QString sql =
        side == Side::Receivable
            ? u"select transcode,csid,duedate,arrear,clientname as csname,workername as opername "
              "from dueinfo T1,clientinfo T2,workerinfo T3 where T1.operid=T3.workerid "
              "and T1.csid=T2.clientid and duetype=:dt "
              "and (substr(duedate,1,10)>=:d1 and substr(duedate,1,10)<=:d2) "
              "and (transcode like :tc or csid like :cid or clientname like :mn) "
              "order by duedate,transcode"_s
            : u"select transcode,csid,duedate,-1*arrear as arrear,Supplier as csname,"
              "workername as opername from dueinfo T1,Supplierinfo T2,workerinfo T3 "
              "where T1.operid=T3.workerid and T1.csid=T2.Supplierid and duetype=:dt "
              "and (substr(duedate,1,10)>=:d1 and substr(duedate,1,10)<=:d2) "
              "and (transcode like :tc or csid like :cid or Supplier like :mn) "
              "order by duedate,transcode"_s;
    const QString pattern = contains(search.trimmed());
    return db.query(
        sql, {dueType(side), Formats::date(from), Formats::date(to), pattern, pattern, pattern});
}

} // namespace smpos
