/*
 * Builds the ReportDescription of each sales analysis report: its caption, which filters the
 * window offers, its grid columns, a query callback that turns a ReportFilter into a ReportQuery
 * with named values, the print template with its dataset alias, and a variables callback for the
 * template. The line-by-line flow and the totals reports are assembled by flowStatement() and
 * totalsStatement(); the margin and operator statements are fixed strings. Those strings are built
 * while static data is initialised, which is why caseKey() and the other ReportQuery helpers may
 * be called there. removeDocument() is the one call here that changes data.
 */
#include "core/reports/SalesAnalysis.h"

#include "core/data/Database.h"
#include "core/data/DbTransaction.h"
#include "core/reports/GoodsSalesReport.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// Display format given to the money columns of every grid here.
const QString Money = u"￥0.00"_s;
const QString Search = u"万能模糊查询（商品编号、条码、品名、简码）："_s;

// The lines of the period's documents with their party: sales read goods
// leaving as positive quantities, purchases money paid as positive amounts.
QString flowStatement(Trade trade)
{
    // Only the party table, its id column and the signs differ between sales and purchases. Sales
    // negate the quantity and purchases negate the amount, so both read positive for the ordinary
    // document kind.
    const bool sales = trade == Trade::Sales;
    const QString party = sales ? u"clientinfo T4"_s : u"Supplierinfo T4"_s;
    const QString partyId = sales ? u"T4.clientid"_s : u"T4.Supplierid"_s;
    // For sales the party filter is on T2.csid; for purchases it is on T4.Supplierid, which the
    // join already equates with T2.csid.
    return u"select T1.transcode,T1.goodsid,"_s +
           (sales ? u"T1.goodsprice,T1.rebate,T1.reprice,-1*T1.num as num,T1.nmoney,"_s
                  : u"T1.goodscost as goodsprice,T1.rebate,T1.reprice,T1.num,"
                    "-1*T1.nmoney as nmoney,"_s) +
           u"substr(T2.transdate,1,10) as transdate,T2.transtype,T2.csid,T2.operid,T2.remark,"
           "T3.goodsname,T3.unit,"_s +
           (sales ? u"T4.clientname"_s : u"T4.Supplier as clientname"_s) +
           u" from transdetail T1,transinfo T2,goodsinfo T3,"_s + party +
           u" where T1.transcode=T2.transcode and T1.goodsid=T3.goodsid and T2.csid="_s + partyId +
           u" and T2.transtype like :tt and "_s + ReportQuery::choosing(u"T2.operid"_s, u"opid"_s) +
           u" and "_s + ReportQuery::choosing(sales ? u"T2.csid"_s : partyId, u"csid"_s) +
           u" and "_s + ReportQuery::choosing(u"T3.categoryid"_s, u"cid"_s) + u" and "_s +
           ReportQuery::searching(u"T1.goodsid,T3.goodsname,T3.jianma,T3.barcode,T1.transcode"_s) +
           u" and T2.transdate>=:d1 and T2.transdate<=:d2 order by T2.transdate,T1.transcode,T1.id"_s;
}

// How the lines of a totals report are grouped: the table listing every
// group, the columns it shows, its key, and how a line reaches its group.
struct Grouping
{
    // The table of every group, aliased GC; each group is a row even when no line reaches it.
    QString table;
    // Columns of GC shown in the grid, written with the GC prefix and aliased where the grid needs
    // other names.
    QString columns;
    // GC column matched against the line key and used for the ordering.
    QString key;
    QString lineTables; // joined to the lines, such as ",goodsinfo T3"
    QString lineJoin;   // their condition, such as " and T1.goodsid=T3.goodsid"
    QString lineKey;    // the group of a line, such as "T3.categoryid"
    QString where;      // a search over the groups, with its leading blank
};

