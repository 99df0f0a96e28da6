#include "core/data/DocumentNumber.h"

#include "core/data/Database.h"

#include <QSet>

#include <algorithm>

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
    const QString table = kind.table == Table::HeldBills ? u"transsubinfo"_s : u"transinfo"_s;

    QSet<QString> taken;
    qint64 highest = 0;
    // The numbers that start with the stem. SQLite's LIKE is served by the
    // NOCASE column's index; on PostgreSQL a citext LIKE would read every
    // document, so it searches the lower-cased number through its own
    // text_pattern_ops index (ix_transinfo_transcode_prefix).
    const bool postgres = db.engine() == Engine::PostgreSQL;
    const auto rs = db.query(
        u"select transcode from %1 where %2 like :tc"_s.arg(
            table, postgres ? u"lower(transcode::text)"_s : u"transcode"_s),
        {(postgres ? stem.toLower() : stem) + u'%'});
    for (const auto &row : rs) {
        const QString code = row.text(u"transcode"_s).toUpper();
        taken.insert(code);
        highest = std::max(highest, code.mid(stem.size()).toLongLong());
    }

    qint64 sequence = (kind.rule == Rule::Count ? taken.size() : highest) + 1;
    const auto number = [&](qint64 n) {
        return stem + u"%1"_s.arg(n, kind.width, 10, QChar(u'0'));
    };
    // A deleted document lowers the count below numbers still in use; the next
    // free one is proposed instead of one that would be refused as a duplicate.
    while (taken.contains(number(sequence).toUpper()))
        ++sequence;
    return number(sequence);
}

void DocumentNumber::serialise(Database &db, const Kind &kind)
{
    if (db.engine() == Engine::PostgreSQL)
        db.query(u"select pg_advisory_xact_lock(hashtext(:key)) as locked"_s,
                 {u"document number "_s + kind.prefix});
}

} // namespace smpos
