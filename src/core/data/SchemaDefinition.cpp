/*
 * Holds the shop database's shape as plain data: a list of tables, each a list of typed columns
 * with a key flag, the version that brought it and an optional text width, plus a list of indexes
 * with their version, engine and method. Both lists are built once, on first use, into
 * function-local statics and handed out by reference. Later versions' tables and columns carry
 * their version number, so the shape of an older file can also be described. Lookups by name
 * ignore case and raise AppError when nothing matches; the upgrade steps use them to find the
 * table, column or index a step adds.
 */
#include "core/data/SchemaDefinition.h"

#include "core/base/AppError.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
using K = ColumnKind;

// Free text: as long as a cell of an Excel workbook can be.
constexpr int MemoWidth = 32767;

// A primary-key text column present from version 1, with no width; a width is added with sized().
ColumnDef key(const QString &name)
{
    // Aggregate order is name, kind, primaryKey; sinceVersion and width keep their defaults of 1
    // and 0.
    return {name, K::Text, true};
}

// A plain text column, not a key. Passing since marks a later arrival, e.g. text("spec", 2) for
// the goodsinfo column that the upgrade to version 2 adds.
ColumnDef text(const QString &name, int since = 1)
{
    return {name, K::Text, false, since};
}

// Takes the column by value and returns the changed copy, so it wraps key() or text() and keeps
// their flags, e.g. sized(key("goodsid"), 50) stays a key.
ColumnDef sized(ColumnDef column, int width)
{
    column.width = width;
    return column;
}

// Each name becomes text(name), a non-key version-1 column with no width, in the order given.
QList<ColumnDef> texts(std::initializer_list<QString> names)
{
    QList<ColumnDef> columns;
    for (const QString &name : names)
        columns << text(name);
    return columns;
}

