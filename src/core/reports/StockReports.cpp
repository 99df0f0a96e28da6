/*
 * Builds the ReportDescription of each stock report: current stock, the movement summary over a
 * period, other stock changes and the stock warning. Each pairs a statement with a query callback
 * that binds its named values from the ReportFilter, plus grid columns, a print template and its
 * variables. MovementSummary derives the opening stock from the stock on hand and the lines dated
 * from the start on. OtherChanges is completed per run with one transcode prefix test for each
 * document kind chosen.
 */
#include "core/reports/StockReports.h"

#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// Display formats: money with a currency sign and two places, quantities with one place.
const QString Money = u"￥0.00"_s;
const QString Quantity = u"0.0"_s;
const QString Search = u"万能模糊查询（商品编号、条码、品名、简码）："_s;

// The inner join drops goods whose category is not in goods_category; the left join keeps goods
// without a stock row, at zero. Example: costprice 2.5 and 4 on hand give summoney 10.
const QString CurrentStock =
    u"select T1.goodsid,T1.categoryid,T1.remark,T1.jianma,T1.barcode,T1.goodsname,T1.unit,"
    "T1.spec,T1.costprice,coalesce(S.num,0) as sumnum,T1.costprice*coalesce(S.num,0) as summoney,"
    "GC.category from goodsinfo T1 inner join goods_category GC on T1.categoryid=GC.categoryid "
    "left join goods_stock S on S.goodsid=T1.goodsid where "_s +
    ReportQuery::searching(u"T1.goodsid,T1.goodsname,T1.jianma,T1.barcode"_s) + u" and "_s +
    ReportQuery::choosing(u"T1.categoryid"_s, u"cid"_s) + u" order by T1.goodsid"_s;

// The opening stock is the stock on hand less everything dated from the
// start on, so only the lines from the start date are read, not the whole
// history before it. The cross join keeps the documents of the period as the
// outer loop: grouped by goods, SQLite would otherwise walk every line in
// goods order to spare itself a sort, and look up each line's document.
const QString MovementSummary =
    u"select TB1.goodsid,TB1.categoryid,TB1.goodsname,"
    "coalesce(S.num,0)-coalesce(M.later,0) as qc,coalesce(M.cr,0) as cr,coalesce(M.ct,0) as ct,"
    "coalesce(M.xs,0) as xs,coalesce(M.xt,0) as xt,coalesce(S.num,0) as qm "
    "from goodsinfo TB1 left join goods_stock S on "_s +
    ReportQuery::caseKey(u"S.goodsid"_s) + u"="_s + ReportQuery::caseKey(u"TB1.goodsid"_s) +
    u" left join (select "_s + ReportQuery::caseKey(u"T1.goodsid"_s) +
    u" as goodsid,sum(T1.num) as later,"
    "sum(case when T2.transdate<=:d2 and T2.transtype=:purchase then T1.num else 0 end) as cr,"
    "sum(case when T2.transdate<=:d2 and T2.transtype=:purchaseReturn then T1.num else 0 end) "
    "as ct,"
    "sum(case when T2.transdate<=:d2 and T2.transtype=:sale then -1*T1.num else 0 end) as xs,"
    "sum(case when T2.transdate<=:d2 and T2.transtype=:saleReturn then T1.num else 0 end) as xt "
    "from transinfo T2 cross join transdetail T1 where T1.transcode=T2.transcode "
    "and T2.transdate>=:d1 group by "_s +
    ReportQuery::caseKey(u"T1.goodsid"_s) + u") M on M.goodsid="_s +
    ReportQuery::caseKey(u"TB1.goodsid"_s) + u" where "_s +
    ReportQuery::searching(u"TB1.goodsid,TB1.goodsname,TB1.jianma,TB1.barcode"_s) + u" and "_s +
    ReportQuery::choosing(u"TB1.categoryid"_s, u"cid"_s) + u" order by "_s +
    ReportQuery::caseKey(u"TB1.goodsid"_s);

