#include "gui/documents/WholesaleWindow.h"

#include "core/app/StationSettings.h"
#include "core/masterdata/SalePriceNames.h"
#include "gui/base/Prompt.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"
#include "gui/documents/StockWindowParts.h"
#include "gui/records/ClientEditor.h"
#include "gui/records/ClientSelectionDialog.h"
#include "gui/templates/TemplateVariables.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

Document::Kind kindOf(WholesaleWindow::Mode mode)
{
    return mode == WholesaleWindow::Sale ? Document::Kind::WholesaleSale
                                         : Document::Kind::WholesaleReturn;
}

} // namespace

BillWindow::Shape WholesaleWindow::shapeOf(Mode mode)
{
    const bool sale = mode == WholesaleWindow::Sale;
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
    using namespace StockWindowParts;
    addTool(
        u"ToolButton1"_s, u"新增客户"_s, [this] { addClient(); }, 0);

    m_spec = lineEdit(u"edtspec"_s, m_entry);
    m_barcode = lineEdit(u"edtbarcode"_s, m_entry);
    m_barcode->hide();
    m_level = new QComboBox(m_entry);
    m_level->setObjectName(u"ComboBox3"_s);
    // The shop's names of the four sale prices, when it has named them.
    m_level->addItems(SalePriceNames::gridNames(
        SalePriceNames::filePath(StationSettings::current().programFolder()),
        SalePriceNames::Lookup::FileOrder));
    m_level->setCurrentIndex(0);
    m_level->installEventFilter(this);
    connect(m_level, &QComboBox::currentIndexChanged, this, &WholesaleWindow::levelChosen);
    moveOnEnter({m_spec});

    placeEntry({{u"编(条)码："_s, m_code},
                {u"商品品名："_s, m_nameRow},
                {u"规    格："_s, m_spec},
                {u"单    位："_s, m_unit},
                {u"数    量："_s, m_quantity},
                {QString(), m_reference, m_level},
                {u"折    扣："_s, m_discount},
                {u"折后单价："_s, m_unitPrice},
                {u"合    计："_s, m_total}},
               5);
    m_code->setFocus();
}

WholesaleWindow::WholesaleWindow(const Document &stored, QWidget *parent)
    : WholesaleWindow(stored.kind == Document::Kind::WholesaleReturn ? Return : Sale, parent)
{
    loadDocument(stored);
}

void WholesaleWindow::chooseParty()
{
    ClientSelectionDialog pick(this);
    if (Prompt::current().exec(pick) != QDialog::Accepted)
        return;
    setParty(pick.value(u"clientid"_s).toString(), pick.value(u"clientname"_s).toString());
    bool known = false;
    const double discount = pick.value(u"rebate"_s).toDouble(&known);
    m_clientDiscount = known ? discount : 1;
    m_discount->setValue(m_clientDiscount);
    // A level outside the four takes the first; the price box stays as it is.
    const int level = pick.value(u"buyprice"_s).toInt();
    const QSignalBlocker quiet(m_level);
    m_level->setCurrentIndex(level >= 0 && level < 4 ? level : 0);
}

void WholesaleWindow::addClient()
{
    ClientEditor editor(EditMode::Add, QString(), StationSettings::current().programFolder(), this);
    Prompt::current().exec(editor);
}

void WholesaleWindow::setPriceLevel(int level)
{
    m_level->setCurrentIndex(level);
}

int WholesaleWindow::priceLevel() const
{
    return m_level->currentIndex();
}

void WholesaleWindow::levelChosen()
{
    const int level = m_level->currentIndex();
    if (level < 0 || level >= 4)
        return;
    // The price box's change notice sets off the unit price and total.
    m_reference->setValue(m_salePrices[level]);
}

double WholesaleWindow::takeGoods(const BillEntry::Goods &goods)
{
    m_salePrices = goods.salePrices;
    m_costPrice = goods.costPrice;
    m_barcode->setText(goods.barcode);
    m_spec->setText(goods.spec);
    const int level = std::max(0, m_level->currentIndex());
    return m_salePrices[level];
}

void WholesaleWindow::addEntryFields(QVariantMap &line) const
{
    line.insert(u"barcode"_s, m_barcode->text());
    line.insert(u"spec"_s, m_spec->text().trimmed());
    line.insert(u"costprice"_s, m_costPrice);
}

void WholesaleWindow::clearEntryExtras()
{
    m_spec->clear();
    m_barcode->clear();
}

void WholesaleWindow::billReset()
{
    m_date->setDate(QDate::currentDate());
    m_clientDiscount = 1;
}

void WholesaleWindow::addVariables(TemplateVariables &variables) const
{
    const StationSettings &shop = StationSettings::current();
    variables.set(u"单位地址"_s, shop.address);
    variables.set(u"单位电话"_s, shop.phone);
}

bool WholesaleWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A key in the level box chooses there, then the price is next.
    if (watched == m_level && event->type() == QEvent::KeyPress && !m_forwardingKey) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape)
            return BillWindow::eventFilter(watched, event);
        const QScopedValueRollback forwarding(m_forwardingKey, true);
        QCoreApplication::sendEvent(m_level, event);
        m_reference->setFocus();
        return true;
    }
    return BillWindow::eventFilter(watched, event);
}

} // namespace smpos
