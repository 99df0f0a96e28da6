/*
 * Checks whether a database holds a whole shop. `damage` runs SQLite's integrity check, and
 * `missingRows` runs one select per built-in row. `problems` adds the tables and columns
 * `SchemaBuilder` finds missing for a version. `check` chains these in order, stopping early at
 * damage, a missing dbverinfo or a missing version. `postgresAssertion` turns the same table,
 * column and row checks into one PL/pgSQL block that raises at the first failure.
 */
#include "core/data/ShopIntegrity.h"

#include "core/data/Database.h"
#include "core/data/SchemaBuilder.h"
#include "core/data/SchemaDefinition.h"
#include "core/data/SchemaUpgrade.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// A select that finds one built-in row, and the line reported when it returns nothing.
struct BuiltInRow
{
    QString sql;
    QString missing;
};

// The rows a new shop is made with and no window may delete.
const QList<BuiltInRow> &builtInRows()
{
    static const QList<BuiltInRow> rows{
        {u"select workerid from workerinfo where workerid='000'"_s, u"缺少系统管理员 000"_s},
        {u"select pmid from paymodeinfo where pmid='PM001'"_s, u"缺少内置付款方式 PM001（现金）"_s},
        {u"select clientid from clientinfo where clientid='000'"_s, u"缺少零散客户 000"_s},
        {u"select sec1 from baseinfo"_s, u"缺少商店资料（baseinfo）"_s},
    };
    return rows;
}

// Makes a SQL string literal by doubling each single quote, so it's becomes 'it''s'.
QString literal(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', u"''"_s);
    return u"'"_s + quoted + u"'"_s;
}
} // namespace

QStringList ShopIntegrity::damage(Database &db)
{
    QStringList lines;
    if (db.engine() != Engine::SQLite)
        return lines;
    // A sound file yields the single row "ok"; every other row is one problem, and only those are
    // kept.
    for (const auto &row : db.query(u"PRAGMA integrity_check"_s)) {
        const QString line = row.at(0).toString();
        if (line != u"ok"_s)
            lines << line;
    }
    return lines;
}

QStringList ShopIntegrity::missingRows(Database &db)
{
    QStringList missing;
    const QStringList tables = db.tables();
    for (const BuiltInRow &row : builtInRows()) {
        // A table that is missing altogether is reported once, as such.
        const QString table = row.sql.section(u" from "_s, 1).section(u' ', 0, 0);
        // The table is the first word after " from ": "select sec1 from baseinfo" gives baseinfo.
        // Rows of tables absent from tables() are skipped here.
        if (tables.contains(table) && !db.exists(row.sql))
            missing << row.missing;
    }
    return missing;
}

QStringList ShopIntegrity::problems(Database &db, int version)
{
    return SchemaBuilder::missingParts(db, version) + missingRows(db);
}

QStringList ShopIntegrity::check(Database &db)
{
    QStringList lines = damage(db);
    // Any damage is returned alone; no table or version is read after it.
    if (!lines.isEmpty())
        return lines;
    if (!db.tables().contains(u"dbverinfo"_s))
        return {u"没有本系统的数据表"_s};
    const int version = SchemaUpgrade::version(db);
    // A dbverinfo without a usable version (below 1) is reported as having no version record.
    if (version < 1)
        return {u"没有版本记录"_s};
    return problems(db, version);
}

QString ShopIntegrity::postgresAssertion(int version)
{
    QStringList tables;
    QStringList columns;
    for (const TableDef &table : SchemaDefinition::tables()) {
        // Parts added after the given version are left out, so an older database is checked only
        // against what it should hold.
        if (table.sinceVersion > version)
            continue;
        const QString name = literal(table.name.toLower());
        tables << u"(%1)"_s.arg(name);
        for (const ColumnDef &c : table.columns) {
            if (c.sinceVersion <= version)
                columns << u"(%1,%2)"_s.arg(name, literal(c.name.toLower()));
        }
    }
    // The table check raises before the column check runs, so a missing table is named once rather
    // than through each of its columns. Each message carries the 'smpos-check:' prefix.
    QString sql = u"do $$ declare problem text; begin\n"
                  "select '缺少数据表 ' || e.t into problem from (values %1) e(t) where not exists "
                  "(select 1 from information_schema.tables i where i.table_schema='public' and "
                  "i.table_name=e.t) limit 1;\n"
                  "if problem is not null then raise exception 'smpos-check: %', problem; end if;\n"
                  "select '数据表 ' || e.t || ' 缺少字段 ' || e.c into problem from (values %2) "
                  "e(t,c) where not exists (select 1 from information_schema.columns i where "
                  "i.table_schema='public' and i.table_name=e.t and i.column_name=e.c) limit 1;\n"
                  "if problem is not null then raise exception 'smpos-check: %', problem; end if;\n"_s
                      .arg(tables.join(u','), columns.join(u','));
    for (const BuiltInRow &row : builtInRows()) {
        // A restore script empties the search path: every name is qualified.
        QString query = row.sql;
        // "select pmid from paymodeinfo" becomes "select pmid from public.paymodeinfo".
        query.replace(u" from "_s, u" from public."_s);
        sql += u"if not exists(%1) then raise exception 'smpos-check: %', %2; end if;\n"_s.arg(
            query, literal(row.missing));
    }
    sql += u"end $$;\n"_s;
    return sql;
}

QString ShopIntegrity::sqliteHeaderProblem(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return u"无法读取：%1"_s.arg(f.errorString());
    // Reads at most the 100-byte header. A shorter file fails the size test below as a damaged
    // header.
    const QByteArray header = f.read(100);
    if (header.size() == 0)
        return u"文件为空"_s;
    if (!header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return u"不是 SQLite 数据库文件"_s;
    // Bytes 18 and 19: the file format versions to write and to read, 1
    // (rollback journal) or 2 (write-ahead log). Anything else makes SQLite
    // open the file read-only or not at all.
    if (header.size() < 100 || (header.at(18) != 1 && header.at(18) != 2)
        || (header.at(19) != 1 && header.at(19) != 2))
        return u"文件头已损坏"_s;
    return {};
}

} // namespace smpos
