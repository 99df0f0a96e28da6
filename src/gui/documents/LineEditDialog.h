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

    MoneyEdit *Cne_Num;
    MoneyEdit *Cne_rabate;
    MoneyEdit *ATC_price;
    MoneyEdit *ATC_price2;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

private:
    void priceChanged();
    void discountChanged();
    void unitPriceChanged();
};

} // namespace smpos
