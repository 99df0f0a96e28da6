/*
 * Holds a second table of the same launcher pages and main menu, as flat records that carry a
 * caption and a number next to each command id. Four static button lists feed pages(). menu() is a
 * single flat list in which each entry names its menu's title, and an entry with caption "-", 0
 * and an empty id marks a separator. The object names, ids, order and button captions match
 * CommandList's pages, and the menu captions and keys match its commands.
 */
#include "gui/shell/CommandTable.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
using Button = NavigationFrame::Button;

// Each Button holds an object name, a caption, a number and a command id. The list is built on
// first use and kept for the program's lifetime.
const QList<Button> &businessButtons()
{
    // The captions are the short button captions, for example 拆分组装 and 应收应付管理, and not the longer
    // menu captions.
    static const QList<Button> b{
        {u"fcImageBtn1"_s, u"前台POS销售"_s, 101, u"pos"_s},
        {u"fcImageBtn3"_s, u"采购入库"_s, 102, u"purchase"_s},
        {u"fcImageBtn4"_s, u"采购退货"_s, 103, u"purchaseReturn"_s},
        {u"fcImageBtn9"_s, u"库存盘点"_s, 104, u"stocktaking"_s},
        {u"fcImageBtn11"_s, u"其它库存变动"_s, 105, u"otherStockChange"_s},
        {u"fcImageBtn12"_s, u"拆分组装"_s, 106, u"splitAssembly"_s},
        {u"fcImageBtn14"_s, u"应收应付管理"_s, 107, u"debts"_s},
        {u"fcImageBtn7"_s, u"销售单查询"_s, 108, u"salesLookup"_s},
        {u"fcImageBtn8"_s, u"其它收入/支出"_s, 109, u"otherCharges"_s},
        {u"fcImageBtn10"_s, u"日常提醒"_s, 111, u"reminders"_s},
        {u"fcImageBtn2"_s, u"销售开单"_s, 115, u"wholesale"_s},
        {u"fcImageBtn5"_s, u"商品促销活动管理"_s, 119, u"promotions"_s},
    };
    return b;
}

// The numbers on this page run from 201 to 216, one per button, in an order that differs from the
// object names.
const QList<Button> &reportButtons()
{
    static const QList<Button> b{
        {u"fcImageBtn7"_s, u"商品分类销售"_s, 201, u"categorySalesReport"_s},
        {u"fcImageBtn1"_s, u"商品销售报表"_s, 202, u"goodsSalesReport"_s},
        {u"fcImageBtn5"_s, u"商品销售流水帐"_s, 203, u"salesLedgerReport"_s},
        {u"fcImageBtn2"_s, u"会员分类消费"_s, 204, u"clientCategoryReport"_s},
        {u"fcImageBtn3"_s, u"会员消费报表"_s, 205, u"clientSpendingReport"_s},
        {u"fcImageBtn4"_s, u"付款分类报表"_s, 206, u"payModeReport"_s},
        {u"fcImageBtn11"_s, u"充值流水帐"_s, 207, u"topUpLedger"_s},
        {u"fcImageBtn12"_s, u"商品采购流水帐"_s, 208, u"purchaseLedgerReport"_s},
        {u"fcImageBtn9"_s, u"供应商采购报表"_s, 209, u"supplierPurchaseReport"_s},
        {u"fcImageBtn6"_s, u"商品分类采购"_s, 210, u"categoryPurchaseReport"_s},
        {u"fcImageBtn8"_s, u"商品采购报表"_s, 211, u"goodsPurchaseReport"_s},
        {u"fcImageBtn22"_s, u"万能库存报表"_s, 212, u"stockSummaryReport"_s},
        {u"fcImageBtn17"_s, u"其它库存变动"_s, 213, u"otherStockReport"_s},
        {u"fcImageBtn10"_s, u"当前库存报表"_s, 214, u"currentStockReport"_s},
        {u"fcImageBtn13"_s, u"营业统计分析"_s, 215, u"dailyReport"_s},
        {u"fcImageBtn21"_s, u"销售毛利报表"_s, 216, u"marginReport"_s},
    };
    return b;
}

