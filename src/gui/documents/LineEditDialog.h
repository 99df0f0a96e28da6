#pragma once

#include "app/BaseForm.h"

class QPushButton;

namespace smpos {

class MoneyEdit;

// Changes the quantity, discount and price of one bill line. Price, discount
// and discounted unit price follow each other as the user types.
class LineEditDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit LineEditDialog(QWidget *parent = nullptr);

    // Fills the four boxes from the line.
    void setLine(double quantity, double discount, double price, double unitPrice);

private:
    MoneyEdit *m_quantity;
    MoneyEdit *m_discount;
    MoneyEdit *m_price;
    MoneyEdit *m_unitPrice;
    QPushButton *m_ok;
    QPushButton *m_cancel;

    void priceChanged();
    void discountChanged();
    void unitPriceChanged();
};

} // namespace smpos