// Tables with no third field arrive in version 1. A later table also carries its version on every
// column, so a file at that version lists both the table and all its columns.
QList<TableDef> buildTables()
{
    QList<TableDef> t;

    // Documents.
    t << TableDef{u"transinfo"_s,
                  {text(u"transcode"_s),
                   text(u"transtype"_s),
                   {u"transdate"_s, K::DateTime},
                   text(u"csid"_s),
                   text(u"workerid"_s),
                   text(u"operid"_s),
                   {u"transmoney"_s, K::Money},
                   {u"factmoney"_s, K::Money},
                   {u"yhmoney"_s, K::Money},
                   text(u"remark"_s),
                   {u"inoutflag"_s, K::Integer}}};
    // The lines of a document, joined to transinfo only through the transcode text;
    // ix_transdetail_goods_num covers num for stock sums per goods item.
    t << TableDef{u"transdetail"_s,
                  {{u"id"_s, K::Id},
                   text(u"transcode"_s),
                   text(u"goodsid"_s),
                   {u"goodscost"_s, K::Money},
                   {u"goodsprice"_s, K::Money},
                   {u"rebate"_s, K::Number},
                   {u"reprice"_s, K::Money},
                   {u"num"_s, K::Number},
                   {u"nmoney"_s, K::Money}}};
    // The payments of a document, one row per pay mode, found through
    // ix_trans_money_list_transcode.
    t << TableDef{u"trans_money_list"_s,
                  {text(u"transcode"_s), text(u"paymode"_s), {u"paymoney"_s, K::Money}}};
    // Amounts owed and repaid per document and party.
    t << TableDef{u"dueinfo"_s,
                  {text(u"duetype"_s),
                   text(u"transcode"_s),
                   text(u"csid"_s),
                   {u"duedate"_s, K::DateTime},
                   {u"arrear"_s, K::Money},
                   {u"repay"_s, K::Money},
                   text(u"operid"_s)}};
    // A document's header and its lines here record an outnum beside num, with finished marking
    // the header done.
    t << TableDef{u"transsubinfo"_s,
                  {text(u"transcode"_s),
                   {u"transdate"_s, K::DateTime},
                   text(u"csid"_s),
                   {u"finished"_s, K::Boolean}}};
    t << TableDef{u"transsubdetail"_s,
                  {text(u"transcode"_s),
                   text(u"goodsid"_s),
                   text(u"goodsname"_s),
                   text(u"unit"_s),
                   {u"goodscost"_s, K::Money},
                   {u"goodsprice"_s, K::Money},
                   {u"rebate"_s, K::Number},
                   {u"num"_s, K::Number},
                   {u"nmoney"_s, K::Money},
                   {u"outnum"_s, K::Number}}};

    // Goods.
    // Goods numbers, names, units and specifications as wide as the bill
    // lines they go into; the short code holds one letter for each GBK byte
    // of the name at most. Remarks are free text, as long as a workbook cell
    // can be.
    t << TableDef{u"goodsinfo"_s,
                  {sized(key(u"goodsid"_s), 50),
                   sized(text(u"categoryid"_s), 50),
                   sized(text(u"goodsname"_s), 100),
                   sized(text(u"barcode"_s), 50),
                   sized(text(u"jianma"_s), 200),
                   sized(text(u"unit"_s), 10),
                   {u"inprice"_s, K::Money},
                   {u"saleprice1"_s, K::Money},
                   {u"saleprice2"_s, K::Money},
                   {u"saleprice3"_s, K::Money},
                   {u"saleprice4"_s, K::Money},
                   {u"minsaleprice"_s, K::Money},
                   {u"maxcount"_s, K::Number},
                   {u"mincount"_s, K::Number},
                   {u"priorprice"_s, K::Money},
                   {u"costprice"_s, K::Money},
                   sized(text(u"remark"_s), MemoWidth),
                   {u"isspec"_s, K::Boolean},
                   {u"isstop"_s, K::Boolean},
                   sized(text(u"spec"_s, 2), 50),
                   {u"NoIntegral"_s, K::Boolean, false, 6}}};
    // The running stock total per goods item, kept by triggers on transdetail.
    t << TableDef{
        u"goods_stock"_s, {{u"goodsid"_s, K::Text, true, 7}, {u"num"_s, K::Number, false, 7}}, 7};
    // The documents summed per day and type, kept by triggers on transinfo
    // and transdetail, for the reports over long periods.
    t << TableDef{u"trans_day_total"_s,
                  {{u"transday"_s, K::DateTime, false, 8},
                   {u"transtype"_s, K::Text, false, 8},
                   {u"doccount"_s, K::Integer, false, 8},
                   {u"transmoney"_s, K::Money, false, 8},
                   {u"factmoney"_s, K::Money, false, 8},
                   {u"yhmoney"_s, K::Money, false, 8},
                   {u"costmoney"_s, K::Number, false, 8}},
                  8};
    // categoryid and unit have the same widths as in goodsinfo, 50 and 10.
    t << TableDef{u"goods_category"_s,
                  {sized(key(u"categoryid"_s), 50),
                   sized(text(u"category"_s), 50),
                   sized(text(u"unit"_s), 10),
                   {u"maxcount"_s, K::Number},
                   {u"mincount"_s, K::Number},
                   sized(text(u"remark"_s), 200)}};
    // Table and every column carry version 5; the step from version 4 creates the whole table.
    t << TableDef{u"goodsactionlog"_s,
                  {{u"id"_s, K::Id, false, 5},
                   sized(text(u"goodsid"_s, 5), 30),
                   sized(text(u"actionbegin"_s, 5), 30),
                   sized(text(u"actionend"_s, 5), 30),
                   {u"actionprice1"_s, K::Money, false, 5},
                   {u"actionprice2"_s, K::Money, false, 5},
                   {u"actionprice3"_s, K::Money, false, 5},
                   {u"actionprice4"_s, K::Money, false, 5},
                   {u"isrebate"_s, K::Boolean, false, 5},
                   sized(text(u"operid"_s, 5), 20)},
                  5};

    // Parties.
    QList<ColumnDef> client{sized(key(u"clientid"_s), 50), sized(text(u"categoryid"_s), 50),
                            sized(text(u"clientname"_s), 100)};
    // Contact fields with widths; only remark gets the full free-text width.
    client << sized(text(u"jianma"_s), 200) << sized(text(u"linker"_s), 50)
           << sized(text(u"tel"_s), 50) << sized(text(u"mobile"_s), 50) << sized(text(u"fax"_s), 50)
           << sized(text(u"address"_s), 200) << sized(text(u"postcode"_s), 20)
           << sized(text(u"area"_s), 50) << sized(text(u"email"_s), 100)
           << sized(text(u"homepage"_s), 200) << sized(text(u"remark"_s), MemoWidth);
    // The joining date is stored as the text a workbook gave; the program
    // itself writes "YYYY-MM-DD HH:MM:SS".
    client << sized({u"indate"_s, K::DateTime}, 30) << ColumnDef{u"rebate"_s, K::Number}
           << sized(text(u"levelid"_s), 50) << ColumnDef{u"integral"_s, K::Number}
           << ColumnDef{u"buyprice"_s, K::Integer} << sized(text(u"memmode"_s), 20)
           << ColumnDef{u"isdef"_s, K::Boolean};
    // Client columns in the order streamed above: three first, then contacts, then membership
    // fields.
    t << TableDef{u"clientinfo"_s, client};
    t << TableDef{u"client_category"_s,
                  {sized(key(u"categoryid"_s), 50), sized(text(u"category"_s), 50)}};
    t << TableDef{u"mem_level_info"_s,
                  {key(u"levelid"_s),
                   text(u"levelname"_s),
                   {u"mrebate"_s, K::Number},
                   {u"integral"_s, K::Number}}};
    t << TableDef{u"client_fill_money"_s,
                  {text(u"clientid"_s),
                   {u"eventmoney"_s, K::Money},
                   text(u"eventtype"_s),
                   {u"eventdate"_s, K::DateTime},
                   text(u"remark"_s),
                   text(u"operid"_s)}};
    // Supplier columns have no widths, so the import refuses no length in them.
    QList<ColumnDef> supplier{key(u"Supplierid"_s), text(u"Supplier"_s)};
    supplier << texts({u"jianma"_s, u"linker"_s, u"tel"_s, u"mobile"_s, u"fax"_s, u"address"_s,
                       u"postcode"_s, u"area"_s, u"email"_s, u"homepage"_s, u"bankname"_s,
                       u"bankcode"_s, u"taxcode"_s, u"remark"_s});
    // Unlike clientinfo's indate, this one has no width.
    supplier << ColumnDef{u"indate"_s, K::DateTime};
    t << TableDef{u"Supplierinfo"_s, supplier};
    // The key column is spelled out in full because key() takes no version; its fifth field is the
    // width 20.
    t << TableDef{u"changegoodsinfo"_s,
                  {{u"goodsid"_s, K::Text, true, 4, 20},
                   sized(text(u"barcode"_s, 4), 20),
                   sized(text(u"goodsname"_s, 4), 50),
                   sized(text(u"gjianma"_s, 4), 50),
                   sized(text(u"unit"_s, 4), 10),
                   sized(text(u"spec"_s, 4), 20),
                   {u"inprice"_s, K::Money, false, 4},
                   {u"curnum"_s, K::Integer, false, 4},
                   {u"cintegral"_s, K::Integer, false, 4},
                   sized(text(u"gremark"_s, 4), 200)},
                  4};
    // Version 4, like changegoodsinfo; the same upgrade step creates both.
    t << TableDef{u"changegoodslog"_s,
                  {{u"id"_s, K::Id, false, 4},
                   sized(text(u"memid"_s, 4), 20),
                   sized(text(u"goodsid"_s, 4), 20),
                   sized(text(u"changedate"_s, 4), 50),
                   {u"cgnum"_s, K::Integer, false, 4},
                   {u"cgintegral"_s, K::Integer, false, 4},
                   sized(text(u"operid"_s, 4), 20)},
                  4};

    // Type lists and money outside documents.
    t << TableDef{
        u"paymodeinfo"_s,
        {key(u"pmid"_s), text(u"paymode"_s), text(u"remark"_s), {u"issys"_s, K::Boolean}}};
    // inout is text here as in costinfo and storage_change_type, not a Boolean.
    t << TableDef{u"inout_category"_s,
                  {key(u"categoryid"_s), text(u"category"_s), text(u"inout"_s), text(u"remark"_s)}};
    // Money in or out outside documents; cid names an inout_category row.
    t << TableDef{u"costinfo"_s,
                  {{u"id"_s, K::Id},
                   text(u"cid"_s),
                   {u"eventdate"_s, K::DateTime},
                   {u"inmoney"_s, K::Money},
                   {u"outmoney"_s, K::Money},
                   text(u"operid"_s),
                   text(u"remark"_s),
                   text(u"inout"_s)}};
    // The kinds of stock change other than documents.
    t << TableDef{u"storage_change_type"_s,
                  {key(u"categoryid"_s), text(u"category"_s), text(u"inout"_s)}};

    // Administration.
    t << TableDef{u"workerinfo"_s,
                  {key(u"workerid"_s),
                   text(u"workername"_s),
                   text(u"tel"_s),
                   text(u"mobile"_s),
                   text(u"cardcode"_s),
                   text(u"remark"_s),
                   {u"isoper"_s, K::Boolean},
                   text(u"psw"_s),
                   text(u"rights"_s)}};
    // rightid and parentid are integers, so a right points to its group's rightid.
    t << TableDef{u"rightsinfo"_s,
                  {{u"rightid"_s, K::Integer}, text(u"rightname"_s), {u"parentid"_s, K::Integer}}};
    // The event log that the upgrade writes to when it renumbers a duplicate document number.
    t << TableDef{u"syslog"_s,
                  {{u"eventdate"_s, K::DateTime},
                   text(u"eventtype"_s),
                   text(u"eventcontent"_s),
                   text(u"operid"_s)}};
    // Sixteen columns in all: id, seven texts, week_1 to week_7, then operid.
    QList<ColumnDef> remind{{u"id"_s, K::Id}};
    remind << texts({u"result"_s, u"content"_s, u"category"_s, u"rdate"_s, u"year_month"_s,
                     u"year_day"_s, u"month_day"_s});
    // Gives week_1 to week_7, one Boolean per weekday.
    for (int day = 1; day <= 7; ++day)
        remind << ColumnDef{u"week_%1"_s.arg(day), K::Boolean};
    remind << text(u"operid"_s);
    t << TableDef{u"remind"_s, remind};
    // Eleven text columns, sec1 to sec11.
    QList<ColumnDef> base;
    for (int i = 1; i <= 11; ++i)
        base << text(u"sec%1"_s.arg(i));
    t << TableDef{u"baseinfo"_s, base};
    // One integer column; SchemaUpgrade reads its first row and its setVersion updates every row.
    t << TableDef{u"dbverinfo"_s, {{u"ver"_s, K::Integer}}};
    return t;
}
} // namespace