// %1 receives the prefix tests built in otherChanges(). arg() replaces only %1, so the "'%%'" and
// "'%'" inside the searching() and choosing() conditions survive. summoney shows the amount with
// its sign turned.
const QString OtherChanges =
    u"select T2.remark,T2.transtype,T3.goodsname,T3.unit,substr(T2.transdate,1,10) as transdate,"
    "T1.id,T1.transcode,T1.goodsid,T1.goodscost,T1.goodsprice,T1.rebate,T1.reprice,T1.num,"
    "T1.nmoney,-1*T1.nmoney as summoney from transdetail T1,transinfo T2,goodsinfo T3 "
    "where T1.transcode=T2.transcode and T1.goodsid=T3.goodsid and (%1) "
    "and T2.transdate>=:d1 and T2.transdate<=:d2 and "_s +
    ReportQuery::choosing(u"T2.operid"_s, u"opid"_s) + u" and "_s +
    ReportQuery::searching(u"T3.goodsid,T3.goodsname,T3.jianma,T3.barcode,T1.transcode"_s) +
    u" and "_s + ReportQuery::choosing(u"T3.categoryid"_s, u"cid"_s) +
    u" order by T2.transdate,T1.transcode,T1.id"_s;

// upper lists goods at or above their maximum, otherwise at or below their minimum, and yjsl shows
// the limit compared. goods_stock is joined as an inner table, so goods without a stock row never
// appear.
QString warningStatement(bool upper)
{
    return u"select TB1.goodsid,TM.num as sumnum,TB2.category,TB1.goodsname,TB1.unit,"_s +
           (upper ? u"TB1.maxcount"_s : u"TB1.mincount"_s) +
           u" as yjsl from goods_stock TM,goodsinfo TB1,goods_category TB2 "
           "where TB2.categoryid=TB1.categoryid and TB1.goodsid=TM.goodsid and "_s +
           (upper ? u"TM.num>=TB1.maxcount"_s : u"TM.num<=TB1.mincount"_s) + u" and "_s +
           ReportQuery::searching(u"TB1.goodsid,TB1.goodsname,TB1.jianma,TB1.barcode"_s) +
           u" and "_s + ReportQuery::choosing(u"TB1.categoryid"_s, u"cid"_s) +
           u" order by TB1.goodsid"_s;
}

// Only kind 1 titles the limit as the upper one; any other kind titles it as the lower, matching
// warningStatement() for an option other than 1.
QList<GridColumn> warningColumns(int kind)
{
    return {
        {u"goodsid"_s, u"商品信息|商品编码"_s, {}, GridColumn::Footer::fixed(u"合计："_s)},
        {u"goodsname"_s, u"商品信息|商品品名"_s, {}, GridColumn::Footer::count(u"0个品种"_s)},
        {u"unit"_s, u"商品信息|单位"_s},
        {u"category"_s, u"商品信息|类别"_s},
        {u"yjsl"_s, kind == 1 ? u"库存信息|库存上限"_s : u"库存信息|库存下限"_s, Quantity},
        {u"sumnum"_s, u"库存信息|当前库存"_s, Quantity, GridColumn::Footer::sum()},
    };
}

} // namespace

ReportDescription StockReports::currentStock()
{
    ReportDescription d;
    d.objectName = u"TCurStorageReportFrm"_s;
    d.caption = u"当前库存报表"_s;
    // No period is offered: the statement reads the stock as it is now.
    d.dates = false;
    d.categoryTree = true;
    d.treeScope = ReportDescription::TreeScope::Clicked;
    d.searchLabel = Search;
    d.runsAtOpening = true;
    d.columns = {
        {u"goodsid"_s, u"商品信息|商品编码"_s, {}, GridColumn::Footer::fixed(u"合计："_s)},
        {u"goodsname"_s, u"商品信息|商品品名"_s, {}, GridColumn::Footer::count(u"0个品种"_s)},
        {u"unit"_s, u"商品信息|单位"_s},
        {u"spec"_s, u"商品信息|规格型号"_s},
        {u"category"_s, u"商品信息|类别"_s},
        {u"costprice"_s, u"库存信息|平均单价"_s, Money},
        {u"sumnum"_s, u"库存信息|数量"_s, {}, GridColumn::Footer::sum()},
        {u"summoney"_s, u"库存信息|金额"_s, Money, GridColumn::Footer::sum()},
    };
    d.query = [](const ReportFilter &f) {
        return ReportQuery(CurrentStock, {{u"q"_s, ReportQuery::contains(f.search)},
                                          {u"cid"_s, ReportQuery::idOrAll(f.categoryId)}});
    };
    d.templateName = u"curstoragerpt"_s;
    d.alias = u"frxDBD_CurStorage"_s;
    // The template takes no variables.
    d.variables = [](const ReportFilter &) { return ReportDescription::Variables{}; };
    return d;
}

