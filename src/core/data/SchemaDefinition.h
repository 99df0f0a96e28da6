#pragma once

#include "core/data/SqlDialect.h"

#include <QList>
#include <QString>

namespace smpos {

struct ColumnDef
{
    QString name;
    ColumnKind kind;
    bool primaryKey = false;
    // The schema version that brought the column (1 = present from the start).
    int sinceVersion = 1;
    // The most characters a text column holds, 0 where the schema sets no
    // width. The engines do not hold texts to it (SQLite's TEXT and citext
    // have no width); the paths that take texts from outside the program,
    // such as the workbook import, refuse longer ones.
    int width = 0;
};

struct TableDef
{
    QString name;
    QList<ColumnDef> columns;
    int sinceVersion = 1;

    const ColumnDef &column(const QString &name) const;
};

struct IndexDef
{
    QString name;
    QString table;
    QString columns;
    bool unique = false;
    int sinceVersion = 1;
    // Made on PostgreSQL only, such as an index over an expression that
    // SQLite serves with the column's own index.
    bool postgresOnly = false;

    bool madeOn(Engine engine) const { return !postgresOnly || engine == Engine::PostgreSQL; }
    // The index method ("gin"), empty for the engine's default b-tree.
    QString method = {};
    // How many values PostgreSQL's statistics keep of an index expression,
    // 0 for its default: with more, the planner tells rare search patterns
    // from common ones and takes the index for the rare.
    int statistics = 0;
};

// The tables of the shop database at the current version, with the version
// each table and column arrived in, so that older files can be described too.
class SchemaDefinition
{
public:
    static constexpr int CurrentVersion = 9;
    // The version that brought goods_stock and its triggers on transdetail.
    static constexpr int StockTotalsVersion = 7;
    // The version that brought trans_day_total and its triggers.
    static constexpr int DayTotalsVersion = 8;

    static const QList<TableDef> &tables();
    static const TableDef &table(const QString &name);
    static const QList<IndexDef> &indexes();
};

} // namespace smpos
