#include "data/DocumentNumber.h"

#include "data/Database.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
const QString Day = u"yyyyMMdd"_s;
} // namespace

DocumentNumber::Kind DocumentNumber::purchase()
{
    return {u"CG"_s, Day, 4};
}

DocumentNumber::Kind DocumentNumber::purchaseReturn()
{
    return {u"CT"_s, Day, 4};
}

DocumentNumber::Kind DocumentNumber::wholesale()
{
    return {u"XS"_s, Day, 4};
}

DocumentNumber::Kind DocumentNumber::wholesaleReturn()
{
    return {u"XT"_s, Day, 4};
}

DocumentNumber::Kind DocumentNumber::frontDeskSale()
{
    return {u"XS"_s, u"yyMMddHHmm"_s, 2};
}

DocumentNumber::Kind DocumentNumber::frontDeskReturn()
{
    return {u"XT"_s, u"yyMMddHHmm"_s, 2};
}

DocumentNumber::Kind DocumentNumber::otherStockChange()
{
    return {u"QT"_s, Day, 4, Rule::Highest};
}

DocumentNumber::Kind DocumentNumber::stocktaking()
{
    return {u"PD"_s, Day, 4};
}

DocumentNumber::Kind DocumentNumber::splitAssembly()
{
    return {u"CZ"_s, Day, 4, Rule::Highest};
}

DocumentNumber::Kind DocumentNumber::heldBill()
{
    return {u"GD"_s, u"yyyyMMddHHmmss"_s, 4, Rule::Count, Table::HeldBills};
}

QString DocumentNumber::next(Database &db, const Kind &kind, const QDateTime &when)
{
    const QString stem = kind.prefix + when.toString(kind.stampFormat);
    const QString pattern = stem + u'%';
    const QString table = kind.table == Table::HeldBills ? u"transsubinfo"_s : u"transinfo"_s;

    qint64 sequence = 1;
    if (kind.rule == Rule::Count) {
        const auto rs = db.query(
            u"select count(*) as n from %1 where transcode like :tc"_s.arg(table), {pattern});
        sequence = (rs ? rs->value(u"n"_s).toLongLong() : 0) + 1;
    } else {
        const auto rs = db.query(u"select transcode from %1 where transcode like :tc "
                                 "order by transcode desc limit 1"_s.arg(table),
                                 {pattern});
        if (rs)
            sequence = rs->text(u"transcode"_s).mid(stem.size()).toLongLong() + 1;
    }
    return stem + u"%1"_s.arg(sequence, kind.width, 10, QChar(u'0'));
}

} // namespace smpos
