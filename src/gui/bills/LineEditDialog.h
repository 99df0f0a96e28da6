#pragma once

#include "gui/base/BaseForm.h"

class QPushButton;

namespace smpos {

class LineTable;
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
    // The till lets a cashier change prices and discounts only when allowed:
    // boxes he may not change are greyed and skipped.
    void setChangeable(bool prices, bool discount);

    // A back-office bill's line (salecount, rebate, ckprice, saleprice,
    // totalmoney) changed in the dialog; false when it was cancelled.
    static bool editRow(LineTable &lines, int row, QWidget *parent);

    double quantity() const;
    double discount() const;
    double price() const;
    double unitPrice() const;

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