// What went out and what came back per group, both read positive: a sale
// stores a negative quantity and a positive amount, a purchase the opposite.
// A group without any movement keeps an empty net and zeros.
QString totalsStatement(Trade trade, const Grouping &g)
{
    // s corrects the issue quantity and the return amount, r the issue amount and the return
    // quantity. Example for sales: a sale of 3 stored as num -3, nmoney 30 and a return of 1
    // stored as num 1, nmoney -10 give salecount 3, salemoney 30, thnum 1, thmoney 10, factnum 2,
    // factmoney 20.
    const QString s = trade == Trade::Sales ? u"-1"_s : u"1"_s;
    const QString r = trade == Trade::Sales ? u"1"_s : u"-1"_s;
    // The left join from GC onto the grouped lines M keeps every group. g.where comes after the
    // join, so a search filters groups and not lines. :out, :ret, :d1 and :d2 each appear several
    // times and take one value each.
    return u"select "_s + g.columns +
           u",M.salecount-M.thnum as factnum,M.salemoney-M.thmoney as factmoney,"
           "coalesce(M.salecount,0) as salecount,coalesce(M.salemoney,0) as salemoney,"
           "coalesce(M.thnum,0) as thnum,coalesce(M.thmoney,0) as thmoney from "_s +
           g.table + u" GC left join (select "_s + g.lineKey +
           u" as groupid,"
           "sum(case when T2.transtype=:out then %1*T1.num else 0 end) as salecount,"
           "sum(case when T2.transtype=:out then %2*T1.nmoney else 0 end) as salemoney,"
           "sum(case when T2.transtype=:ret then %2*T1.num else 0 end) as thnum,"
           "sum(case when T2.transtype=:ret then %1*T1.nmoney else 0 end) as thmoney "
           "from transinfo T2,transdetail T1"_s.arg(s, r) +
           g.lineTables + u" where T1.transcode=T2.transcode"_s + g.lineJoin +
           u" and (T2.transtype=:out or T2.transtype=:ret) "
           "and T2.transdate>=:d1 and T2.transdate<=:d2 group by "_s +
           g.lineKey + u") M on M.groupid=GC."_s + g.key + g.where + u" order by GC."_s + g.key;
}

// Appends the six totals columns in the order of the statement's fields; titles must hold at least
// six entries, one per field, or at() goes out of range. The three fields ending in "money" get
// the money format, and every one of the six sums in the footer.
QList<GridColumn> totalsColumns(const QList<GridColumn> &first, const QStringList &titles)
{
    QList<GridColumn> columns = first;
    const QStringList fields{u"factnum"_s,   u"factmoney"_s, u"salecount"_s,
                             u"salemoney"_s, u"thnum"_s,     u"thmoney"_s};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const bool money = fields.at(i).endsWith(u"money"_s);
        columns.append(
            {fields.at(i), titles.at(i), money ? Money : QString(), GridColumn::Footer::sum()});
    }
    return columns;
}

// The document kinds are matched exactly here, not with LIKE. There is no "q": a grouping whose
// where searches must add it, as parties() does, or boundValues() raises AppError.
QVariantHash totalsValues(Trade trade, const ReportFilter &f)
{
    const bool sales = trade == Trade::Sales;
    return {{u"out"_s, sales ? u"销售出库"_s : u"采购入库"_s},
            {u"ret"_s, sales ? u"销售退货"_s : u"采购退货"_s},
            {u"d1"_s, ReportQuery::dayStart(f.from)},
            {u"d2"_s, ReportQuery::dayEnd(f.to)}};
}

// The period's dates, which every template here receives first.
ReportDescription::Variables period(const ReportFilter &f)
{
    return {{u"开始日期"_s, Formats::date(f.from)}, {u"结束日期"_s, Formats::date(f.to)}};
}

// Quantities and amounts per goods item read positive for sales, so returns in the same period
// lower them. Each divisor of zero becomes one, which leaves the total itself. Example: snum 4,
// scost 20, smoney 32 give avgcost 5, avgsprice 8, sml 12 and mll 0.375. Goods are grouped, joined
// and ordered through caseKey() on both sides, so ids differing only in case meet.
const QString Margin =
    u"select T3.goodsid,T3.goodsname,T3.unit,M.snum,M.scost,M.smoney,"
    "M.scost/(case when M.snum=0 then 1 else M.snum end) as avgcost,"
    "M.smoney/(case when M.snum=0 then 1 else M.snum end) as avgsprice,"
    "M.smoney-M.scost as sml,"
    "(M.smoney-M.scost)/(case when M.smoney=0 then 1 else M.smoney end) as mll "
    "from goodsinfo T3,(select "_s +
    ReportQuery::caseKey(u"T1.goodsid"_s) +
    u" as goodsid,sum(-1*T1.goodscost*T1.num) as scost,"
    "sum(-1*T1.num) as snum,sum(-1*T1.num*T1.reprice) as smoney from transinfo T2,transdetail T1 "
    "where T1.transcode=T2.transcode and T2.transtype like :tt and "_s +
    ReportQuery::choosing(u"T2.operid"_s, u"opid"_s) + u" and "_s +
    ReportQuery::choosing(u"T2.csid"_s, u"csid"_s) +
    u" and T2.transdate>=:d1 and T2.transdate<=:d2 group by "_s +
    ReportQuery::caseKey(u"T1.goodsid"_s) + u") M where M.goodsid="_s +
    ReportQuery::caseKey(u"T3.goodsid"_s) + u" and "_s +
    ReportQuery::searching(u"T3.goodsid,T3.goodsname,T3.jianma,T3.barcode"_s) + u" and "_s +
    ReportQuery::choosing(u"T3.categoryid"_s, u"cid"_s) + u" order by "_s +
    ReportQuery::caseKey(u"T3.goodsid"_s);

