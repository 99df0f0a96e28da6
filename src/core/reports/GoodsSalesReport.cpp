/*
 * Describes the goods sales and goods purchases reports from one statement builder. Per goods
 * item, it sums quantity and money over the chosen documents, sets the sign by trade and computes
 * an average price. describe() fills the columns and filters and binds the window's choices to the
 * statement's named parameters. typePattern() maps the type choice to a transtype pattern.
 */
#include "core/reports/GoodsSalesReport.h"

#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// Sales store goods leaving as negative quantities and money coming in as
// positive amounts, purchases the other way round: each report turns the one
// that would read negative.
QString statement(Trade trade)
{
    const QString sums = trade == Trade::Sales
                             ? u"sum(-1*T1.num) as cnum,sum(T1.nmoney) as cmoney"_s
                             : u"sum(T1.num) as cnum,-1*sum(T1.nmoney) as cmoney"_s;
    // The same caseKey expression groups the lines and, in the outer join, matches goodsinfo, so
    // the keys compare alike on both sides.
    const QString goodsKey = ReportQuery::caseKey(u"T1.goodsid"_s);
    // reprice is cmoney/cnum, or 0 when cnum is 0: 4 units for 50 give 12.5. Goods whose net
    // quantity is within 0.000001 of zero are dropped after the join, and the category and search
    // filters apply to goodsinfo rather than to the lines.
    return u"select T3.goodsid,T3.goodsname,T3.jianma,T5.category,T3.unit,"
           "case when T4.cnum=0 then 0 else T4.cmoney/T4.cnum end as reprice,T4.cnum,T4.cmoney "
           "from goodsinfo T3,(select "_s +
           goodsKey + u" as goodsid,"_s + sums +
           u" from transinfo T2,transdetail T1 where T1.transcode=T2.transcode "
           "and T2.transtype like :tt and "_s +
           ReportQuery::choosing(u"T2.csid"_s, u"csid"_s) + u" and "_s +
           ReportQuery::choosing(u"T2.operid"_s, u"opid"_s) +
           u" and T2.transdate>=:d1 and T2.transdate<=:d2 group by "_s + goodsKey +
           u") T4,goods_category T5 where T4.goodsid="_s + ReportQuery::caseKey(u"T3.goodsid"_s) +
           u" and T3.categoryid=T5.categoryid and abs(T4.cnum)>0.000001 and "_s +
           ReportQuery::choosing(u"T3.categoryid"_s, u"cid"_s) + u" and "_s +
           ReportQuery::searching(u"T3.goodsid,T3.goodsname,T3.jianma"_s) + u" order by "_s +
           ReportQuery::caseKey(u"T3.goodsid"_s);
}

} // namespace

QString GoodsSalesReport::typePattern(Trade trade, int type)
{
    const bool sales = trade == Trade::Sales;
    // 1 and 2 pick one exact type; any other value, 0 included, gives the trade's prefix pattern,
    // which matches every transtype that begins with it.
    switch (type) {
    case 1:
        return sales ? u"销售出库"_s : u"采购入库"_s;
    case 2:
        return sales ? u"销售退货"_s : u"采购退货"_s;
    default:
        return sales ? u"销售%"_s : u"采购%"_s;
    }
}

ReportDescription GoodsSalesReport::describe(Trade trade)
{
    const bool sales = trade == Trade::Sales;
    const QString title = sales ? u"商品销售报表"_s : u"商品采购报表"_s;
    ReportDescription d;
    d.objectName = u"TGoodsSaleReportFrm"_s;
    d.caption = title;
    d.party = sales ? ReportDescription::Party::Client : ReportDescription::Party::Supplier;
    // The order of these choices is the type number that typePattern() reads.
    d.types = {u"全部"_s, sales ? u"销售"_s : u"采购"_s, u"退货"_s};
    d.operators = true;
    d.categoryTree = true;
    d.searchLabel = u"万能模糊查询（商品编号、条码、品名、简码）："_s;
    d.columns = {
        {u"goodsid"_s, u"商品编码"_s, {}, GridColumn::Footer::fixed(u"合计："_s)},
        {u"goodsname"_s, u"商品品名"_s},
        {u"unit"_s, u"单位"_s},
        {u"reprice"_s, u"平均单价"_s, u"￥0.00"_s},
        {u"cnum"_s, u"数量"_s},
        {u"cmoney"_s, u"金额"_s, u"￥0.00"_s, GridColumn::Footer::sum()},
    };
    d.query = [trade](const ReportFilter &f) {
        const QString q = ReportQuery::contains(f.search);
        return ReportQuery(statement(trade), {{u"tt"_s, typePattern(trade, f.type)},
                                              {u"csid"_s, ReportQuery::idOrAll(f.partyId)},
                                              {u"opid"_s, ReportQuery::idOrAll(f.operatorId)},
                                              {u"d1"_s, ReportQuery::dayStart(f.from)},
                                              {u"d2"_s, ReportQuery::dayEnd(f.to)},
                                              {u"cid"_s, ReportQuery::idOrAll(f.categoryId)},
                                              {u"q"_s, q}});
    };
    d.templateName = u"ssrpt"_s;
    d.alias = u"frxDB_SSrpt"_s;
    // 说明 stays empty when no party is chosen; otherwise the party name follows a client or
    // supplier label chosen by trade.
    d.variables = [sales, title](const ReportFilter &f) {
        const QString party = f.partyName.trimmed();
        return ReportDescription::Variables{
            {u"报表名称"_s, title},
            {u"开始日期"_s, Formats::date(f.from)},
            {u"结束日期"_s, Formats::date(f.to)},
            {u"说明"_s,
             party.isEmpty() ? QString() : (sales ? u"客户："_s : u"供应商："_s) + party},
        };
    };
    return d;
}

} // namespace smpos
