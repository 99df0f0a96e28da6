/*
 * Builds the day and month business report from one SQL statement, which sums documents, other
 * income and expense, and member top-ups per day or per month. describe() wraps that statement
 * with the columns, the parameters taken from the filter, and the print variables. Only the
 * grouping width, the widened dates and the titles differ between the two periods.
 */
#include "core/reports/BusinessSummary.h"

#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// The documents come summed per day and type from trans_day_total, which
// triggers keep exact, so a year reads a few hundred rows rather than every
// document and line of it; the cost of sales is summed there from the lines.
// Income, expense and top-ups come from their own tables, each limited to the
// range on its own.
QString statement(int length)
{
    // Costinfo and client_fill_money rows are grouped on the first `length` characters of their
    // eventdate, the same width used for transday, so all three sources fall into the same
    // transdate groups.
    const QString ed = u"substr(eventdate,1,%1)"_s.arg(length);
    // These two tables are limited by :d1 and :d2, which are timestamps for the period's first and
    // last day, while trans_day_total is limited by the :day1 and :day2 date texts.
    const QString events = u" where eventdate>=:d1 and eventdate<=:d2"_s;
    // Each union row carries its amount in its own column and zeros in the rest, so grouping by
    // transdate sums each column separately; the outer select derives ml = xs-xt-yh-cb, ly =
    // xs-xt-yh, sml = xs-xt-cb and qk = xs-xt-yh-fc. With xs 100, xt 10, yh 5, cb 60 and fc 80
    // this gives ly 85, ml 25 and qk 5. Discounts and received money count only for the two exact
    // sale types, while cost counts for every type matching :sales.
    return u"select transdate,cg,ct,xs,xt,inmoney,outmoney,yh,cb,cz,fc,(xs-xt-yh-cb) as ml,"
           "(xs-xt-yh) as ly,(xs-xt-cb) as sml,(xs-xt-yh-fc) as qk from ("
           "select transdate,sum(cg) as cg,sum(ct) as ct,sum(xs) as xs,sum(xt) as xt,"
           "sum(inmoney) as inmoney,sum(outmoney) as outmoney,sum(yh) as yh,sum(cb) as cb,"
           "sum(cz) as cz,sum(fc) as fc from (select "_s +
           u"substr(transday,1,%1)"_s.arg(length) +
           u" as transdate,"
           "case when transtype=:purchase then -1*transmoney else 0 end as cg,"
           "case when transtype=:purchaseReturn then transmoney else 0 end as ct,"
           "case when transtype=:sale then transmoney else 0 end as xs,"
           "case when transtype=:saleReturn then -1*transmoney else 0 end as xt,"
           "0 as inmoney,0 as outmoney,"
           "case when transtype=:sale or transtype=:saleReturn then yhmoney else 0 end as yh,"
           "case when transtype like :sales then -1*costmoney else 0 end as cb,"
           "0 as cz,"
           "case when transtype=:sale or transtype=:saleReturn then factmoney else 0 end as fc "
           "from trans_day_total where transday>=:day1 and transday<=:day2 "
           "and (transtype=:purchase or transtype=:purchaseReturn or transtype like :sales) "
           "union all select "_s +
           ed +
           u" as transdate,0 as cg,0 as ct,0 as xs,0 as xt,inmoney,outmoney,0 as yh,0 as cb,"
           "0 as cz,0 as fc from costinfo"_s +
           events + u" union all select "_s + ed +
           u" as transdate,0 as cg,0 as ct,0 as xs,0 as xt,0 as inmoney,0 as outmoney,0 as yh,"
           "0 as cb,eventmoney as cz,0 as fc from client_fill_money"_s +
           events + u") TB0 group by transdate) TB1 order by transdate"_s;
}

} // namespace

QStringList BusinessSummary::monthPresets()
{
    return {u"当月"_s, u"上月"_s, u"当年"_s, u"上年"_s, u"所有"_s};
}

ReportDescription BusinessSummary::describe(Period period)
{
    const bool daily = period == Period::Day;
    const QString money = u"￥0.00"_s;
    const auto sum = GridColumn::Footer::sum();
    ReportDescription d;
    d.objectName = u"TDayReportFrm"_s;
    d.caption = u"营业统计分析"_s;
    d.columns = {
        {u"transdate"_s, u"日期"_s, {}, GridColumn::Footer::fixed(u"合计"_s)},
        {u"cg"_s, u"采购|采购金额"_s, money, sum},
        {u"ct"_s, u"采购|退货金额"_s, {}, sum},
        {u"xs"_s, u"销售|销售金额"_s, money, sum},
        {u"xt"_s, u"销售|退货金额"_s, {}, sum},
        {u"yh"_s, u"销售|优惠金额"_s, {}, sum},
        {u"ly"_s, u"销售|实际销售"_s, money, sum},
        {u"ml"_s, u"销售|销售毛利"_s, money, sum},
        {u"fc"_s, u"销售|已收金额"_s, {}, sum},
        {u"qk"_s, u"销售|欠款"_s, {}, sum},
        {u"outmoney"_s, u"营业外支出/收入|支出"_s, money, sum},
        {u"inmoney"_s, u"营业外支出/收入|收入"_s, money, sum},
        {u"cz"_s, u"会员|会员充值"_s, {}, sum},
    };
    d.query = [daily](const ReportFilter &f) {
        // A month page takes the whole months of its two dates.
        const QDate from = daily ? f.from : QDate(f.from.year(), f.from.month(), 1);
        const QDate to = daily ? f.to : QDate(f.to.year(), f.to.month(), f.to.daysInMonth());
        // Ten characters of the day text keep each day apart and seven merge the days of a month;
        // both kinds of limit, timestamps and date texts, come from the widened dates.
        return ReportQuery(statement(daily ? 10 : 7), {{u"d1"_s, ReportQuery::dayStart(from)},
                                                       {u"d2"_s, ReportQuery::dayEnd(to)},
                                                       {u"day1"_s, Formats::date(from)},
                                                       {u"day2"_s, Formats::date(to)},
                                                       {u"sale"_s, u"销售出库"_s},
                                                       {u"saleReturn"_s, u"销售退货"_s},
                                                       {u"purchase"_s, u"采购入库"_s},
                                                       {u"purchaseReturn"_s, u"采购退货"_s},
                                                       {u"sales"_s, u"销售%"_s}});
    };
    d.templateName = u"yingyerpt"_s;
    d.alias = u"frxDBD_yingye"_s;
    // The report title and the first column's label follow the period; the dates shown are the
    // ones chosen, not the widened month bounds.
    d.variables = [daily](const ReportFilter &f) {
        return ReportDescription::Variables{
            {u"报表名称"_s, daily ? u"日营业报表"_s : u"月营业报表"_s},
            {u"开始日期"_s, Formats::date(f.from)},
            {u"结束日期"_s, Formats::date(f.to)},
            {u"日月"_s, daily ? u"日期"_s : u"月份"_s},
        };
    };
    return d;
}

} // namespace smpos
