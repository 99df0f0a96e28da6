#include "core/data/SchemaUpgrade.h"

#include "core/base/AppError.h"
#include "core/data/DataRoutines.h"
#include "core/data/Database.h"
#include "core/data/DayTotals.h"
#include "core/data/DbTransaction.h"
#include "core/data/SchemaBuilder.h"
#include "core/data/StockTotals.h"
#include "core/data/SysLog.h"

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

void createIndex(Database &db, const QString &name)
{
    for (const IndexDef &index : SchemaDefinition::indexes()) {
        if (index.name == name) {
            if (index.madeOn(db.engine()))
                SchemaBuilder::createIndex(db, index);
            return;
        }
    }
    throw AppError(u"没有索引 %1"_s.arg(name));
}

// A file whose number index was lost (a repair by hand, a copy through another
// tool) can hold one number on several documents, and the unique index would
// refuse it. No document is lost: the earliest keeps the number, each later
// one gets it with "-2", "-3", ... and a log row naming both. Lines, payments
// and dues name only the number and cannot be told apart, so they stay with it.
void renumberDuplicateDocuments(Database &db)
{
    const QString rowId = db.dialect().rowIdColumn();
    QStringList codes;
    for (const auto &row :
         db.query(u"select transcode as tc from transinfo where transcode is not null "
                  "group by transcode having count(*)>1"_s))
        codes << row.text(u"tc"_s);
    for (const QString &code : codes) {
        const auto rows = db.query(u"select %1 as rid from transinfo where transcode=:tc "
                                   "order by transdate,%1"_s.arg(rowId),
                                   {code});
        int suffix = 2;
        // The first of them keeps its number.
        for (int i = 1; i < rows.count(); ++i) {
            QString renamed;
            do {
                renamed = u"%1-%2"_s.arg(code).arg(suffix++);
            } while (DataRoutines::documentExists(db, renamed));
            db.execute(u"update transinfo set transcode=:nc where %1=:rid"_s.arg(rowId),
                       {renamed, rows.row(i).value(u"rid"_s)});
            SysLog::write(db, QString(), u"数据库升级"_s,
                          u"单号 %1 重复，其中一张单据改为 %2"_s.arg(code, renamed));
        }
    }
}

// Older versions wrote other stock changes and split or assembly documents
// with a null paid amount and discount, which makes their open amount
// (transmoney-factmoney-yhmoney) null and leaves them out of sums over the
// columns. They take the columns' default of 0, as such documents are
// written now. The day totals already counted a null as 0.
void mendUnwrittenMoney(Database &db)
{
    db.execute(u"update transinfo set factmoney=coalesce(factmoney,0),"
               "yhmoney=coalesce(yhmoney,0) where factmoney is null or yhmoney is null"_s);
}

// The step that takes a file from version N (the index + 1) to N + 1.
const std::function<void(Database &)> Steps[] = {
    [](Database &db) {
        addColumn(db, u"goodsinfo"_s, u"spec"_s);
        setVersion(db, 2);
    },
    [](Database &db) {
        SchemaBuilder::insertRight(db, Right::PurchaseLookup);
        SchemaBuilder::insertRight(db, Right::DeleteDocument);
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
        SchemaBuilder::insertRight(db, Right::Promotions);
        // The administrator receives the new right; others through the rights window.
        db.execute(
            u"update workerinfo set rights=coalesce(rights,'') || :rg where workerid=:opid"_s,
            {u"\r\n119"_s, u"000"_s});
    },
    [](Database &db) {
        addColumn(db, u"goodsinfo"_s, u"NoIntegral"_s);
        setVersion(db, 6);
    },
    [](Database &db) {
        createTable(db, u"goods_stock"_s);
        StockTotals::rebuild(db);
        StockTotals::installTriggers(db);
        renumberDuplicateDocuments(db);
        // Made again, so that an index that lost its uniqueness gets it back.
        db.execute(u"drop index if exists ix_transinfo_transcode"_s);
        createIndex(db, u"ix_transinfo_transcode"_s);
        createIndex(db, u"ix_transinfo_transcode_prefix"_s);
        createIndex(db, u"ix_goodsactionlog_goodsid"_s);
        SchemaBuilder::createExtensions(db);
        createIndex(db, u"ix_goodsinfo_search"_s);
        setVersion(db, 7);
    },
    [](Database &db) {
        createTable(db, u"trans_day_total"_s);
        createIndex(db, u"ix_trans_day_total_day_type"_s);
        DayTotals::rebuild(db);
        DayTotals::installTriggers(db);
        SchemaBuilder::widenStatistics(db);
        setVersion(db, 8);
    },
    [](Database &db) {
        mendUnwrittenMoney(db);
        setVersion(db, 9);
    },
};
} // namespace

int SchemaUpgrade::version(Database &db)
{
    const auto rs = db.query(u"select ver from dbverinfo limit 1"_s);
    return rs.isEmpty() ? 0 : rs.integer(u"ver"_s);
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
    return result;
}

} // namespace smpos
