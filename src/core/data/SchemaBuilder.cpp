/*
 * Builds a shop's database at a given schema version and checks an existing one against it.
 * create() does everything in one transaction: extensions, the tables and indexes SchemaDefinition
 * lists up to the version, statistics, the total triggers, then the seed rows. The SQL text comes
 * from the createTableSql, addColumnSql and createIndexSql builders through the engine's
 * SqlDialect. rights() holds the tree that seed inserts. missingParts() compares an open database
 * with the definition.
 */
#include "core/data/SchemaBuilder.h"

#include "core/base/AppError.h"
#include "core/base/Password.h"
#include "core/data/Database.h"
#include "core/data/DayTotals.h"
#include "core/data/DbTransaction.h"
#include "core/data/Rights.h"
#include "core/data/StockTotals.h"
#include "core/text/Formats.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace smpos {

// Only columns whose sinceVersion is at most the version are written. For example, a column added
// in version 4 is left out of a table created at version 3, and addColumnSql can add it later.
QString SchemaBuilder::createTableSql(const SqlDialect &dialect, const TableDef &table, int version)
{
    QStringList columns;
    for (const ColumnDef &c : table.columns) {
        if (c.sinceVersion <= version)
            columns << c.name + u' ' + dialect.columnDefinition(c.kind, c.primaryKey);
    }
    return u"create table %1 (%2)"_s.arg(table.name, columns.join(u", "_s));
}

QString SchemaBuilder::addColumnSql(const SqlDialect &dialect, const QString &table,
                                    const ColumnDef &column)
{
    // The dialect gives the column's type and constraints exactly as it does in createTableSql.
    return u"alter table %1 add column %2 %3"_s.arg(
        table, column.name, dialect.columnDefinition(column.kind, column.primaryKey));
}

QString SchemaBuilder::createIndexSql(const IndexDef &index)
{
    // Both parts are optional. A unique index ix on t over a with method gin becomes "create
    // unique index ix on t using gin (a)". Without unique or a method it is "create index ix on t
    // (a)".
    const QString method = index.method.isEmpty() ? QString() : u" using "_s + index.method;
    return u"create %1index %2 on %3%4 (%5)"_s.arg(index.unique ? u"unique "_s : QString(),
                                                   index.name, index.table, method, index.columns);
}