// The numbers on this page run from 301 to 308, in the order of the list.
const QList<Button> &masterDataButtons()
{
    static const QList<Button> b{
        {u"fcImageBtn7"_s, u"商品类别"_s, 301, u"goodsCategories"_s},
        {u"fcImageBtn1"_s, u"商品资料"_s, 302, u"goods"_s},
        {u"fcImageBtn2"_s, u"客户类型"_s, 303, u"clientTypes"_s},
        {u"fcImageBtn3"_s, u"客户资料"_s, 304, u"clients"_s},
        {u"fcImageBtn4"_s, u"付款方式"_s, 305, u"payModes"_s},
        {u"fcImageBtn5"_s, u"供应商资料"_s, 306, u"suppliers"_s},
        {u"fcImageBtn6"_s, u"收支类型"_s, 307, u"inOutTypes"_s},
        {u"fcImageBtn8"_s, u"库存变动类型"_s, 308, u"stockChangeTypes"_s},
    };
    return b;
}

// The password button is the only launcher button whose number is 0. The other seven run from 401
// to 407.
const QList<Button> &systemButtons()
{
    static const QList<Button> b{
        {u"fcImageBtn1"_s, u"系统设置"_s, 401, u"settings"_s},
        {u"fcImageBtn2"_s, u"操作员设置"_s, 402, u"operators"_s},
        {u"fcImageBtn3"_s, u"报表设计"_s, 403, u"reportDesign"_s},
        {u"fcImageBtn4"_s, u"系统日志"_s, 404, u"sysLog"_s},
        {u"fcImageBtn5"_s, u"修改密码"_s, 0, u"password"_s},
        {u"fcImageBtn6"_s, u"数据库备份"_s, 405, u"backup"_s},
        {u"fcImageBtn7"_s, u"数据库恢复"_s, 406, u"restore"_s},
        {u"fcImageBtn8"_s, u"数据库清理"_s, 407, u"databaseCleanup"_s},
    };
    return b;
}
} // namespace

// The same four pages as CommandList::pages(), with the same object names in the same order, each
// filled from its static button list.
const QList<LauncherPage> &CommandTable::pages()
{
    static const QList<LauncherPage> p{
        {u"TransFrame1"_s, u"业务处理"_s, businessButtons()},
        {u"ReportCenterFrame1"_s, u"报表中心"_s, reportButtons()},
        {u"BaseSetupFrame1"_s, u"基础资料"_s, masterDataButtons()},
        {u"SysSetFrame1"_s, u"系统设置"_s, systemButtons()},
    };
    // The returned reference points at the static list, so it stays valid for the rest of the
    // program.
    return p;
}

