#pragma once

#include "app/BaseForm.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace smpos {

class MoneyEdit;

// Asks how much was received (Tag 0) or paid (Tag 1) when a bill is saved.
// The caller sets the amount due and the Tag, shows it and, on OK, reads the
// amount paid; OK means paid in full or the rest booked as owed.
class SettlementDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit SettlementDialog(QWidget *parent = nullptr);

    void setAmountDue(double due);
    double amountPaid() const;
    bool restIsOwed() const;

    MoneyEdit *ATCurrencyEdit1; // amount due
    MoneyEdit *ATCurrencyEdit2; // amount paid
    MoneyEdit *ATCurrencyEdit3; // change
    QCheckBox *CheckBox1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateChange();

    QLabel *m_dueLabel;
    QLabel *m_paidLabel;
};

} // namespace smpos