const QList<RightSeed> &SchemaBuilder::rights()
{
    // Each seed names its parent by Right, and None (0) marks a root. A fourth value gives the
    // version a right first appears in: PurchaseLookup and DeleteDocument from 3, Promotions from
    // 5. The rest take RightSeed's default.
    static const QList<RightSeed> all{
        {Right::DailyBusiness, u"日常业务"_s, Right::None},
        {Right::FrontDeskSale, u"前台POS销售"_s, Right::DailyBusiness},
        {Right::Purchase, u"采购入库"_s, Right::DailyBusiness},
        {Right::PurchaseReturn, u"采购退货"_s, Right::DailyBusiness},
        {Right::Stocktaking, u"库存盘点"_s, Right::DailyBusiness},
        {Right::OtherStockChange, u"其它库存变动"_s, Right::DailyBusiness},
        {Right::SplitAssembly, u"商品拆分与组装"_s, Right::DailyBusiness},
        {Right::Debts, u"应收应付款管理"_s, Right::DailyBusiness},
        {Right::SalesLookup, u"销售单查询"_s, Right::DailyBusiness},
        {Right::OtherCharges, u"其它收入/支出"_s, Right::DailyBusiness},
        {Right::InOutLedger, u"收入支出管理"_s, Right::DailyBusiness},
        {Right::Reminders, u"日常提醒"_s, Right::DailyBusiness},
        {Right::AddReminder, u"添加提醒"_s, Right::Reminders},
        {Right::EditReminder, u"修改提醒"_s, Right::Reminders},
        {Right::DeleteReminder, u"删除提醒"_s, Right::Reminders},
        {Right::Wholesale, u"销售开单"_s, Right::DailyBusiness},
        {Right::WholesaleReturn, u"销售退货"_s, Right::DailyBusiness},
        {Right::PurchaseLookup, u"采购单查询"_s, Right::DailyBusiness, 3},
        {Right::DeleteDocument, u"删除单据"_s, Right::DailyBusiness, 3},
        {Right::Promotions, u"商品促销活动管理"_s, Right::DailyBusiness, 5},
        {Right::Reports, u"报表中心"_s, Right::None},
        {Right::CategorySalesReport, u"商品分类销售报表"_s, Right::Reports},
        {Right::GoodsSalesReport, u"商品销售报表"_s, Right::Reports},
        {Right::SalesLedgerReport, u"销售流水报表"_s, Right::Reports},
        {Right::ClientCategoryReport, u"客户分类报表"_s, Right::Reports},
        {Right::ClientSpendingReport, u"客户消费报表"_s, Right::Reports},
        {Right::PayModeReport, u"付款分类报表"_s, Right::Reports},
        {Right::TopUpLedger, u"充值流水帐报表"_s, Right::Reports},
        {Right::PurchaseLedgerReport, u"采购流水报表"_s, Right::Reports},
        {Right::SupplierPurchaseReport, u"供应商采购报表"_s, Right::Reports},
        {Right::CategoryPurchaseReport, u"商品分类采购报表"_s, Right::Reports},
        {Right::GoodsPurchaseReport, u"商品采购报表"_s, Right::Reports},
        {Right::StockSummaryReport, u"万能库存报表"_s, Right::Reports},
        {Right::OtherStockReport, u"其它库存变动报表"_s, Right::Reports},
        {Right::CurrentStockReport, u"当前库存报表"_s, Right::Reports},
        {Right::BusinessSummary, u"营业统计分析"_s, Right::Reports},
        {Right::MarginReport, u"销售毛利率报表"_s, Right::Reports},
        {Right::OperatorSalesReport, u"营业员销售报表"_s, Right::Reports},
        {Right::ReportExport, u"报表导出数据"_s, Right::Reports},
        {Right::ReportPrint, u"报表打印单据"_s, Right::Reports},
        {Right::ReportEditDocument, u"报表修改单据"_s, Right::Reports},
        {Right::ReportDeleteDocument, u"报表删除单据"_s, Right::Reports},
        {Right::MasterData, u"基础资料"_s, Right::None},
        {Right::GoodsCategories, u"商品类别"_s, Right::MasterData},
        {Right::Goods, u"商品资料"_s, Right::MasterData},
        {Right::ClientTypes, u"客户类型"_s, Right::MasterData},
        {Right::Clients, u"客户资料"_s, Right::MasterData},
        {Right::PayModes, u"付款方式"_s, Right::MasterData},
        {Right::Suppliers, u"供应商资料"_s, Right::MasterData},
        {Right::InOutTypes, u"收支类型"_s, Right::MasterData},
        {Right::StockChangeTypes, u"库存变动类型"_s, Right::MasterData},
        {Right::AddRecord, u"资料添加"_s, Right::MasterData},
        {Right::EditRecord, u"资料修改"_s, Right::MasterData},
        {Right::DeleteRecord, u"资料删除"_s, Right::MasterData},
        {Right::PrintRecords, u"资料打印"_s, Right::MasterData},
        {Right::ExportRecords, u"资料导出"_s, Right::MasterData},
        {Right::System, u"系统维护"_s, Right::None},
        {Right::Settings, u"系统设置"_s, Right::System},
        {Right::Operators, u"操作员设置"_s, Right::System},
        {Right::ReportDesign, u"报表设计"_s, Right::System},
        {Right::SysLog, u"系统日志"_s, Right::System},
        {Right::Backup, u"数据库备份"_s, Right::System},
        {Right::Restore, u"数据库恢复"_s, Right::System},
        {Right::DatabaseCleanup, u"数据库清理"_s, Right::System},
    };
    return all;
}

void SchemaBuilder::insertRight(Database &db, Right id)
{
    // A linear search of rights(). An id not in the list raises AppError rather than inserting
    // nothing.
    for (const RightSeed &right : rights()) {
        if (right.id == id) {
            // Roots are stored with parent 0, the parent Rights::walk starts from.
            db.execute(
                u"insert into rightsinfo(rightid,rightname,parentid) values(:rid,:rn,:pid)"_s,
                {rightId(right.id), right.name, rightId(right.parentId)});
            return;
        }
    }
    throw AppError(u"没有编号为 %1 的权限"_s.arg(rightId(id)));
}

