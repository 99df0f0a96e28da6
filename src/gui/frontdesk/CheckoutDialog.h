#pragma once

#include "core/frontdesk/Checkout.h"
#include "core/frontdesk/RawPrintJob.h"
#include "gui/base/BaseForm.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;

namespace smpos {

class DataGrid;
class LabeledEdit;
class MoneyEdit;
class SaleBill;
class StationSettings;

// "结帐(按上、下方向键可选择付款方式)": takes payment for the sale window's bill
// and saves it as a sale or a return. It ends accepted only after a save; the
// sale window then empties its bill and returns to the walk-in client.
//
//   CheckoutDialog dialog(Checkout::Kind::Sale, bill, this);
//   connect(&dialog, &CheckoutDialog::billSettled, this, &SaleWindow::showPreviousBill);
//   if (Prompt::current().exec(dialog) == QDialog::Accepted)
//       ...reset the bill and the member...
//
// Keys: Up/Down choose the payment mode (wrapping round), F4 ticks "此单欠款",
// F5 "打印小票", Enter in the amount takes it, Delete in the payment grid
// takes a line back, Esc closes without saving.
class CheckoutDialog : public BaseForm
{
    Q_OBJECT

public:
    CheckoutDialog(Checkout::Kind kind, SaleBill &bill, QWidget *parent = nullptr);
    ~CheckoutDialog() override;

    Checkout &checkout() { return m_checkout; }
    // The number of the saved document; empty until a save.
    const QString &documentNumber() const { return m_documentNumber; }

    // How raw jobs (text receipts, the drawer through the printer) reach the
    // printer; tests stand in for CUPS.
    void setPrintSender(RawPrintJob::Sender sender) { m_printSender = std::move(sender); }

    // The station's settings as the checkout reads them.
    static Checkout::Settings settingsFrom(const StationSettings &station);

    // The Enter of "收款金额：" and "备注信息：".
    void enterAmount();
    // "确定".
    void save();
    // Delete in the payment grid.
    void removeCurrentPayment();
    void selectPreviousMode();
    void selectNextMode();

signals:
    // After a save, for the sale window's previous-bill panel: D, C, R and B.
    void billSettled(double discount, double change, double received, double billAmount);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Checkout::PaymentMode currentMode() const;
    bool takePendingAmount();
    void afterSave(const Checkout::Saved &saved, const StationSettings &station);
    void refresh();
    void focusAfterAmount();

    SaleBill &m_bill;
    Checkout m_checkout;
    Checkout::Settings m_settings;
    QList<Checkout::PaymentMode> m_modes;
    RawPrintJob::Sender m_printSender;
    QString m_documentNumber;

    MoneyEdit *m_billAmount;     // ATCBillMoney
    QComboBox *m_mode;           // ComboBox1
    MoneyEdit *m_amount;         // ATCurrencyEdit1
    MoneyEdit *m_received;       // ATCurrencyEdit3
    MoneyEdit *m_discount;       // aceyhmoney
    MoneyEdit *m_change;         // ATCurrencyEdit2
    DataGrid *m_payments;        // DBGridEh_PayList
    QCheckBox *m_credit;         // CheckBox1
    QCheckBox *m_print;          // CheckBox2
    QCheckBox *m_printerOptions; // CheckBox3
    LabeledEdit *m_kindName;     // VelLabeledEdit1
    LabeledEdit *m_remark;       // LabeledEdit1
    QFrame *m_balancePanel;      // Panel2
    LabeledEdit *m_balance;      // edt_Hint
    QPushButton *m_ok;           // BitBtn1
    QPushButton *m_cancel;       // BitBtn2
};

} // namespace smpos
