/*
 * Builds the made-up data the template designer previews with. data picks one of three fixed row
 * tables by base name. variables builds a lookup by name and row from several sources: fixed
 * values per template, the shop's name, address and phone, row fields for labels, and, when none
 * of these match, the template's own declared variable name. Both functions are static, and
 * variables calls data again to get the rows its lookup captures.
 */
#include "gui/maintenance/TemplateSamples.h"

#include "core/text/ChineseMoney.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// The line table of the bill windows: goodsid, goodsname, unit, ckprice,
// rebate, saleprice, salecount, totalmoney.
TemplateData billLines()
{
    // totalmoney is saleprice times salecount, for example 49.4 × 5 = 247.0. The three rows sum to
    // 508.6, which capitals spells out for the bill templates.
    return TemplateData(
        u"frxDB_bill"_s,
        {u"goodsid"_s, u"goodsname"_s, u"unit"_s, u"ckprice"_s, u"rebate"_s, u"saleprice"_s,
         u"salecount"_s, u"totalmoney"_s},
        {
            {u"000101"_s, u"农夫山泉饮用天然水550ml"_s, u"瓶"_s, 1.2, 1.0, 1.2, 48.0, 57.6},
            {u"000102"_s, u"康师傅红烧牛肉面"_s, u"箱"_s, 52.0, 0.95, 49.4, 5.0, 247.0},
            {u"000215"_s, u"金龙鱼大豆油5L"_s, u"桶"_s, 68.0, 1.0, 68.0, 3.0, 204.0},
        });
}

TemplateData receiptLines()
{
    // The third row is a weighed item with a fractional count: 1.25 kg at 8.8 gives 11.0, and it
    // has no spec or barcode.
    return TemplateData(u"frxDB_pos"_s,
                        {u"goodsid"_s, u"goodsname"_s, u"unit"_s, u"saleprice"_s, u"ckprice"_s,
                         u"rebate"_s, u"totalmoney"_s, u"salecount"_s, u"reprice"_s, u"spec"_s,
                         u"barcode"_s},
                        {
                            {u"000101"_s, u"农夫山泉饮用天然水550ml"_s, u"瓶"_s, 2.0, 1.2, 1.0, 4.0,
                             2.0, 2.0, u"550ml"_s, u"6921168509256"_s},
                            {u"000102"_s, u"康师傅红烧牛肉面"_s, u"袋"_s, 4.5, 3.2, 1.0, 4.5, 1.0,
                             4.5, u"105g"_s, u"6900873000129"_s},
                            {u"000330"_s, u"散装红富士苹果"_s, u"kg"_s, 8.8, 6.0, 1.0, 11.0, 1.25,
                             8.8, QString(), QString()},
                        });
}

TemplateData labels()
{
    // Every label row is selected and none is stopped.
    return TemplateData(
        u"frxDBD_bar"_s,
        {u"issel"_s, u"goodsid"_s, u"goodsname"_s, u"barcode"_s, u"isstop"_s, u"price"_s},
        {
            {true, u"000101"_s, u"农夫山泉饮用天然水550ml"_s, u"6921168509256"_s, false, 2.0},
            {true, u"000102"_s, u"康师傅红烧牛肉面"_s, u"6900873000129"_s, false, 4.5},
            {true, u"000215"_s, u"金龙鱼大豆油5L"_s, u"6948195800125"_s, false, 79.9},
        });
}

QString capitals(const TemplateData &lines)
{
    // Sums totalmoney over all the rows before converting.
    return ChineseMoney::capitals(lines.sum(u"totalmoney"_s));
}

} // namespace

TemplateData TemplateSamples::data(const QString &baseName, const ReportTemplate &report)
{
    if (baseName == u"pos"_s)
        return receiptLines();
    if (baseName == u"stockinoutrpt"_s || baseName == u"otherchangerpt"_s)
        return billLines();
    if (baseName == u"barcoderpt"_s)
        return labels();
    // With no fields but three rows, a data band in an unknown template still repeats three times
    // in the preview.
    return TemplateData(report.dataAlias(), {}, {{}, {}, {}});
}

TemplateVariables::RowLookup TemplateSamples::variables(const QString &baseName,
                                                        const ReportTemplate &report)
{
    TemplateVariables values;
    // Only pos, stockinoutrpt and otherchangerpt get values of their own; barcoderpt and unknown
    // templates get just the shop values below.
    if (baseName == u"pos"_s) {
        values.set(u"会员编号"_s, u"000"_s);
        values.set(u"会员名称"_s, u"散客"_s);
        values.set(u"销售单号"_s, u"XS202401150001"_s);
        values.set(u"收银员"_s, u"001"_s);
        values.set(u"支付金额"_s, u"20.00"_s);
        values.set(u"优惠金额"_s, u"0.00"_s);
        values.set(u"找零"_s, u"0.50"_s);
        values.set(u"标题"_s, u"欢迎光临"_s);
        values.set(u"脚注"_s, u"谢谢惠顾，欢迎再来！\n请妥善保管小票"_s);
    } else if (baseName == u"stockinoutrpt"_s) {
        values.set(u"单据名称"_s, u"采购入库单"_s);
        values.set(u"单据编号"_s, u"CG202401150001"_s);
        values.set(u"供应商编号"_s, u"GYS001"_s);
        values.set(u"供应商名称"_s, u"城东食品批发部"_s);
        values.set(u"开单日期"_s, u"2024-01-15"_s);
        values.set(u"操作员"_s, u"001"_s);
        values.set(u"大写合计"_s, capitals(billLines()));
        values.set(u"备注信息"_s, u"月初补货"_s);
    } else if (baseName == u"otherchangerpt"_s) {
        values.set(u"单据编号"_s, u"QT202401150001"_s);
        values.set(u"变动类型"_s, u"报损出库"_s);
        values.set(u"开单日期"_s, u"2024-01-15"_s);
        values.set(u"操作员"_s, u"001"_s);
        values.set(u"大写合计"_s, capitals(billLines()));
        values.set(u"备注信息"_s, u"过期商品"_s);
    }
    // Set for every template, after the values of the template itself.
    values.set(u"单位名称"_s, u"示例超市"_s);
    values.set(u"单位地址"_s, u"幸福路 88 号"_s);
    values.set(u"单位电话"_s, u"0571-88888888"_s);

    const QStringList declared = report.variables();
    const TemplateData rows = data(baseName, report);
    const bool isLabel = baseName == u"barcoderpt"_s;
    // The lambda captures values, declared, rows and isLabel by value, so it keeps working after
    // this function returns and report is gone.
    return [values, declared, rows, isLabel](const QString &name, int row) -> QVariant {
        // A row below zero skips the row lookup, and these two names fall through to the fixed
        // values and declared names.
        if (isLabel && row >= 0) {
            // The label window answers these from the row being printed.
            if (name == u"编码或条码"_s)
                return rows.value(row, u"barcode"_s);
            if (name == u"商品名称"_s)
                return rows.value(row, u"goodsname"_s);
        }
        const QVariant value = values.value(name);
        if (value.isValid())
            return value;
        // A name matches case-insensitively and the answer is the declared spelling; a name
        // neither set nor declared gives an invalid QVariant.
        for (const QString &variable : declared) {
            if (variable.compare(name, Qt::CaseInsensitive) == 0)
                return variable;
        }
        return {};
    };
}

} // namespace smpos