// Every worker in workerinfo gets a row. His sales document totals in the period, together with
// his stored-value entries from client_fill_money, are summed through a union all, and coalesce
// gives zero to a worker with neither. :d1 and :d2 appear twice each and bind one value.
const QString OperatorSummary =
    u"select W.workerid,W.workername,coalesce(sum(TB.money),0) as totalmoney from workerinfo W "
    "left join (select operid,transmoney as money from transinfo where transdate>=:d1 "
    "and transdate<=:d2 and transtype like :sales union all select operid,eventmoney as money "
    "from client_fill_money where eventdate>=:d1 and eventdate<=:d2) TB on W.workerid=TB.operid "
    "group by W.workerid,W.workername order by W.workerid"_s;

// Three kinds of rows per day, told apart by rowkind: 1 sums the payments per pay mode, 2 what the
// sales left unpaid (transmoney-factmoney, only where positive), 3 the stored-value entries. Kinds
// 2 and 3 have an empty pmid. "order by 1,2,3" sorts by date, then kind, then pay mode.
const QString OperatorDetail =
    u"select substr(T1.transdate,1,10) as transdate,1 as rowkind,T2.paymode as pmid,PM.paymode,"
    "sum(T2.paymoney) as paymoney from transinfo T1,trans_money_list T2,paymodeinfo PM "
    "where T1.transdate>=:d1 and T1.transdate<=:d2 and T1.transtype like :sales "
    "and T1.transcode=T2.transcode and PM.pmid=T2.paymode and T1.operid=:opid "
    "group by substr(T1.transdate,1,10),T2.paymode,PM.paymode "
    "union all select substr(transdate,1,10) as transdate,2 as rowkind,'' as pmid,"
    "'客户欠款' as paymode,"
    "sum(transmoney-factmoney) as paymoney from transinfo where transdate>=:d1 "
    "and transdate<=:d2 and transtype like :sales and (transmoney-factmoney)>0 "
    "and operid=:opid group by substr(transdate,1,10) "
    "union all select substr(eventdate,1,10) as transdate,3 as rowkind,'' as pmid,"
    "'会员充值' as paymode,"
    "sum(eventmoney) as paymoney from client_fill_money where eventdate>=:d1 "
    "and eventdate<=:d2 and operid=:opid group by substr(eventdate,1,10) "
    "order by 1,2,3"_s;

} // namespace