void SchemaBuilder::createIndex(Database &db, const IndexDef &index)
{
    db.execute(createIndexSql(index));
    // The statistics target goes on the index's first column, and is set only on PostgreSQL.
    if (index.statistics > 0 && db.engine() == Engine::PostgreSQL)
        db.execute(u"alter index %1 alter column 1 set statistics %2"_s.arg(index.name)
                       .arg(index.statistics));
}

void SchemaBuilder::createExtensions(Database &db)
{
    // Case-insensitive text, and the trigrams that search goods by part of a word.
    if (db.engine() == Engine::PostgreSQL) {
        // "if not exists" lets creation go ahead on a server where the extensions are already
        // installed.
        db.execute(u"create extension if not exists citext"_s);
        db.execute(u"create extension if not exists pg_trgm"_s);
    }
}

void SchemaBuilder::widenStatistics(Database &db)
{
    // Lines are joined to their documents by number. From its default sample
    // PostgreSQL counts a few times fewer documents than there are, so more
    // lines to each, and reads every line of the shop by a hash join where
    // a report wants the lines of one month's documents. The lines are
    // sampled again at once, so that the plans of a shop upgraded with its
    // lines in place count right from now on.
    if (db.engine() == Engine::PostgreSQL) {
        db.execute(u"alter table transdetail alter column transcode set statistics 1000"_s);
        db.execute(u"analyze transdetail"_s);
    }
}

void SchemaBuilder::create(Database &db, int version)
{
    // Begun before anything else, so a failure anywhere below, up to the last seed row, is rolled
    // back as the scope unwinds. DbTransaction raises AppError if a transaction is already open.
    DbTransaction work(db);
    createExtensions(db);
    for (const TableDef &table : SchemaDefinition::tables()) {
        if (table.sinceVersion <= version)
            db.execute(createTableSql(db.dialect(), table, version));
    }
    // An index is made only if it exists at this version, is made on this engine, and its table
    // also exists at this version. An index is therefore never created on a table that was not
    // made.
    for (const IndexDef &index : SchemaDefinition::indexes()) {
        if (index.sinceVersion <= version && index.madeOn(db.engine()) &&
            SchemaDefinition::table(index.table).sinceVersion <= version)
            createIndex(db, index);
    }
    // The triggers are installed after the tables and indexes and before seed, so they are already
    // in place when seed writes its rows.
    widenStatistics(db);
    if (version >= SchemaDefinition::StockTotalsVersion)
        StockTotals::installTriggers(db);
    if (version >= SchemaDefinition::DayTotalsVersion)
        DayTotals::installTriggers(db);
    seed(db, version);
    // Only here does the work become permanent. If the commit throws, the destructor still rolls
    // back.
    work.commit();
}