ReportDescription StockReports::movementSummary()
{
    ReportDescription d;
    d.objectName = u"TWNStorageStatFrm"_s;
    d.caption = u"万能库存汇总报表"_s;
    d.categoryTree = true;
    d.searchLabel = Search;
    const auto sum = GridColumn::Footer::sum();
    d.columns = {
        {u"goodsid"_s, u"商品编号"_s, {}, GridColumn::Footer::fixed(u"合计："_s)},
        {u"goodsname"_s, u"品名"_s},
        {u"qc"_s, u"期初库存"_s, Quantity, sum},
        {u"cr"_s, u"采购入库"_s, Quantity, sum},
        {u"ct"_s, u"采购退货"_s, Quantity, sum},
        {u"xs"_s, u"销售出库"_s, Quantity, sum},
        {u"xt"_s, u"销售退货"_s, Quantity, sum},
        {u"qm"_s, u"期末库存"_s, Quantity, sum},
    };
    // The opening stock qc is the current stock less all lines dated from d1 on, including those
    // after d2, while cr, ct, xs and xt count only lines up to d2. Example: 50 on hand and +5 in
    // later lines give qc 45. qm is the stock on hand now; sales are negated to read positive.
    d.query = [](const ReportFilter &f) {
        return ReportQuery(MovementSummary, {{u"d1"_s, ReportQuery::dayStart(f.from)},
                                             {u"d2"_s, ReportQuery::dayEnd(f.to)},
                                             {u"purchase"_s, u"采购入库"_s},
                                             {u"purchaseReturn"_s, u"采购退货"_s},
                                             {u"sale"_s, u"销售出库"_s},
                                             {u"saleReturn"_s, u"销售退货"_s},
                                             {u"q"_s, ReportQuery::contains(f.search)},
                                             {u"cid"_s, ReportQuery::idOrAll(f.categoryId)}});
    };
    d.templateName = u"wnrpt"_s;
    d.alias = u"frxDBD_StorageHZ"_s;
    d.variables = [](const ReportFilter &f) {
        return ReportDescription::Variables{{u"开始日期"_s, Formats::date(f.from)},
                                            {u"结束日期"_s, Formats::date(f.to)}};
    };
    return d;
}

// Example: type 2 gives {"PD"}. Type 0 ("全部") or any value outside 1 to 6 gives all six prefixes.
QStringList StockReports::otherChangePrefixes(int type)
{
    // In the order of the type choice after "全部".
    static const QStringList prefixes{u"CS"_s, u"PD"_s, u"CZ"_s, u"DC"_s, u"DR"_s, u"QT"_s};
    if (type >= 1 && type <= prefixes.size())
        return {prefixes.at(type - 1)};
    return prefixes;
}

