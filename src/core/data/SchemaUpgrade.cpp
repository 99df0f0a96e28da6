#include "data/SchemaUpgrade.h"

#include "base/AppError.h"
#include "data/Database.h"
#include "data/DbTransaction.h"
#include "data/SchemaBuilder.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
void addColumn(Database &db, const QString &table, const QString &column)
{
    db.execute(SchemaBuilder::addColumnSql(db.dialect(), table,
                                           SchemaDefinition::table(table).column(column)));
}

void createTable(Database &db, const QString &table)
{
    db.execute(SchemaBuilder::createTableSql(db.dialect(), SchemaDefinition::table(table)));
}

void setVersion(Database &db, int version)
{
    db.execute(u"update dbverinfo set ver=:ver"_s, {version});
}

// The step that takes a file from version N (the index + 1) to N + 1.
const std::function<void(Database &)> Steps[] = {
    [](Database &db) {
        addColumn(db, u"goodsinfo"_s, u"spec"_s);
        setVersion(db, 2);
    },
    [](Database &db) {
        SchemaBuilder::insertRight(db, 117);
        SchemaBuilder::insertRight(db, 118);
        setVersion(db, 3);
    },
    [](Database &db) {
        createTable(db, u"changegoodslog"_s);
        createTable(db, u"changegoodsinfo"_s);
        setVersion(db, 4);
    },
    [](Database &db) {
        createTable(db, u"goodsactionlog"_s);
        setVersion(db, 5);
        SchemaBuilder::insertRight(db, 119);
        // The administrator receives the new right; others through the rights window.
        db.execute(
            u"update workerinfo set rights=coalesce(rights,'') || :rg where workerid=:opid"_s,
            {u"\r\n119"_s, u"000"_s});
    },
    [](Database &db) {
        addColumn(db, u"goodsinfo"_s, u"NoIntegral"_s);
        setVersion(db, 6);
    },
};
} // namespace

int SchemaUpgrade::version(Database &db)
{
    const auto rs = db.query(u"select ver from dbverinfo limit 1"_s);
    return rs ? rs->integer(u"ver"_s) : 0;
}

SchemaUpgrade::Result SchemaUpgrade::run(Database &db)
{
    Result result;
    result.fromVersion = version(db);
    result.toVersion = result.fromVersion;
    const int lastStep = static_cast<int>(std::size(Steps));
    while (result.toVersion >= 1 && result.toVersion <= lastStep) {
        try {
            DbTransaction step(db);
            Steps[result.toVersion - 1](db);
            step.commit();
        } catch (const AppError &e) {
            result.error = e.message();
            break;
        }
        const int reached = version(db);
        if (reached <= result.toVersion)
            break;
        result.toVersion = reached;
    }
    db.commit();
    return result;
}

} // namespace smpos
