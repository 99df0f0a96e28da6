#pragma once

#include "core/reports/ReportDescription.h"

namespace smpos {

class Database;

// The sales analysis reports, each also for purchases where it has a twin:
// the line-by-line document flow, totals per goods category, per client
// category and per client or supplier, the gross margin per goods item and
// the takings per operator.
class SalesAnalysis
{
public:
    // "销售流水帐" / "商品采购流水帐报表": one row per document line, issues
    // positive and returns negative.
    static ReportDescription documentFlow(Trade trade);
    // "商品分类销售报表" / "商品采购分类报表": every goods category with what
    // went out, came back and the net.
    static ReportDescription goodsCategories(Trade trade);
    // "会员分类消费报表": the same per client category.
    static ReportDescription clientCategories();
    // "客户消费报表" / "供应商采购报表": the same per client or supplier.
    static ReportDescription parties(Trade trade);
    // "销售毛利报表": quantity, cost, sales and margin per goods item.
    static ReportDescription margin();
    // "营业员销售报表": every operator with his sales and stored-value movements.
    static ReportDescription operatorSummary();
    // The detail of one operator: per day his payments per mode, what his
    // sales left unpaid ("客户欠款") and his stored-value movements ("会员充值").
    static ReportQuery operatorDetail(const QString &operatorId, const QDate &from,
                                      const QDate &to);

    // The document flow's "删除单据": the document's header and lines go
    // together or not at all.
    static void removeDocument(Database &db, const QString &transcode);
    static QString removeQuestion() { return QStringLiteral("确定要删除选择的单据吗？"); }
    // The detail rows drawn on their own colour.
    static QString unpaidMode() { return QStringLiteral("客户欠款"); }
};

} // namespace smpos
