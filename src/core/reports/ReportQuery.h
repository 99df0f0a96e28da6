#pragma once

#include "core/data/RecordSet.h"
#include "core/data/SqlDialect.h"

#include <QDate>
#include <QString>
#include <QVariantHash>
#include <QVariantList>

namespace smpos {

class Database;

// One run of a report: its statement with named parameters and a value for
// each name. The values are bound in the order the names first appear in the
// statement, so a report names its values instead of counting them, and a
// name used twice takes the same value at both places.
class ReportQuery
{
public:
    ReportQuery() = default;
    ReportQuery(QString sql, QVariantHash values)
        : m_sql(std::move(sql)), m_values(std::move(values))
    {
    }

    const QString &sql() const { return m_sql; }
    const QVariantHash &values() const { return m_values; }
    void set(const QString &name, const QVariant &value) { m_values.insert(name, value); }

    // The values in binding order; a name without a value raises AppError.
    QVariantList boundValues() const;
    // The statement as the engine runs it: caseKey() written out.
    QString sqlFor(Engine engine) const;
    // The rows; empty when none came back.
    RecordSet run(Database &db) const;

    // "%" + trimmed text + "%": what a search box binds; an empty box
    // matches everything.
    static QString contains(const QString &typed);
    // An id chosen in a filter, or "%" (every id) when none is chosen.
    static QString idOrAll(const QString &id);
    // The bounds of whole days as dates are stored, so that a range of days
    // compares the stored text directly and the date index serves it.
    static QString dayStart(const QDate &day);
    static QString dayEnd(const QDate &day);

    // The condition of a search box over the columns (given as "T1.a,T1.b"):
    // one of them holds the text bound to :name. An empty box binds "%%",
    // which every row matches, and the condition says so first: PostgreSQL
    // plans with the values bound and drops the whole condition, where it
    // would otherwise guess that a LIKE on case-insensitive text keeps
    // almost no row and pick plans for a handful.
    static QString searching(const QString &columns, const QString &name = QStringLiteral("q"));
    // "column like :name" for a filter bound with idOrAll(), in the same
    // form: "%" keeps every row that has an id, as the LIKE does.
    static QString choosing(const QString &column, const QString &name);
    // An id column as a key to group, join and order by, matched without
    // regard to case as the column itself compares. SQLite keeps the column,
    // its NOCASE collation and its index. On PostgreSQL, citext lower-cases
    // both sides of every comparison, so sorting and merging the lines of a
    // month by goods takes seconds; there the key is lower-cased once per row
    // and compared as plain text, which groups and orders exactly as citext.
    static QString caseKey(const QString &column);

private:
    QString m_sql;
    QVariantHash m_values;
};

} // namespace smpos
