/*
 * Sets up BillWindow for a wholesale sale or a wholesale return. shapeOf fills a Shape with the
 * captions, messages, print template, line fields and grid columns for the mode, and the
 * constructor hands that shape and the matching document kind to BillWindow. The edit constructor
 * picks the mode from the stored document's kind and then loads the document. chooseParty runs the
 * client selection and passes the client's discount and price level to the entry panel. billReset
 * and addVariables add a date reset and the shop's address and phone on top of the base bill.
 */
#include "gui/documents/WholesaleWindow.h"

#include "core/app/StationSettings.h"
#include "gui/base/Prompt.h"
#include "gui/records/ClientEditor.h"
#include "gui/records/ClientSelectionDialog.h"
#include "gui/templates/TemplateVariables.h"

#include <QDate>
#include <QDateEdit>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// Only Sale maps to a wholesale sale; every other mode becomes a wholesale return.
Document::Kind kindOf(WholesaleWindow::Mode mode)
{
    return mode == WholesaleWindow::Sale ? Document::Kind::WholesaleSale
                                         : Document::Kind::WholesaleReturn;
}

} // namespace

BillWindow::Shape WholesaleWindow::shapeOf(Mode mode)
{
    const bool sale = mode == WholesaleWindow::Sale;
    // One money format is shared by the reference price, unit price and amount columns.
    const QString money = u"￥0.00"_s;
    BillWindow::Shape shape;
    shape.objectName = u"TSaleOutFrm"_s;
    shape.caption = sale ? u"销售开单"_s : u"销售退货"_s;
    shape.entryCaption = sale ? u"添加出库商品"_s : u"添加商品"_s;
    shape.partyCaption = u"客户名称："_s;
    shape.noPartyMessage = u"请选择客户！"_s;
    shape.zeroPriceMessage = u"售价不能为零，请重新输入！"_s;
    shape.printQuestion = u"数据保存完成,是否打印此单据？"_s;
    shape.templateName = u"saleoutrpt"_s;
    shape.billName = sale ? u"销售出库单"_s : u"销售退货单"_s;
    shape.partyIdVariable = u"客户编号"_s;
    shape.partyNameVariable = u"客户名称"_s;
    shape.operatorByName = true;
    shape.settlement = SettlementDialog::Receive;
    shape.cells = GoodsEntryPanel::Cells::Wholesale;
    // Each line is loaded with barcode and costprice as well, but neither gets a grid column
    // below.
    shape.fields = {u"goodsid"_s,   u"goodsname"_s, u"unit"_s,       u"saleprice"_s,
                    u"rebate"_s,    u"salecount"_s, u"totalmoney"_s, u"ckprice"_s,
                    u"costprice"_s, u"barcode"_s,   u"spec"_s};
    shape.columns = {
        {u"goodsid"_s, u"商品编码"_s, {}, GridColumn::Footer::fixed(u"合计："_s), true, 110},
        {u"goodsname"_s, u"商品品名"_s, {}, {}, true, 180},
        {u"unit"_s, u"单位"_s, {}, {}, true, 50},
        {u"spec"_s, u"规格"_s, {}, {}, true, 70},
        {u"ckprice"_s, u"参考价"_s, money, {}, true, 80},
        {u"rebate"_s, u"折扣"_s, u"0.00"_s, {}, true, 60},
        {u"saleprice"_s, u"单价"_s, money, {}, true, 80},
        {u"salecount"_s, u"数量"_s, {}, {}, true, 70},
        {u"totalmoney"_s, u"金额"_s, money, GridColumn::Footer::sum(), true, 100},
    };
    return shape;
}

WholesaleWindow::WholesaleWindow(Mode mode, QWidget *parent)
    : BillWindow(kindOf(mode), shapeOf(mode), parent), m_mode(mode)
{
    addTool(
        u"ToolButton1"_s, u"新增客户"_s, [this] { addClient(); }, 0);
}

// Only a stored WholesaleReturn opens in Return mode; any other kind opens as a sale.
WholesaleWindow::WholesaleWindow(const Document &stored, QWidget *parent)
    : WholesaleWindow(stored.kind == Document::Kind::WholesaleReturn ? Return : Sale, parent)
{
    // The document is loaded only after the delegating constructor has built the window from the
    // mode's shape.
    loadDocument(stored);
}

void WholesaleWindow::chooseParty()
{
    ClientSelectionDialog pick(this);
    // A cancelled selection leaves the current party, discount and level untouched.
    if (Prompt::current().exec(pick) != QDialog::Accepted)
        return;
    setParty(pick.value(u"clientid"_s).toString(), pick.value(u"clientname"_s).toString());
    bool known = false;
    // A missing or non-numeric rebate gives a discount of 1. For example, a rebate of "0.9" gives
    // 0.9, and an empty rebate gives 1.
    const double discount = pick.value(u"rebate"_s).toDouble(&known);
    m_entry->setDiscount(known ? discount : 1);
    // Choosing the client's level leaves the price box as it is.
    m_entry->presetPriceLevel(pick.value(u"buyprice"_s).toInt());
}

void WholesaleWindow::addClient()
{
    ClientEditor editor(EditMode::Add, QString(), StationSettings::current().programFolder(), this);
    Prompt::current().exec(editor);
}

void WholesaleWindow::setPriceLevel(int level)
{
    m_entry->setPriceLevel(level);
}

int WholesaleWindow::priceLevel() const
{
    return m_entry->priceLevel();
}

void WholesaleWindow::billReset()
{
    // Only the date goes back to today here.
    m_date->setDate(QDate::currentDate());
}

void WholesaleWindow::addVariables(TemplateVariables &variables) const
{
    // The shop details come from the station settings when the template is filled, not from the
    // bill.
    const StationSettings &shop = StationSettings::current();
    variables.set(u"单位地址"_s, shop.address);
    variables.set(u"单位电话"_s, shop.phone);
}

} // namespace smpos
