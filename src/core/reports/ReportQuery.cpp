/*
 * Holds one report's statement and its named values, and turns them into what Database::query()
 * takes: boundValues() lists the values in the order toPositional() gives the names, and sqlFor()
 * writes out every caseKey() marker for the engine. The static helpers build the condition text
 * and the matching values that the report statements are assembled from.
 */
#include "core/reports/ReportQuery.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/SqlParameters.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// What caseKey() writes and sqlFor() resolves. A constant: statements that use
// it are built while the program's static data is initialised.
constexpr QLatin1StringView CaseKeyCall("casekey(");

} // namespace

QVariantList ReportQuery::boundValues() const
{
    // A name the statement uses more than once is looked up again each time it appears, so each
    // place binds the same value.
    QVariantList values;
    for (const QString &name : toPositional(m_sql).names) {
        const auto value = m_values.constFind(name);
        if (value == m_values.constEnd())
            throw AppError(u"报表参数 %1 没有值"_s.arg(name));
        values << *value;
    }
    return values;
}

QString ReportQuery::sqlFor(Engine engine) const
{
    QString sql = m_sql;
    // Every "casekey(" marker is replaced. Example: "casekey(T1.goodsid)" runs as
    // "lower(T1.goodsid)" on PostgreSQL and as "(T1.goodsid)" elsewhere.
    return sql.replace(CaseKeyCall, engine == Engine::PostgreSQL ? u"lower("_s : u"("_s);
}

RecordSet ReportQuery::run(Database &db) const
{
    return db.query(sqlFor(db.engine()), boundValues());
}

QString ReportQuery::contains(const QString &typed)
{
    return u'%' + typed.trimmed() + u'%';
}

QString ReportQuery::idOrAll(const QString &id)
{
    return id.trimmed().isEmpty() ? u"%"_s : id;
}

QString ReportQuery::searching(const QString &columns, const QString &name)
{
    QStringList likes;
    for (const QString &column : columns.split(u','))
        likes << u"%1 like :%2"_s.arg(column, name);
    // QString::arg() fills only %1 and %2, so the "%%" stays literal and matches what contains()
    // binds for an empty box.
    return u"(:%1='%%' or %2)"_s.arg(name, likes.join(u" or "_s));
}

QString ReportQuery::choosing(const QString &column, const QString &name)
{
    // AND binds tighter than OR: "%" keeps every non-null id, and any other value falls through to
    // the LIKE.
    return u"(:%1='%' and %2 is not null or %2 like :%1)"_s.arg(name, column);
}

QString ReportQuery::caseKey(const QString &column)
{
    return QString(CaseKeyCall) + column + u')';
}

QString ReportQuery::dayStart(const QDate &day)
{
    return Formats::date(day) + u" 00:00:00"_s;
}

QString ReportQuery::dayEnd(const QDate &day)
{
    return Formats::date(day) + u" 23:59:59"_s;
}

} // namespace smpos
