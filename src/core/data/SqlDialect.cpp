#include "core/data/SqlDialect.h"

#include <QHash>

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

namespace {
// One function for the three events on PostgreSQL. Written on one line, as
// the frozen schema files keep a statement per line.
const QString PgStockFunction =
    u"create or replace function goods_stock_follow() returns trigger language plpgsql as $$ "
    "begin "
    "if tg_op in ('UPDATE','DELETE') then if old.goodsid is not null then "
    "update goods_stock set num=num-coalesce(old.num,0) where goodsid=old.goodsid; "
    "delete from goods_stock where goodsid=old.goodsid and not exists "
    "(select 1 from transdetail where goodsid=old.goodsid); "
    "end if; end if; "
    "if tg_op in ('INSERT','UPDATE') then if new.goodsid is not null then "
    "insert into goods_stock(goodsid,num) values(new.goodsid,coalesce(new.num,0)) "
    "on conflict(goodsid) do update set num=goods_stock.num+excluded.num; "
    "end if; end if; "
    "return null; end $$"_s;

// SQLite's pieces of the same rule, one per trigger body.
const QString LiteTakeOld =
    u"update goods_stock set num=num-coalesce(old.num,0) where goodsid=old.goodsid; "
    "delete from goods_stock where goodsid=old.goodsid and not exists "
    "(select 1 from transdetail where goodsid=old.goodsid); "_s;
// The WHERE is what lets SQLite parse the upsert after a SELECT.
const QString LiteAddNew =
    u"insert into goods_stock(goodsid,num) select new.goodsid,coalesce(new.num,0) "
    "where new.goodsid is not null "
    "on conflict(goodsid) do update set num=num+excluded.num; "_s;
} // namespace

QStringList SqlDialect::stockTriggerStatements() const
{
    if (m_engine == Engine::PostgreSQL) {
        return {PgStockFunction,
                u"create trigger trg_transdetail_stock after insert or update of goodsid,num "
                "or delete on transdetail for each row execute function goods_stock_follow()"_s};
    }
    return {
        u"create trigger trg_transdetail_stock_ins after insert on transdetail begin "_s +
            LiteAddNew + u"end"_s,
        u"create trigger trg_transdetail_stock_upd after update of goodsid,num on transdetail "
        "begin "_s +
            LiteTakeOld + LiteAddNew + u"end"_s,
        u"create trigger trg_transdetail_stock_del after delete on transdetail begin "_s +
            LiteTakeOld + u"end"_s,
    };
}

QStringList SqlDialect::dropStockTriggerStatements() const
{
    QStringList statements;
    for (const QString &name : stockTriggerNames()) {
        statements << (m_engine == Engine::PostgreSQL
                           ? u"drop trigger if exists %1 on transdetail"_s.arg(name)
                           : u"drop trigger if exists %1"_s.arg(name));
    }
    return statements;
}

QStringList SqlDialect::stockTriggerNames() const
{
    if (m_engine == Engine::PostgreSQL)
        return {u"trg_transdetail_stock"_s};
    return {u"trg_transdetail_stock_ins"_s, u"trg_transdetail_stock_upd"_s,
            u"trg_transdetail_stock_del"_s};
}

QString SqlDialect::rowIdColumn() const
{
    return m_engine == Engine::SQLite ? u"rowid"_s : u"ctid"_s;
}

bool SqlDialect::isConflict(const QString &errorCode) const
{
    // 40P01 deadlock_detected, 40001 serialization_failure.
    return m_engine == Engine::PostgreSQL && (errorCode == u"40P01"_s || errorCode == u"40001"_s);
}

QString SqlDialect::lockTableStatement(const QString &table) const
{
    if (m_engine == Engine::SQLite)
        return {};
    return u"lock table %1 in exclusive mode"_s.arg(table);
}