ReportDescription SalesAnalysis::documentFlow(Trade trade)
{
    const bool sales = trade == Trade::Sales;
    ReportDescription d;
    // Both trades open under the same object name; only the caption and the filter texts differ.
    d.objectName = u"TSaleNoReportFrm"_s;
    d.caption = sales ? u"销售流水帐"_s : u"商品采购流水帐报表"_s;
    d.party = sales ? ReportDescription::Party::Client : ReportDescription::Party::Supplier;
    d.types = {u"全部"_s, sales ? u"销售"_s : u"采购"_s, u"退货"_s};
    d.operators = true;
    d.categoryTree = true;
    d.searchLabel = Search;
    d.deletesDocuments = true;
    // Documents can be deleted from both flows, but edited only from the sales flow.
    d.editsDocuments = sales;
    d.columns = {
        {u"transdate"_s, u"日期"_s, {}, GridColumn::Footer::fixed(u"合计："_s)},
        {u"transtype"_s, u"单据类型"_s, {}, GridColumn::Footer::count(u"0条记录"_s)},
        {u"transcode"_s, u"单号"_s},
        {u"goodsid"_s, u"商品编码"_s},
        {u"goodsname"_s, u"商品品名"_s},
        {u"unit"_s, u"单位"_s},
        {u"goodsprice"_s, u"单价"_s},
        {u"rebate"_s, u"折扣"_s},
        {u"reprice"_s, u"折后单价"_s, Money},
        {u"num"_s, u"数量"_s},
        {u"nmoney"_s, u"金额"_s, Money, GridColumn::Footer::sum()},
        {u"csid"_s, sales ? u"客户编号"_s : u"供货商编号"_s},
        {u"clientname"_s, sales ? u"客户"_s : u"供货商"_s},
        {u"remark"_s, u"备注"_s},
    };
    // The lambda copies trade, so the description can outlive this call and still build the right
    // statement.
    d.query = [trade](const ReportFilter &f) {
        // "全部" covers both kinds of the trade, as "%销售%" and "%采购%" did.
        return ReportQuery(flowStatement(trade),
                           {{u"tt"_s, GoodsSalesReport::typePattern(trade, f.type)},
                            {u"opid"_s, ReportQuery::idOrAll(f.operatorId)},
                            {u"csid"_s, ReportQuery::idOrAll(f.partyId)},
                            {u"cid"_s, ReportQuery::idOrAll(f.categoryId)},
                            {u"q"_s, ReportQuery::contains(f.search)},
                            {u"d1"_s, ReportQuery::dayStart(f.from)},
                            {u"d2"_s, ReportQuery::dayEnd(f.to)}});
    };
    d.templateName = u"ssfloodrpt"_s;
    d.alias = u"frxDBD_Flood"_s;
    // The party name is trimmed only to test for emptiness. Example: "  " prints "全部", while " A"
    // prints as given, blanks included.
    d.variables = [sales](const ReportFilter &f) {
        const QString party = f.partyName.trimmed();
        ReportDescription::Variables v = period(f);
        v.append({u"报表名称"_s, sales ? u"销售流水帐报表"_s : u"采购流水帐报表"_s});
        v.append({u"名称"_s, (sales ? u"客户："_s : u"供应商："_s) +
                                 (party.isEmpty() ? u"全部"_s : f.partyName)});
        return v;
    };
    return d;
}

ReportDescription SalesAnalysis::goodsCategories(Trade trade)
{
    const bool sales = trade == Trade::Sales;
    ReportDescription d;
    d.objectName = u"TGoodsFLReportFrm"_s;
    d.caption = sales ? u"商品分类销售报表"_s : u"商品采购分类报表"_s;
    const QString act = sales ? u"销售"_s : u"采购"_s;
    // The first column is the category name; the six titles follow the field order of
    // totalsColumns().
    d.columns = totalsColumns({{u"category"_s, u"商品类别"_s}},
                              {u"实际"_s + act + u"数量"_s, u"实际"_s + act + u"金额"_s,
                               act + u"数量"_s, act + u"金额"_s, u"退货数量"_s, u"退货金额"_s});
    d.query = [trade](const ReportFilter &f) {
        // The lines reach their goods category through goodsinfo T3. The empty where leaves no
        // search, so no "q" is bound.
        const Grouping g{u"goods_category"_s,
                         u"GC.categoryid,GC.category"_s,
                         u"categoryid"_s,
                         u",goodsinfo T3"_s,
                         u" and T1.goodsid=T3.goodsid"_s,
                         u"T3.categoryid"_s,
                         QString()};
        return ReportQuery(totalsStatement(trade, g), totalsValues(trade, f));
    };
    d.templateName = u"spflrpt"_s;
    d.alias = u"frxDBDataset1"_s;
    // act is copied into the lambda, so the template's column titles match the grid's.
    d.variables = [sales, act](const ReportFilter &f) {
        ReportDescription::Variables v = period(f);
        v.append({u"报表名称"_s, sales ? u"商品分类销售报表"_s : u"商品分类采购报表"_s});
        v.append({u"实际数量"_s, u"实际"_s + act + u"数量"_s});
        v.append({u"实际金额"_s, u"实际"_s + act + u"金额"_s});
        v.append({u"数量"_s, act + u"数量"_s});
        v.append({u"金额"_s, act + u"金额"_s});
        return v;
    };
    return d;
}

