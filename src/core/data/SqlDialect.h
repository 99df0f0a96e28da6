#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace smpos {

enum class Engine
{
    SQLite,
    PostgreSQL
};

// A piece of a where clause with the values its parameters take, in order.
struct SqlCondition
{
    QString sql;
    QVariantList values;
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

    // The statements that make transdetail keep goods_stock exact: every
    // inserted, changed or deleted line moves its goods' running total, and
    // the row of a goods item goes when its last line goes, so that goods
    // that never moved (or no longer have lines) have no row. Lines without
    // a goods id count for nothing.
    QStringList stockTriggerStatements() const;
    // Their removal, for bulk loads that build goods_stock afterwards.
    QStringList dropStockTriggerStatements() const;
    // The names of the triggers on transdetail that the statements make.
    QStringList stockTriggerNames() const;

    // A column naming one physical row, for telling apart rows that hold the
    // same values.
    QString rowIdColumn() const;

    // Whether an error code means the engine gave up on the transaction
    // because of another session (a deadlock it broke, a serialization
    // failure), not because of the work: the same work may succeed when run
    // again. SQLite's writers queue up at the begin and never meet this.
    bool isConflict(const QString &errorCode) const;

    // Keeps other sessions from writing the table until the transaction
    // ends; empty where the transaction's begin already does (SQLite).
    QString lockTableStatement(const QString &table) const;

    // The goods columns a text search looks in.
    enum class GoodsColumns
    {
        All,         // number, name, short code and barcode
        NoShortCode, // number, name and barcode, as the back-office bills search
    };

    // Goods whose number, name, short code or barcode holds the text, without
    // regard to case; the columns of the goodsinfo row named alias (or of
    // goodsinfo itself when it is empty). PostgreSQL's citext LIKE reads every
    // row four times over, so there the four columns are searched as one
    // lower-cased text served by a trigram index (goodsSearchText()); a
    // search without the short code still finds its candidates through it.
    SqlCondition goodsContaining(const QString &text, const QString &alias = {},
                                 GoodsColumns columns = GoodsColumns::All) const;
    // That one text: the four columns lower-cased, apart by a character no
    // search holds, so that a match never runs from one column into the next.
    static QString goodsSearchText(const QString &alias = {});

    // The first rows of a select, in no particular order. Given a limit,
    // PostgreSQL reads the table hoping to meet the matches early, and a
    // pattern whose rows all sit at the end of the table costs a full read;
    // so the select is planned for all its rows (an index where one serves)
    // and read only as far as the limit.
    QString firstRows(const QString &select, int count) const;

private:
    Engine m_engine;
};

} // namespace smpos