void SchemaBuilder::seed(Database &db, int version)
{
    const QString now = Formats::now();

    // One row each in dbverinfo and baseinfo. The version row records the version passed in, and
    // baseinfo's eleven sections start as empty text.
    db.execute(u"insert into dbverinfo(ver) values(:ver)"_s, {version});
    db.execute(u"insert into baseinfo(sec1,sec2,sec3,sec4,sec5,sec6,sec7,sec8,sec9,sec10,sec11) "
               "values('','','','','','','','','','','')"_s);

    // rows mirrors what is inserted, with ids as decimal text, so the administrator's rights
    // string lists exactly the rights present at this version.
    QList<RightRow> rows;
    for (const RightSeed &right : rights()) {
        // Rights newer than the version are left out of both rightsinfo and the administrator's
        // string.
        if (right.sinceVersion > version)
            continue;
        insertRight(db, right.id);
        rows.append({rightKey(right.id), right.name, rightKey(right.parentId)});
    }
    // The administrator holds every right, in tree order.
    db.execute(u"insert into workerinfo(workerid,workername,tel,mobile,cardcode,remark,isoper,"
               "psw,rights) values(:wid,:wn,'','','','',:isp,:psw,:rt)"_s,
               {u"000"_s, u"系统管理员"_s, true, Password::hash(QString()),
                Rights::join(Rights::treeOrder(rows))});

    const QList<std::pair<QString, QString>> payModes{
        {u"PM001"_s, u"现金"_s},     {u"PM002"_s, u"会员卡"_s}, {u"PM003"_s, u"银行卡"_s},
        {u"PM004"_s, u"微信支付"_s}, {u"PM005"_s, u"支付宝"_s},
    };
    for (const auto &[id, name] : payModes) {
        // Each of the five pay modes is inserted with issys set to true.
        db.execute(u"insert into paymodeinfo(pmid,paymode,remark,issys) values(:id,:pm,'',:sys)"_s,
                   {id, name, true});
    }

    // The kinds of stock change and of income and expense every small shop
    // has, so that a new shop can record them at once; the shop edits or
    // deletes them like its own. Numbered as the type lists number new ones.
    const QList<std::pair<QString, QString>> stockChanges{{u"报损"_s, u"出库"_s},
                                                          {u"报溢"_s, u"入库"_s},
                                                          {u"领用"_s, u"出库"_s},
                                                          {u"赠送"_s, u"出库"_s}};
    // Ids are "qtct" plus a two-digit number from 1. The third row, for example, has i = 2, so 2 +
    // 1 padded to width 2 with '0' gives qtct03.
    for (qsizetype i = 0; i < stockChanges.size(); ++i) {
        db.execute(u"insert into storage_change_type(categoryid,category,inout) "
                   "values(:cid,:cg,:ut)"_s,
                   {u"qtct%1"_s.arg(i + 1, 2, 10, QChar(u'0')), stockChanges.at(i).first,
                    stockChanges.at(i).second});
    }
    const QList<std::pair<QString, QString>> charges{{u"房租"_s, u"支出"_s},
                                                     {u"水电费"_s, u"支出"_s},
                                                     {u"工资"_s, u"支出"_s},
                                                     {u"其它收入"_s, u"收入"_s}};
    // Here the ids are plain decimal numbers from 1 to 4, without padding.
    for (qsizetype i = 0; i < charges.size(); ++i) {
        db.execute(u"insert into inout_category(categoryid,category,inout,remark) "
                   "values(:cid,:cg,:ut,'')"_s,
                   {QString::number(i + 1), charges.at(i).first, charges.at(i).second});
    }

    db.execute(u"insert into client_category(categoryid,category) values('1','零散客户')"_s);
    db.execute(u"insert into mem_level_info(levelid,levelname,mrebate,integral) "
               "values('MV01','普通会员',1,0)"_s);
    // Walk-in client 000 uses category 1 and level MV01, both inserted just above, so it must come
    // after them. It is marked as the default client, and its join date is the creation time.
    db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,indate,rebate,"
               "levelid,integral,buyprice,memmode,isdef) values('000','1','零散客户','LSKH',:d,1,"
               "'MV01',0,0,'折扣模式',:def)"_s,
               {now, true});
}

// Lists in Chinese each table and column the version calls for that the database lacks, and an
// empty list means none is missing. Names are compared lower-cased with a case-sensitive contains,
// so a match relies on db.tables() and db.columns() returning lower-case names.
QStringList SchemaBuilder::missingParts(Database &db, int version)
{
    QStringList missing;
    const QStringList present = db.tables();
    for (const TableDef &table : SchemaDefinition::tables()) {
        if (table.sinceVersion > version)
            continue;
        if (!present.contains(table.name.toLower())) {
            missing << u"缺少数据表 %1"_s.arg(table.name);
            // A missing table is reported once, without its columns.
            continue;
        }
        const QStringList columns = db.columns(table.name);
        for (const ColumnDef &c : table.columns) {
            // Columns newer than the version are not required, and columns the definition does not
            // know are not reported.
            if (c.sinceVersion <= version && !columns.contains(c.name.toLower()))
                missing << u"数据表 %1 缺少字段 %2"_s.arg(table.name, c.name);
        }
    }
    return missing;
}

} // namespace smpos