ReportDescription SalesAnalysis::clientCategories()
{
    ReportDescription d;
    d.objectName = u"TCltFLReportFrm"_s;
    d.caption = u"会员分类消费报表"_s;
    d.columns = totalsColumns({{u"category"_s, u"客户类别"_s}},
                              {u"实际销售数量"_s, u"实际销售金额"_s, u"销售数量"_s, u"销售金额"_s,
                               u"退货数量"_s, u"退货金额"_s});
    d.query = [](const ReportFilter &f) {
        // The lines reach the client category through the document's party, T2.csid=T3.clientid;
        // purchases never join here, so the values are always those of sales.
        const Grouping g{u"client_category"_s,
                         u"GC.categoryid,GC.category"_s,
                         u"categoryid"_s,
                         u",clientinfo T3"_s,
                         u" and T2.csid=T3.clientid"_s,
                         u"T3.categoryid"_s,
                         QString()};
        return ReportQuery(totalsStatement(Trade::Sales, g), totalsValues(Trade::Sales, f));
    };
    d.templateName = u"cltflrtp"_s;
    d.alias = u"frxDBD_CltFL"_s;
    d.variables = [](const ReportFilter &f) { return period(f); };
    return d;
}

ReportDescription SalesAnalysis::parties(Trade trade)
{
    const bool sales = trade == Trade::Sales;
    ReportDescription d;
    d.objectName = u"TCltXFReportFrm"_s;
    d.caption = sales ? u"客户消费报表"_s : u"供应商采购报表"_s;
    d.searchLabel = u"查找内容："_s;
    d.searchName = u"txtfind"_s;
    d.searchPlace = ReportDescription::SearchPlace::WithFilters;
    d.searchRun = ReportDescription::SearchRun::Never;
    d.columns =
        totalsColumns({{u"clientid"_s, sales ? u"客户编号"_s : u"供货商编号"_s},
                       {u"clientname"_s, sales ? u"客户名称"_s : u"供货商名称"_s}},
                      sales ? QStringList{u"实际消费数量"_s, u"实际消费金额"_s, u"消费数量"_s,
                                          u"消费金额"_s, u"退货数量"_s, u"退货金额"_s}
                            : QStringList{u"实际采购数量"_s, u"实际采购金额"_s, u"采购数量"_s,
                                          u"采购金额"_s, u"退货数量"_s, u"退货金额"_s});
    d.query = [trade, sales](const ReportFilter &f) {
        // The supplier columns are aliased to clientid and clientname, so one set of grid columns
        // and one template serve both trades.
        const QString columns = sales ? u"GC.clientid,GC.clientname"_s
                                      : u"GC.Supplierid as clientid,GC.Supplier as clientname"_s;
        // This where searches the parties themselves, after the join, so a party matching the text
        // is kept even when nothing moved.
        const QString where =
            u" where "_s + ReportQuery::searching(sales ? u"GC.clientid,GC.clientname"_s
                                                        : u"GC.Supplierid,GC.Supplier"_s);
        QVariantHash values = totalsValues(trade, f);
        values.insert(u"q"_s, ReportQuery::contains(f.search));
        // The groups are the parties, reached straight from T2.csid, so no extra line tables or
        // join conditions are needed.
        const Grouping g{sales ? u"clientinfo"_s : u"Supplierinfo"_s,
                         columns,
                         sales ? u"clientid"_s : u"Supplierid"_s,
                         QString(),
                         QString(),
                         u"T2.csid"_s,
                         where};
        return ReportQuery(totalsStatement(trade, g), values);
    };
    d.templateName = u"cltxfrpt"_s;
    d.alias = u"frxDBD_CltXF"_s;
    d.variables = [sales](const ReportFilter &f) {
        ReportDescription::Variables v = period(f);
        v.append({u"报表标题"_s, sales ? u"客户销售报表"_s : u"供应商采购报表"_s});
        v.append({u"名称"_s, sales ? u"客户名称"_s : u"供应商名称"_s});
        v.append({u"销采"_s, sales ? u"销售"_s : u"采购"_s});
        return v;
    };
    return d;
}

