/*
 * Books income and expense that belongs to no goods document as single costinfo rows, and reads
 * them back. items() builds each type's text with its inout label, isExpense() reads that label
 * back from the chosen text, and book() uses the answer to put the rounded amount in either
 * inmoney or outmoney and to fill inout. ledger() lists the booked rows of a day range with their
 * type and operator names.
 */
#include "core/documents/OtherCharges.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

QList<OtherCharges::Item> OtherCharges::items(Database &db)
{
    QList<Item> found;
    for (const auto &row : db.query(u"select categoryid,category,inout from inout_category "
                                    "order by categoryid"_s)) {
        // The text is the category, two spaces and the inout value in brackets; isExpense later
        // searches this same text for 支出.
        found.append({row.text(u"categoryid"_s),
                      row.text(u"category"_s) + u"  ["_s + row.text(u"inout"_s) + u']'});
    }
    return found;
}

bool OtherCharges::isExpense(const QString &itemText)
{
    return itemText.contains(u"支出"_s);
}

std::optional<QString> OtherCharges::book(Database &db, const Entry &entry)
{
    // Entries are booked to the fen; less than half a fen is no amount.
    const double amount = Formats::amount(entry.amount);
    // The check runs after rounding, so 0.004 counts as 0 and the refusal comes back before the
    // type id is even parsed.
    if (amount == 0)
        return noAmountMessage();
    // The type ids are whole numbers; the entry stores the number itself.
    bool whole = false;
    // The id is trimmed first, so " 12 " parses as 12 while "12a" or "" fails; it is written back
    // through QString::number, so "012" is stored as "12".
    const qlonglong typeId = entry.typeId.trimmed().toLongLong(&whole);
    if (!whole)
        throw AppError(u"“%1”不是有效的整数！"_s.arg(entry.typeId));

    const bool expense = isExpense(entry.itemText);
    // Exactly one of inmoney and outmoney carries the amount and the other gets 0.0; the amount
    // keeps the sign it was entered with.
    db.execute(u"insert into costinfo(cid,eventdate,inmoney,outmoney,operid,remark,inout) "
               "values(:cid,:ed,:im,:otm,:opid,:rm,:inout)"_s,
               {QString::number(typeId), Formats::dateTime(entry.when), expense ? 0.0 : amount,
                expense ? amount : 0.0, entry.operatorId, Formats::storedText(entry.remark),
                expense ? u"支出"_s : u"收入"_s});
    return std::nullopt;
}

RecordSet OtherCharges::ledger(Database &db, const QDate &from, const QDate &to)
{
    // Inner joins leave out entries whose type or operator has no row. The day range is compared
    // as text on the first ten characters of eventdate, and both ends are included.
    return db.query(u"select T1.id,substr(T1.eventdate,1,10) as eventdate,inmoney,outmoney,"
                    "T1.operid,T1.remark,category,workername from costinfo T1,workerinfo T2,"
                    "inout_category T3 where T1.cid=T3.categoryid and T1.operid=T2.workerid "
                    "and (substr(T1.eventdate,1,10)>=:d1 and substr(T1.eventdate,1,10)<=:d2) "
                    "order by T1.eventdate,T1.id"_s,
                    {Formats::date(from), Formats::date(to)});
}

} // namespace smpos