// Linear scan, ignoring case, so "noIntegral" finds "NoIntegral". The reference points into this
// table's own column list and lives as long as the TableDef does.
const ColumnDef &TableDef::column(const QString &columnName) const
{
    for (const ColumnDef &c : columns) {
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return c;
    }
    // An unknown column name raises AppError naming both the table and the column.
    throw AppError(u"表 %1 没有字段 %2"_s.arg(name, columnName));
}

// The static is built on the first call, and C++ makes that initialisation happen once even with
// several threads; every later call returns the same list.
const QList<TableDef> &SchemaDefinition::tables()
{
    static const QList<TableDef> all = buildTables();
    return all;
}

// Returns the first table whose name matches ignoring case, e.g. "supplierinfo" finds
// "Supplierinfo".
const TableDef &SchemaDefinition::table(const QString &name)
{
    for (const TableDef &t : tables()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    // An unknown table name raises AppError naming it.
    throw AppError(u"没有表 %1"_s.arg(name));
}

// Fields in order: name, table, a column list or an expression with its operator class, unique,
// sinceVersion, postgresOnly, method, statistics. Entries without a version arrive in version 1.
const QList<IndexDef> &SchemaDefinition::indexes()
{
    // What the system asks most: stock sums per goods (covering the quantity),
    // lines and payments per document, documents by number and date, stored
    // value per client.
    static const QList<IndexDef> all{
        {u"ix_transinfo_transcode"_s, u"transinfo"_s, u"transcode"_s, true},
        // Numbers are proposed from the documents whose number starts with a
        // stem. SQLite's LIKE uses the NOCASE column's index; a citext column's
        // LIKE uses no index on PostgreSQL, so DocumentNumber searches this one.
        {u"ix_transinfo_transcode_prefix"_s, u"transinfo"_s,
         u"lower(transcode::text) text_pattern_ops"_s, false, 7, true},
        {u"ix_transinfo_transdate"_s, u"transinfo"_s, u"transdate"_s},
        {u"ix_transinfo_csid"_s, u"transinfo"_s, u"csid"_s},
        {u"ix_transdetail_goods_num"_s, u"transdetail"_s, u"goodsid, num"_s},
        {u"ix_transdetail_transcode"_s, u"transdetail"_s, u"transcode"_s},
        {u"ix_trans_money_list_transcode"_s, u"trans_money_list"_s, u"transcode"_s},
        {u"ix_dueinfo_transcode"_s, u"dueinfo"_s, u"transcode"_s},
        {u"ix_transsubinfo_transcode"_s, u"transsubinfo"_s, u"transcode"_s},
        {u"ix_transsubdetail_transcode"_s, u"transsubdetail"_s, u"transcode"_s},
        {u"ix_client_fill_money_clientid"_s, u"client_fill_money"_s, u"clientid"_s},
        {u"ix_goodsinfo_barcode"_s, u"goodsinfo"_s, u"barcode"_s},
        // Goods are found by part of their number, name, short code or
        // barcode (SqlDialect::goodsContaining); on PostgreSQL through the
        // trigrams of the four as one lower-cased text.
        {u"ix_goodsinfo_search"_s, u"goodsinfo"_s,
         u"(%1) gin_trgm_ops"_s.arg(SqlDialect::goodsSearchText()), false, 7, true, u"gin"_s, 1000},
        {u"ix_syslog_eventdate"_s, u"syslog"_s, u"eventdate"_s},
        // The till looks up the running promotion of every goods item it sells.
        {u"ix_goodsactionlog_goodsid"_s, u"goodsactionlog"_s, u"goodsid"_s, false, 7},
        // One row per day and type, which the triggers' upserts find.
        {u"ix_trans_day_total_day_type"_s, u"trans_day_total"_s, u"transday, transtype"_s, true, 8},
    };
    // The list is built once, like tables(); an upgrade step finds an entry by exact name and
    // makes it only where madeOn allows.
    return all;
}

} // namespace smpos