// The six titles are built on every call, but they are only used while the static list is first
// initialized.
const QList<MenuEntry> &CommandTable::menu()
{
    const QString sys = u"系统设置"_s, base = u"基础资料"_s, biz = u"业务处理"_s,
                  rpt = u"统计报表"_s, tools = u"辅助工具"_s, help = u"软件帮助"_s;
    // The entries of each menu are consecutive and in display order, and the title field says
    // which menu each one joins. A command carries the same number here as on its launcher button,
    // for example 115 for the wholesale sale. Menu-only commands have their own numbers, such as
    // 116, 117, 110 and 217, or 0 when they have none. An optional fifth field gives the key, and
    // only F6, F5, F9 and F10 are set.
    static const QList<MenuEntry> m{
        {sys, u"系统设置"_s, 401, u"settings"_s},
        {sys, u"操作员设置"_s, 402, u"operators"_s},
        {sys, u"数据库清理"_s, 407, u"databaseCleanup"_s},
        {sys, u"报表修改"_s, 403, u"reportDesign"_s},
        {sys, u"-"_s, 0, {}},
        {sys, u"数据库备份"_s, 405, u"backup"_s},
        {sys, u"数据库恢复"_s, 406, u"restore"_s},
        {sys, u"-"_s, 0, {}},
        {sys, u"重新登录"_s, 0, u"relogin"_s},
        {sys, u"修改密码"_s, 0, u"password"_s},
        {sys, u"-"_s, 0, {}},
        {sys, u"退出系统"_s, 0, u"exit"_s},
        {base, u"商品类别"_s, 301, u"goodsCategories"_s},
        {base, u"商品资料"_s, 302, u"goods"_s},
        {base, u"兑换商品设置"_s, 0, u"exchangeGoods"_s},
        {base, u"打印商品条码"_s, 0, u"barcodeLabels"_s},
        {base, u"-"_s, 0, {}},
        {base, u"客户类型"_s, 303, u"clientTypes"_s},
        {base, u"客户资料"_s, 304, u"clients"_s},
        {base, u"-"_s, 0, {}},
        {base, u"付款方式"_s, 305, u"payModes"_s},
        {base, u"供应商资料"_s, 306, u"suppliers"_s},
        {base, u"收支类型"_s, 307, u"inOutTypes"_s},
        {base, u"库存变动类型"_s, 308, u"stockChangeTypes"_s},
        {biz, u"每日提醒"_s, 0, u"dailyReminders"_s},
        {biz, u"其它收入/支出"_s, 109, u"otherCharges"_s},
        {biz, u"-"_s, 0, {}},
        {biz, u"前台POS销售"_s, 101, u"pos"_s},
        {biz, u"积分兑换商品"_s, 0, u"pointsExchange"_s, QKeySequence(Qt::Key_F6)},
        {biz, u"会员充值"_s, 0, u"topUp"_s, QKeySequence(Qt::Key_F5)},
        {biz, u"-"_s, 0, {}},
        {biz, u"销售开单"_s, 115, u"wholesale"_s, QKeySequence(Qt::Key_F9)},
        {biz, u"销售退货"_s, 116, u"wholesaleReturn"_s, QKeySequence(Qt::Key_F10)},
        {biz, u"销售单查询"_s, 108, u"salesLookup"_s},
        {biz, u"-"_s, 0, {}},
        {biz, u"采购入库"_s, 102, u"purchase"_s},
        {biz, u"采购退货"_s, 103, u"purchaseReturn"_s},
        {biz, u"采购单查询"_s, 117, u"purchaseLookup"_s},
        {biz, u"-"_s, 0, {}},
        {biz, u"其它库存变动"_s, 105, u"otherStockChange"_s},
        {biz, u"商品拆分与组装"_s, 106, u"splitAssembly"_s},
        {biz, u"库存盘点"_s, 104, u"stocktaking"_s},
        {biz, u"-"_s, 0, {}},
        {biz, u"应收应付款管理"_s, 107, u"debts"_s},
        {biz, u"收入支出管理"_s, 110, u"inOutLedger"_s},
        {biz, u"商品促销活动管理"_s, 119, u"promotions"_s},
        {rpt, u"商品采购报表"_s, 211, u"goodsPurchaseReport"_s},
        {rpt, u"商品分类采购报表"_s, 210, u"categoryPurchaseReport"_s},
        {rpt, u"采购流水报表"_s, 208, u"purchaseLedgerReport"_s},
        {rpt, u"供应商采购报表"_s, 209, u"supplierPurchaseReport"_s},
        {rpt, u"-"_s, 0, {}},
        {rpt, u"商品销售报表"_s, 202, u"goodsSalesReport"_s},
        {rpt, u"商品分类销售报表"_s, 201, u"categorySalesReport"_s},
        {rpt, u"销售流水报表"_s, 203, u"salesLedgerReport"_s},
        {rpt, u"客户分类报表"_s, 204, u"clientCategoryReport"_s},
        {rpt, u"客户消费报表"_s, 205, u"clientSpendingReport"_s},
        {rpt, u"营业员销售报表"_s, 217, u"operatorSalesReport"_s},
        {rpt, u"-"_s, 0, {}},
        {rpt, u"万能库存报表"_s, 212, u"stockSummaryReport"_s},
        {rpt, u"当前库存报表"_s, 214, u"currentStockReport"_s},
        {rpt, u"其它库存变动报表"_s, 213, u"otherStockReport"_s},
        {rpt, u"销售毛利率报表"_s, 216, u"marginReport"_s},
        {rpt, u"营业统计分析"_s, 215, u"dailyReport"_s},
        {rpt, u"库存预警报表"_s, 0, u"stockWarningReport"_s},
        {rpt, u"-"_s, 0, {}},
        {rpt, u"付款分类报表"_s, 206, u"payModeReport"_s},
        {rpt, u"充值流水帐报表"_s, 207, u"topUpLedger"_s},
        {rpt, u"商品兑换查询"_s, 0, u"exchangeQuery"_s},
        {tools, u"计算器"_s, 0, u"calculator"_s},
        {tools, u"记事本"_s, 0, u"notepad"_s},
        {tools, u"万年历"_s, 0, u"calendar"_s},
        {help, u"软件帮助"_s, 0, u"help"_s},
        {help, u"关于软件"_s, 0, u"about"_s},
    };
    // The returned reference points at the static list, so it stays valid for the rest of the
    // program.
    return m;
}

} // namespace smpos
