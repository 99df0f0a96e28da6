/*
 * Edits one bill line's quantity, discount, price and discounted unit price in four MoneyEdit
 * boxes. setLine fills them with their change signals blocked. After that, three handlers keep the
 * unit price equal to discount times price, and the box that gets recalculated depends on which
 * box has the focus. Typing the price or the discount rewrites the unit price, while typing the
 * unit price rewrites the discount through BillMath::discountFor.
 */
#include "documents/LineEditDialog.h"

#include "app/StationSettings.h"
#include "controls/MoneyEdit.h"
#include "documents/BillMath.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

LineEditDialog::LineEditDialog(QWidget *parent)
    : BaseForm(parent), Cne_Num(new MoneyEdit(this)), Cne_rabate(new MoneyEdit(this)),
      ATC_price(new MoneyEdit(this)), ATC_price2(new MoneyEdit(this)),
      BitBtn1(new QPushButton(u"确定"_s, this)), BitBtn2(new QPushButton(u"取消"_s, this))
{
    setObjectName(u"TModGoodsInfoFrm"_s);
    setWindowTitle(u"修改商品数量价格"_s);
    Cne_Num->setObjectName(u"Cne_Num"_s);
    Cne_rabate->setObjectName(u"Cne_rabate"_s);
    ATC_price->setObjectName(u"ATC_price"_s);
    ATC_price2->setObjectName(u"ATC_price2"_s);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn2->setObjectName(u"BitBtn2"_s);

    // Quantity and both prices use the station's decimal places, or 2 when no station settings are
    // loaded; the discount always keeps 2.
    const int decimals = StationSettings::hasCurrent() ? StationSettings::current().decimalPlaces : 2;
    Cne_Num->setDecimals(decimals);
    ATC_price->setDecimals(decimals);
    ATC_price2->setDecimals(decimals);
    Cne_rabate->setDecimals(2);
    Cne_rabate->setRange(0, 1); // a discount never raises the price
    for (MoneyEdit *number : {Cne_Num, Cne_rabate}) {
        // The pattern is "0." followed by one zero per decimal, so 2 decimals give "0.00" and 3
        // give "0.000".
        number->setDisplayFormat(u"0.%1"_s.arg(QString(number->decimals(), u'0')));
        number->setZeroEmpty(false);
    }

    auto *form = new QFormLayout;
    form->addRow(u"数    量："_s, Cne_Num);
    form->addRow(u"折    扣："_s, Cne_rabate);
    form->addRow(u"价    格："_s, ATC_price);
    form->addRow(u"折后单价："_s, ATC_price2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    moveOnEnter({Cne_Num, Cne_rabate, ATC_price, ATC_price2});
    connect(ATC_price, &MoneyEdit::changed, this, &LineEditDialog::priceChanged);
    connect(Cne_rabate, &MoneyEdit::changed, this, &LineEditDialog::discountChanged);
    connect(ATC_price2, &MoneyEdit::changed, this, &LineEditDialog::unitPriceChanged);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void LineEditDialog::setLine(double quantity, double discount, double price, double unitPrice)
{
    // Filled as given, without the boxes recomputing each other.
    const QSignalBlocker a(ATC_price), b(Cne_rabate), c(ATC_price2);
    // Cne_Num has no handler connected to it, so it needs no blocker.
    Cne_Num->setValue(quantity);
    Cne_rabate->setValue(discount);
    ATC_price->setValue(price);
    ATC_price2->setValue(unitPrice);
}

void LineEditDialog::priceChanged()
{
    // The unit price is discount times price: a price of 20 at a discount of 0.9 gives 18.
    ATC_price2->setValue(Cne_rabate->value() * ATC_price->value());
}

void LineEditDialog::discountChanged()
{
    // Only a discount the user types recomputes the unit price; when the discount was written by
    // unitPriceChanged, recomputing here would overwrite the unit price being typed.
    if (Cne_rabate->hasFocus()) {
        ATC_price2->setValue(Cne_rabate->value() * ATC_price->value());
        return;
    }
    // Set from the unit price: a unit price above the price means no discount.
    if (ATC_price2->value() > ATC_price->value()) {
        Cne_rabate->setValue(1);
    } else {
        // Keeps the caret at the end of the unit price the user is typing after the discount box
        // was refreshed.
        ATC_price2->setCursorPosition(ATC_price2->text().size());
    }
}

void LineEditDialog::unitPriceChanged()
{
    // With the focus in the price box, the unit price is kept as price times discount, the same
    // product priceChanged writes.
    if (ATC_price->hasFocus()) {
        ATC_price2->setValue(ATC_price->value() * Cne_rabate->value());
    } else if (!Cne_rabate->hasFocus()) {
        Cne_rabate->setValue(BillMath::discountFor(ATC_price2->value(), ATC_price->value()));
    }
}

} // namespace smpos
