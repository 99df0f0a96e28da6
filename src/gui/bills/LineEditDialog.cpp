/*
 * A dialog of four number boxes (quantity, discount, price and discounted unit price) with OK and
 * Cancel buttons. Edits of the price, discount and unit price run through three change handlers,
 * which recompute another box depending on which box holds the focus. setLine fills the boxes
 * without triggering those handlers. editRow ties the dialog to a LineTable row: it reads the
 * row's fields before showing the dialog through Prompt, and writes them back with the line amount
 * only when the dialog is accepted.
 */
#include "gui/bills/LineEditDialog.h"

#include "core/app/StationSettings.h"
#include "core/documents/BillEntry.h"
#include "core/documents/BillMath.h"
#include "core/grid/LineTable.h"
#include "gui/base/Prompt.h"
#include "gui/controls/MoneyEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

LineEditDialog::LineEditDialog(QWidget *parent)
    : BaseForm(parent), m_quantity(new MoneyEdit(this)), m_discount(new MoneyEdit(this)),
      m_price(new MoneyEdit(this)), m_unitPrice(new MoneyEdit(this)),
      m_ok(new QPushButton(u"确定"_s, this)), m_cancel(new QPushButton(u"取消"_s, this))
{
    setObjectName(u"TModGoodsInfoFrm"_s);
    setWindowTitle(u"修改商品数量价格"_s);
    m_quantity->setObjectName(u"Cne_Num"_s);
    m_discount->setObjectName(u"Cne_rabate"_s);
    m_price->setObjectName(u"ATC_price"_s);
    m_unitPrice->setObjectName(u"ATC_price2"_s);
    m_ok->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);

    // Prices and quantity use the station's decimal places when station settings are loaded, and
    // two places otherwise; the discount always keeps two.
    const int decimals =
        StationSettings::hasCurrent() ? StationSettings::current().decimalPlaces : 2;
    m_quantity->setDecimals(decimals);
    m_price->setDecimals(decimals);
    m_unitPrice->setDecimals(decimals);
    m_discount->setDecimals(2);
    // Values set later are clamped to this range by checkValue, so setLine with a stored discount
    // of 1.2 shows 1.
    m_discount->setRange(0, 1); // a discount never raises the price
    for (MoneyEdit *number : {m_quantity, m_discount}) {
        // A plain picture with no currency sign or group separators, so two decimals give "0.00";
        // zero is written out rather than left empty.
        number->setDisplayFormat(u"0.%1"_s.arg(QString(number->decimals(), u'0')));
        number->setZeroEmpty(false);
    }

    auto *form = new QFormLayout;
    form->addRow(u"数    量："_s, m_quantity);
    form->addRow(u"折    扣："_s, m_discount);
    form->addRow(u"价    格："_s, m_price);
    form->addRow(u"折后单价："_s, m_unitPrice);
    QHBoxLayout *buttons = buttonRow({m_ok, m_cancel});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Enter moves through the four boxes in this order.
    moveOnEnter({m_quantity, m_discount, m_price, m_unitPrice});
    connect(m_price, &MoneyEdit::changed, this, &LineEditDialog::priceChanged);
    connect(m_discount, &MoneyEdit::changed, this, &LineEditDialog::discountChanged);
    connect(m_unitPrice, &MoneyEdit::changed, this, &LineEditDialog::unitPriceChanged);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void LineEditDialog::setLine(double quantity, double discount, double price, double unitPrice)
{
    // Filled as given, without the boxes recomputing each other.
    const QSignalBlocker a(m_price), b(m_discount), c(m_unitPrice);
    m_quantity->setValue(quantity);
    m_discount->setValue(discount);
    m_price->setValue(price);
    m_unitPrice->setValue(unitPrice);
}

void LineEditDialog::setChangeable(bool prices, bool discount)
{
    m_price->setEnabled(prices);
    m_unitPrice->setEnabled(prices);
    m_discount->setEnabled(discount);
}

double LineEditDialog::quantity() const
{
    return m_quantity->value();
}

double LineEditDialog::discount() const
{
    return m_discount->value();
}

double LineEditDialog::price() const
{
    return m_price->value();
}

double LineEditDialog::unitPrice() const
{
    return m_unitPrice->value();
}

// When the price is typed, the unit price becomes discount times price, e.g. 0.85 × 20.00 = 17.00.
void LineEditDialog::priceChanged()
{
    m_unitPrice->setValue(m_discount->value() * m_price->value());
}

void LineEditDialog::discountChanged()
{
    // When the discount itself is being typed, the unit price is recomputed the same way as for a
    // price change.
    if (m_discount->hasFocus()) {
        m_unitPrice->setValue(m_discount->value() * m_price->value());
        return;
    }
    // Set from the unit price: a unit price above the price means no discount.
    if (m_unitPrice->value() > m_price->value()) {
        m_discount->setValue(1);
    } else {
        // Otherwise the discount stays as computed and the unit price's caret goes to the end of
        // its text.
        m_unitPrice->setCursorPosition(m_unitPrice->text().size());
    }
}

void LineEditDialog::unitPriceChanged()
{
    // If the price box has the focus, the unit price is recomputed from price and discount. If the
    // unit price itself is typed, the discount comes from BillMath::discountFor and is clamped to
    // 0..1. With the discount box focused, nothing more happens.
    if (m_price->hasFocus()) {
        m_unitPrice->setValue(m_price->value() * m_discount->value());
    } else if (!m_discount->hasFocus()) {
        m_discount->setValue(BillMath::discountFor(m_unitPrice->value(), m_price->value()));
    }
}

bool LineEditDialog::editRow(LineTable &lines, int row, QWidget *parent)
{
    LineEditDialog editor(parent);
    editor.setLine(lines.number(row, u"salecount"_s), lines.number(row, u"rebate"_s),
                   lines.number(row, u"ckprice"_s), lines.number(row, u"saleprice"_s));
    // A cancelled dialog leaves the row untouched.
    if (Prompt::current().exec(editor) != QDialog::Accepted)
        return false;
    // The amount is recomputed from the new unit price and quantity rather than kept from the row.
    lines.setValues(
        row, {{u"salecount"_s, editor.quantity()},
              {u"rebate"_s, editor.discount()},
              {u"ckprice"_s, editor.price()},
              {u"saleprice"_s, editor.unitPrice()},
              {u"totalmoney"_s, BillEntry::amountOf(editor.unitPrice(), editor.quantity())}});
    return true;
}

} // namespace smpos
