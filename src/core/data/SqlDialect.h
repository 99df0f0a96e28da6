#pragma once

#include <QString>
#include <QVariant>

namespace smpos {

enum class Engine
{
    SQLite,
    PostgreSQL
};

// Kinds of columns the schema uses; each engine spells them its own way.
enum class ColumnKind
{
    Text, // text compared without regard to case
    Integer,
    Money,  // fixed-point amounts, read back as double
    Number, // floating-point quantities and rates
    Boolean,
    DateTime, // "YYYY-MM-DD HH:MM:SS" text, compared byte by byte
    Id,       // integer key the database assigns
};

// Where the two engines must differ, this says how, in one place. Statements
// themselves are written once in the subset both engines share.
class SqlDialect
{
public:
    explicit SqlDialect(Engine engine) : m_engine(engine) {}

    Engine engine() const { return m_engine; }
    QString qtDriver() const;
    QString engineName() const;

    // Type, key and default clause of a column definition.
    QString columnDefinition(ColumnKind kind, bool primaryKey) const;

    // Begins a transaction that takes the write lock at once, so that two
    // processes writing one SQLite file queue up instead of failing.
    QString beginStatement() const;

    // A value as the engine's driver binds it best.
    QVariant bindable(const QVariant &value) const;

private:
    Engine m_engine;
};

} // namespace smpos
