#include "data/SqlDialect.h"

using namespace Qt::StringLiterals;

namespace smpos {

QString SqlDialect::qtDriver() const
{
    return m_engine == Engine::SQLite ? u"QSQLITE"_s : u"QPSQL"_s;
}

QString SqlDialect::engineName() const
{
    return m_engine == Engine::SQLite ? u"SQLite"_s : u"PostgreSQL"_s;
}

QString SqlDialect::columnDefinition(ColumnKind kind, bool primaryKey) const
{
    const bool lite = m_engine == Engine::SQLite;
    QString type;
    QString defaultValue;
    switch (kind) {
    case ColumnKind::Text:
        type = lite ? u"TEXT COLLATE NOCASE"_s : u"citext"_s;
        break;
    case ColumnKind::Integer:
        type = lite ? u"INTEGER"_s : u"integer"_s;
        defaultValue = u"0"_s;
        break;
    case ColumnKind::Money:
        type = lite ? u"REAL"_s : u"numeric(19,4)"_s;
        defaultValue = u"0"_s;
        break;
    case ColumnKind::Number:
        type = lite ? u"REAL"_s : u"double precision"_s;
        defaultValue = u"0"_s;
        break;
    case ColumnKind::Boolean:
        type = lite ? u"BOOLEAN"_s : u"boolean"_s;
        defaultValue = lite ? u"0"_s : u"false"_s;
        break;
    case ColumnKind::DateTime:
        type = lite ? u"TEXT"_s : u"text COLLATE \"C\""_s;
        break;
    case ColumnKind::Id:
        return lite ? u"INTEGER PRIMARY KEY AUTOINCREMENT"_s : u"serial PRIMARY KEY"_s;
    }
    if (primaryKey)
        type += u" PRIMARY KEY"_s;
    if (!defaultValue.isEmpty())
        type += u" DEFAULT "_s + defaultValue;
    return type;
}

QString SqlDialect::beginStatement() const
{
    return m_engine == Engine::SQLite ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s;
}

QVariant SqlDialect::bindable(const QVariant &value) const
{
    if (value.typeId() != QMetaType::Bool)
        return value;
    // The PostgreSQL driver sends a bool as 1/0, which a boolean column refuses.
    if (m_engine == Engine::PostgreSQL)
        return value.toBool() ? u"true"_s : u"false"_s;
    return value.toBool() ? 1 : 0;
}

} // namespace smpos