ReportDescription SalesAnalysis::margin()
{
    ReportDescription d;
    d.objectName = u"TSaleMLRptFrm"_s;
    d.caption = u"销售毛利报表"_s;
    d.party = ReportDescription::Party::Client;
    d.partyPicksOnClick = true;
    d.types = {u"全部"_s, u"销售"_s, u"退货"_s};
    d.operators = true;
    d.categoryTree = true;
    d.treeScope = ReportDescription::TreeScope::Clicked;
    d.searchLabel = Search;
    d.searchRun = ReportDescription::SearchRun::OnClick;
    const auto sum = GridColumn::Footer::sum();
    d.columns = {
        {u"goodsid"_s, u"商品编码"_s, {}, GridColumn::Footer::fixed(u"合计："_s)},
        {u"goodsname"_s, u"品名"_s},
        {u"unit"_s, u"单位"_s},
        {u"snum"_s, u"销售数量"_s, {}, sum},
        {u"avgcost"_s, u"平均成本"_s, Money},
        {u"scost"_s, u"总成本"_s, Money, sum},
        {u"avgsprice"_s, u"平均售价"_s, Money},
        {u"smoney"_s, u"销售金额"_s, Money, sum},
        {u"sml"_s, u"总毛利额"_s, Money, sum},
        {u"mll"_s, u"毛利率(%)"_s, u"0.00"_s},
    };
    // The type choice is read as a sales choice. Search and category apply to goodsinfo outside
    // the grouping, and operator, party and dates inside it.
    d.query = [](const ReportFilter &f) {
        return ReportQuery(Margin, {{u"tt"_s, GoodsSalesReport::typePattern(Trade::Sales, f.type)},
                                    {u"opid"_s, ReportQuery::idOrAll(f.operatorId)},
                                    {u"csid"_s, ReportQuery::idOrAll(f.partyId)},
                                    {u"d1"_s, ReportQuery::dayStart(f.from)},
                                    {u"d2"_s, ReportQuery::dayEnd(f.to)},
                                    {u"q"_s, ReportQuery::contains(f.search)},
                                    {u"cid"_s, ReportQuery::idOrAll(f.categoryId)}});
    };
    d.templateName = u"salemlrpt"_s;
    d.alias = u"frxDB_SaleML"_s;
    d.variables = [](const ReportFilter &f) {
        ReportDescription::Variables v = period(f);
        const QString party = f.partyName.trimmed();
        v.append({u"说明"_s, party.isEmpty() ? QString() : u"客户："_s + f.partyName});
        return v;
    };
    return d;
}

ReportDescription SalesAnalysis::operatorSummary()
{
    ReportDescription d;
    d.objectName = u"TOperSaleRptFrm"_s;
    d.caption = u"营业员销售报表"_s;
    d.runsAtOpening = true;
    d.appliesRights = false;
    // The name column carries the footer label, and the amount column sums the takings of all
    // listed workers.
    d.columns = {
        {u"workerid"_s, u"编号"_s, {}, {}, false},
        {u"workername"_s, u"营业员"_s, {}, GridColumn::Footer::fixed(u"合计："_s)},
        {u"totalmoney"_s, u"金额"_s, Money, GridColumn::Footer::sum()},
    };
    // "销售%" binds every document kind that begins with 销售, returns included, through the LIKE in
    // the statement.
    d.query = [](const ReportFilter &f) {
        return ReportQuery(OperatorSummary, {{u"d1"_s, ReportQuery::dayStart(f.from)},
                                             {u"d2"_s, ReportQuery::dayEnd(f.to)},
                                             {u"sales"_s, u"销售%"_s}});
    };
    d.alias = u"frxDBD_yyy"_s;
    d.variables = [](const ReportFilter &f) {
        ReportDescription::Variables v = period(f);
        v.append({u"报表名称"_s, u"营业员销售报表"_s});
        // The operator shown on the template is the filter's party name.
        v.append({u"营业员"_s, f.partyName});
        return v;
    };
    return d;
}

// The operator id is bound as given, not through idOrAll(): the statement compares with "=", so
// only that exact operator's rows come back.
ReportQuery SalesAnalysis::operatorDetail(const QString &operatorId, const QDate &from,
                                          const QDate &to)
{
    return ReportQuery(OperatorDetail, {{u"d1"_s, ReportQuery::dayStart(from)},
                                        {u"d2"_s, ReportQuery::dayEnd(to)},
                                        {u"sales"_s, u"销售%"_s},
                                        {u"opid"_s, operatorId}});
}

void SalesAnalysis::removeDocument(Database &db, const QString &transcode)
{
    // The header goes before its lines; if either execute() throws, commit() is never reached.
    DbTransaction work(db);
    db.execute(u"delete from transinfo where transcode=:tc"_s, {transcode});
    db.execute(u"delete from transdetail where transcode=:tc"_s, {transcode});
    work.commit();
}

} // namespace smpos
