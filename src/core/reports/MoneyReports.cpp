/*
 * Describes the stored-value top-up ledger: a fixed statement joins top-up entries with their
 * client and operator, and topUps() binds the search, the period and the entry type.
 */
#include "core/reports/MoneyReports.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// An entry whose client or operator no longer exists drops out of the join.
const QString TopUps =
    u"select T1.clientid,T1.eventmoney,T1.eventtype,T1.eventdate,T1.remark,T1.operid,"
    "T2.clientname,T3.workername from client_fill_money T1,clientinfo T2,workerinfo T3 "
    "where T1.clientid=T2.clientid and T1.operid=T3.workerid and "_s +
    ReportQuery::searching(u"T2.clientid,T2.clientname,T2.jianma,T1.remark"_s) +
    u" and T1.eventdate>=:d1 and T1.eventdate<=:d2 and T1.eventtype=:topup "
    "order by T1.eventdate"_s;

} // namespace

ReportDescription MoneyReports::topUps()
{
    ReportDescription d;
    d.objectName = u"TFillMoneyFloodFrm"_s;
    d.caption = u"充值流水帐"_s;
    d.searchLabel = u"模糊查询："_s;
    d.searchName = u"lbledt1"_s;
    d.searchPlace = ReportDescription::SearchPlace::WithFilters;
    // The search text is read only when a run starts, and the report runs once as the window
    // opens.
    d.searchRun = ReportDescription::SearchRun::Never;
    d.runsAtOpening = true;
    d.appliesRights = false;
    d.columns = {
        {u"eventdate"_s, u"日期"_s, {}, GridColumn::Footer::fixed(u"合计："_s)},
        {u"clientid"_s, u"客户编号"_s},
        {u"clientname"_s, u"客户名称"_s},
        {u"eventmoney"_s, u"充值金额"_s, u"￥0.00"_s, GridColumn::Footer::sum()},
        {u"workername"_s, u"操作员"_s},
        {u"remark"_s, u"备注"_s},
    };
    d.query = [](const ReportFilter &f) {
        // Binding :topup to 充值 limits the ledger to that eventtype; :d1 and :d2 come from
        // ReportQuery::dayStart and dayEnd of the period.
        return ReportQuery(TopUps, {{u"q"_s, ReportQuery::contains(f.search)},
                                    {u"d1"_s, ReportQuery::dayStart(f.from)},
                                    {u"d2"_s, ReportQuery::dayEnd(f.to)},
                                    {u"topup"_s, u"充值"_s}});
    };
    return d;
}

} // namespace smpos
