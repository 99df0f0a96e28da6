/*
 * Configures the shared BillWindow for purchases and purchase returns. shapeOf builds the
 * captions, messages, print template, line fields and grid columns for the mode. The constructor
 * passes the Purchase or PurchaseReturn document kind with that shape and adds two tools.
 * chooseParty replaces the party box with a supplier selection, and the two tool actions open the
 * supplier and goods editors in add mode.
 */
#include "gui/documents/PurchaseWindow.h"

#include "core/app/StationSettings.h"
#include "gui/base/Prompt.h"
#include "gui/records/GoodsEditor.h"
#include "gui/records/SupplierEditor.h"
#include "gui/records/SupplierSelectionDialog.h"

using namespace Qt::StringLiterals;

namespace smpos {

BillWindow::Shape PurchaseWindow::shapeOf(Mode mode)
{
    // Any mode other than Purchase gets the return captions and bill name.
    const bool purchase = mode == PurchaseWindow::Purchase;
    const QString money = u"￥0.00"_s;
    BillWindow::Shape shape;
    shape.objectName = u"TStockFrm"_s;
    shape.caption = purchase ? u"采购入库"_s : u"采购退货"_s;
    shape.entryCaption = u"添加商品"_s;
    shape.partyCaption = u"供 应 商："_s;
    shape.noPartyMessage = u"请选择供应商！"_s;
    shape.zeroPriceMessage = u"单价不能为零，请重新输入！"_s;
    shape.printQuestion = u"数据保存完成,是否打印？"_s;
    shape.templateName = u"stockinoutrpt"_s;
    shape.billName = purchase ? u"采购入库单"_s : u"采购退货单"_s;
    shape.partyIdVariable = u"供应商编号"_s;
    shape.partyNameVariable = u"供应商名称"_s;
    shape.dateProposesNumber = true;
    shape.referenceCaption = u"参考进价："_s;
    // Both ways the shop is the one who pays or is paid back: payment wording.
    shape.settlement = SettlementDialog::Pay;
    // These fields appear in the same order as the grid columns below.
    shape.fields = {u"goodsid"_s, u"goodsname"_s, u"unit"_s,      u"ckprice"_s,
                    u"rebate"_s,  u"saleprice"_s, u"salecount"_s, u"totalmoney"_s};
    shape.columns = {
        {u"goodsid"_s, u"商品编码"_s, {}, GridColumn::Footer::fixed(u"合计："_s), true, 110},
        {u"goodsname"_s, u"商品品名"_s, {}, {}, true, 200},
        {u"unit"_s, u"单位"_s, {}, {}, true, 50},
        {u"ckprice"_s, u"参考价"_s, money, {}, true, 80},
        {u"rebate"_s, u"折扣"_s, u"0.00"_s, {}, true, 60},
        {u"saleprice"_s, u"单价"_s, money, {}, true, 80},
        {u"salecount"_s, u"数量"_s, {}, {}, true, 70},
        {u"totalmoney"_s, u"金额"_s, money, GridColumn::Footer::sum(), true, 100},
    };
    return shape;
}

PurchaseWindow::PurchaseWindow(Mode mode, QWidget *parent)
    : BillWindow(mode == Purchase ? Document::Kind::Purchase : Document::Kind::PurchaseReturn,
                 shapeOf(mode), parent),
      m_mode(mode)
{
    addTool(
        u"ToolButton1"_s, u"新增供应商"_s, [this] { addSupplier(); }, 0);
    addTool(
        u"ToolButton4"_s, u"新增商品"_s, [this] { addGoods(); }, 1);
}

void PurchaseWindow::chooseParty()
{
    SupplierSelectionDialog pick(this);
    // A cancelled selection leaves the current party unchanged.
    if (Prompt::current().exec(pick) != QDialog::Accepted)
        return;
    // The party is set from the Supplierid and Supplier values of the accepted selection.
    setParty(pick.value(u"Supplierid"_s).toString(), pick.value(u"Supplier"_s).toString());
}

void PurchaseWindow::addSupplier()
{
    // The editor's result is not read back; the bill's party and lines stay as they are.
    SupplierEditor editor(EditMode::Add, QString(), this);
    Prompt::current().exec(editor);
}

void PurchaseWindow::addGoods()
{
    GoodsEditor editor(EditMode::Add, QString(), StationSettings::current().programFolder(), this);
    Prompt::current().exec(editor);
}

} // namespace smpos