namespace {
// Apart from the LIKE wildcards and the escape, which could let a match run
// across the separator, a search needs nothing of the columns one by one.
const QChar SearchSeparator(1);

bool searchesAsOneText(const QString &text)
{
    return !text.contains(u'%') && !text.contains(u'_') && !text.contains(u'\\') &&
           !text.contains(SearchSeparator);
}

// The searched columns in the order of the index's text.
QStringList goodsColumns(SqlDialect::GoodsColumns columns)
{
    if (columns == SqlDialect::GoodsColumns::NoShortCode)
        return {u"goodsid"_s, u"goodsname"_s, u"barcode"_s};
    return {u"goodsid"_s, u"goodsname"_s, u"jianma"_s, u"barcode"_s};
}

QString parameterOf(const QString &column)
{
    static const QHash<QString, QString> names{{u"goodsid"_s, u":gid"_s},
                                               {u"goodsname"_s, u":gn"_s},
                                               {u"jianma"_s, u":jm"_s},
                                               {u"barcode"_s, u":bc"_s}};
    return names.value(column);
}

QString joinedGoodsColumns(const QString &alias,
                           SqlDialect::GoodsColumns columns = SqlDialect::GoodsColumns::All)
{
    const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
    QStringList parts;
    for (const QString &column : goodsColumns(columns))
        parts << u"coalesce(%1%2::text,'')"_s.arg(prefix, column);
    return parts.join(u"||chr(1)||"_s);
}

// The text in every mix of capitals and small letters of its ASCII letters
// (four at most for the two characters it is used for); empty when it holds
// a letter with case outside ASCII.
QStringList caseVariants(const QString &text)
{
    QStringList variants{QString()};
    for (const QChar c : text) {
        const bool asciiLetter = c.unicode() < 128 && c.isLetter();
        if (!asciiLetter && (c.toLower() != c || c.toUpper() != c))
            return {};
        QStringList longer;
        for (const QString &v : std::as_const(variants)) {
            if (asciiLetter)
                longer << v + c.toLower() << v + c.toUpper();
            else
                longer << v + c;
        }
        variants = longer;
    }
    return variants;
}
} // namespace

QString SqlDialect::goodsSearchText(const QString &alias)
{
    return u"lower(%1)"_s.arg(joinedGoodsColumns(alias));
}

QString SqlDialect::firstRows(const QString &select, int count) const
{
    if (m_engine == Engine::SQLite)
        return u"%1 limit %2"_s.arg(select).arg(count);
    return u"with found as materialized (%1) select * from found limit %2"_s.arg(select).arg(count);
}

SqlCondition SqlDialect::goodsContaining(const QString &text, const QString &alias,
                                         GoodsColumns columns) const
{
    const QString pattern = u'%' + text + u'%';
    if (m_engine == Engine::PostgreSQL && searchesAsOneText(text)) {
        // Under three characters no trigram serves and every row is read;
        // lower-casing each is most of the cost, so the rows are matched as
        // they are against the text in each case its letters can take.
        const QStringList variants = text.size() < 3 ? caseVariants(text) : QStringList();
        if (!variants.isEmpty()) {
            SqlCondition condition;
            QStringList params;
            for (const QString &v : variants) {
                params << u":gv%1"_s.arg(params.size() + 1);
                condition.values << u'%' + v + u'%';
            }
            condition.sql = u"%1 like any(array[%2])"_s.arg(joinedGoodsColumns(alias, columns),
                                                            params.join(u','));
            return condition;
        }
        SqlCondition condition{goodsSearchText(alias) + u" like lower(:gtext)"_s, {pattern}};
        // The index's text holds the short code too: of the rows it finds,
        // those that hold the text only there are left out.
        if (columns != GoodsColumns::All) {
            condition.sql +=
                u" and lower(%1) like lower(:gcols)"_s.arg(joinedGoodsColumns(alias, columns));
            condition.values << pattern;
        }
        return condition;
    }
    const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
    QStringList parts;
    SqlCondition condition;
    for (const QString &column : goodsColumns(columns)) {
        parts << u"%1%2 like %3"_s.arg(prefix, column, parameterOf(column));
        condition.values << pattern;
    }
    condition.sql = u'(' + parts.join(u" or "_s) + u')';
    return condition;
}

} // namespace smpos