ReportDescription StockReports::otherChanges()
{
    ReportDescription d;
    d.objectName = u"TQtKcBdRptFrm"_s;
    d.caption = u"其它库存变动报表"_s;
    d.types = {u"全部"_s,     u"期初库存"_s, u"库存盘点"_s, u"拆分组装"_s,
               u"库存调出"_s, u"库存调入"_s, u"其它变动"_s};
    d.operators = true;
    d.operatorBoxName = u"ComboBox4"_s;
    d.categoryTree = true;
    d.treeScope = ReportDescription::TreeScope::Clicked;
    d.searchLabel = Search;
    d.runsAtOpening = true;
    d.columns = {
        {u"transdate"_s, u"日期"_s},
        {u"transtype"_s, u"类型"_s},
        {u"transcode"_s, u"单号"_s},
        {u"goodsid"_s, u"商品编号"_s},
        {u"goodsname"_s, u"品名"_s},
        {u"unit"_s, u"单位"_s},
        {u"goodscost"_s, u"单价"_s, Money},
        {u"num"_s, u"数量"_s, {}, GridColumn::Footer::sum()},
        {u"summoney"_s, u"金额"_s, Money, GridColumn::Footer::sum()},
        {u"remark"_s, u"备注"_s},
    };
    d.query = [](const ReportFilter &f) {
        QStringList prefixTests;
        // These five names are bound on every run; the prefix names are added below.
        QVariantHash values{{u"d1"_s, ReportQuery::dayStart(f.from)},
                            {u"d2"_s, ReportQuery::dayEnd(f.to)},
                            {u"opid"_s, ReportQuery::idOrAll(f.operatorId)},
                            {u"q"_s, ReportQuery::contains(f.search)},
                            {u"cid"_s, ReportQuery::idOrAll(f.categoryId)}};
        const QStringList prefixes = otherChangePrefixes(f.type);
        // Each prefix gets its own name, p0, p1 and so on. Example: type 0 gives "T1.transcode
        // like :p0 or … like :p5" with "CS%" through "QT%"; type 3 gives a single test bound to
        // "CZ%".
        for (qsizetype i = 0; i < prefixes.size(); ++i) {
            const QString name = u"p%1"_s.arg(i);
            prefixTests << u"T1.transcode like :"_s + name;
            values.insert(name, prefixes.at(i) + u'%');
        }
        return ReportQuery(OtherChanges.arg(prefixTests.join(u" or "_s)), values);
    };
    d.templateName = u"otherstoragebdrpt"_s;
    d.alias = u"frxDBD_OtherBD"_s;
    // An empty category name prints "所有类别"; a name of blanks is printed as given.
    d.variables = [](const ReportFilter &f) {
        return ReportDescription::Variables{
            {u"商品类别"_s, f.categoryName.isEmpty() ? u"所有类别"_s : f.categoryName},
            {u"开始日期"_s, Formats::date(f.from)},
            {u"结束日期"_s, Formats::date(f.to)}};
    };
    return d;
}

ReportDescription StockReports::warning()
{
    ReportDescription d;
    d.objectName = u"TStorageWorningFrm"_s;
    d.caption = u"库存预警报表"_s;
    d.dates = false;
    d.categoryTree = true;
    d.treeScope = ReportDescription::TreeScope::Clicked;
    d.optionLabel = u"预警类型："_s;
    d.options = {u"告急预警"_s, u"超限预警"_s};
    d.searchLabel = u"万能模糊查询："_s;
    d.runsAtOpening = true;
    d.appliesRights = false;
    // The columns shown before any run are those of option 0; columnsFor() rebuilds them for the
    // option of each run.
    d.columns = warningColumns(0);
    d.columnsFor = [](const ReportFilter &f) { return warningColumns(f.option); };
    // Option 1 is the upper-limit warning; every other option reads the lower limit.
    d.query = [](const ReportFilter &f) {
        return ReportQuery(warningStatement(f.option == 1),
                           {{u"q"_s, ReportQuery::contains(f.search)},
                            {u"cid"_s, ReportQuery::idOrAll(f.categoryId)}});
    };
    d.templateName = u"storageworningrpt"_s;
    d.alias = u"frxDBD_CurStorage"_s;
    // The two variables follow the same option test as the statement and the columns.
    d.variables = [](const ReportFilter &f) {
        const bool upper = f.option == 1;
        return ReportDescription::Variables{{u"预警类型"_s, upper ? u"超限预警"_s : u"告急预警"_s},
                                            {u"预警数量"_s, upper ? u"库存上限"_s : u"库存下限"_s}};
    };
    return d;
}

} // namespace smpos
