/*
 * Builds the checkout form around a Checkout object that holds the bill's payment lines, pending
 * amount and discount. Each edit of the amount or discount is pushed into the Checkout, and
 * refresh reads received, change and the credit rule back into the form. Enter in the amount turns
 * the pending amount into a payment line in the chosen mode. save takes any amount left, asks the
 * Checkout for a refusal and saves; afterSave then prints, emits billSettled, opens the drawer,
 * reports and accepts. One event filter on the dialog and on all its children routes the shortcut
 * keys.
 */
#include "gui/frontdesk/CheckoutDialog.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/base/AppError.h"
#include "core/data/DataRoutines.h"
#include "core/data/Database.h"
#include "core/frontdesk/CashDrawer.h"
#include "core/frontdesk/SaleBill.h"
#include "core/text/NumberFormat.h"
#include "gui/base/Prompt.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/frontdesk/ReceiptPrinter.h"
#include "gui/grid/DataGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Display fields (bill, received, change) are read-only and have focus disabled; the typed fields
// keep both.
MoneyEdit *moneyEdit(const QString &name, QWidget *parent, bool display)
{
    auto *edit = new MoneyEdit(parent);
    edit->setObjectName(name);
    if (display) {
        edit->setReadOnly(true);
        edit->setDisableFocus(true);
    }
    return edit;
}
} // namespace

// Members are built in their declared order, so m_checkout already holds the bill when the widgets
// are made. Raw jobs go through RawPrintJob::send until setPrintSender replaces it.
CheckoutDialog::CheckoutDialog(Checkout::Kind kind, SaleBill &bill, QWidget *parent)
    : BaseForm(parent), m_bill(bill), m_checkout(kind, bill), m_printSender(&RawPrintJob::send),
      m_billAmount(moneyEdit(u"ATCBillMoney"_s, this, true)), m_mode(new QComboBox(this)),
      m_amount(moneyEdit(u"ATCurrencyEdit1"_s, this, false)),
      m_received(moneyEdit(u"ATCurrencyEdit3"_s, this, true)),
      m_discount(moneyEdit(u"aceyhmoney"_s, this, false)),
      m_change(moneyEdit(u"ATCurrencyEdit2"_s, this, true)), m_payments(new DataGrid(this)),
      m_credit(new QCheckBox(u"此单欠款 F4"_s, this)),
      m_print(new QCheckBox(u"打印小票 F5"_s, this)),
      m_printerOptions(new QCheckBox(u"显示打印机选项"_s, this)),
      m_kindName(new LabeledEdit(u"帐单类型："_s, this)),
      m_remark(new LabeledEdit(u"备注信息："_s, this)), m_balancePanel(new QFrame(this)),
      m_balance(new LabeledEdit(u"此卡为储值卡，卡内余额为："_s, m_balancePanel)),
      m_ok(new QPushButton(u"确定"_s, this)), m_cancel(new QPushButton(u"取消"_s, this))
{
    setObjectName(u"TPosReckonFrm"_s);
    setWindowTitle(u"结帐(按上、下方向键可选择付款方式)"_s);
    m_mode->setObjectName(u"ComboBox1"_s);
    m_payments->setObjectName(u"DBGridEh_PayList"_s);
    m_credit->setObjectName(u"CheckBox1"_s);
    m_print->setObjectName(u"CheckBox2"_s);
    m_printerOptions->setObjectName(u"CheckBox3"_s);
    m_kindName->setObjectName(u"VelLabeledEdit1"_s);
    m_remark->setObjectName(u"LabeledEdit1"_s);
    m_balancePanel->setObjectName(u"Panel2"_s);
    m_balance->setObjectName(u"edt_Hint"_s);
    m_ok->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);

    // The checkout settings are copied once here, and save uses this copy; save reads the station
    // again for printing and the drawer.
    const StationSettings &station = StationSettings::current();
    m_settings = settingsFrom(station);

    auto *form = new QFormLayout;
    form->addRow(u"帐单金额："_s, m_billAmount);
    form->addRow(u"付款方式："_s, m_mode);
    form->addRow(u"收款金额："_s, m_amount);
    form->addRow(u"实收金额："_s, m_received);
    form->addRow(u"优惠金额："_s, m_discount);
    form->addRow(u"找    零："_s, m_change);

    m_payments->setColumns({
        {u"paymode"_s, u"付款方式"_s, {}, GridColumn::Footer::fixed(u"合计："_s), true, 110},
        {u"paymoney"_s, u"金额"_s, u"0.00"_s, GridColumn::Footer::sum(), true, 100},
    });
    // Sorting stays off because currentRow is passed to removePayment as a row of the Checkout's
    // table, so the view must keep that table's order.
    m_payments->setSortable(false);
    // The grid views the Checkout's own payment table, so payments that are taken or removed
    // appear without any copying.
    m_payments->setModel(&m_checkout.paymentTable());

    auto *top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(m_payments, 1);

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(m_credit);
    boxes->addWidget(m_print);
    boxes->addWidget(m_printerOptions);
    boxes->addStretch(1);

    m_kindName->setReadOnly(true);
    m_kindName->setDisableFocus(true);
    m_balance->setReadOnly(true);
    m_balance->setDisableFocus(true);
    m_balancePanel->setFrameShape(QFrame::StyledPanel);
    auto *balanceRow = new QHBoxLayout(m_balancePanel);
    balanceRow->addWidget(m_balance);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(boxes);
    layout->addWidget(m_kindName);
    layout->addWidget(m_remark);
    layout->addWidget(m_balancePanel);
    layout->addLayout(buttonRow({m_ok, m_cancel}));

    // Enter belongs to the amount and the remark; the buttons take it only
    // when they have the focus.
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(true);

    m_kindName->setText(m_checkout.kindName());
    // The discount edit is skipped by focus when the station allows no checkout discount;
    // focusAfterAmount then goes straight to OK.
    m_print->setChecked(station.printReceiptByDefault);
    m_discount->setDisableFocus(!station.allowCheckoutDiscount);
    m_billAmount->setValue(m_checkout.billAmount());

    // Payment modes and the card balance are read from the database inside a guard. If that work
    // fails, the combo can stay empty, and currentMode then falls back to an empty PaymentMode.
    Prompt::guard(this, [this] {
        Database &db = Database::shared();
        m_modes = Checkout::paymentModes(db);
        // The combo index and the m_modes index stay equal, which currentMode relies on; the item
        // data is the mode id.
        for (const Checkout::PaymentMode &mode : m_modes)
            m_mode->addItem(mode.name, mode.id);
        const SaleMember &member = m_bill.member();
        if (member.paysFromStoredValue()) {
            // A stored-value member starts on the mode whose text matches the stored-value mode;
            // if that mode is not listed, the first mode stays selected.
            const int card = m_mode->findText(Checkout::storedValueMode());
            if (card >= 0)
                m_mode->setCurrentIndex(card);
            m_balance->setText(NumberFormat::format(
                u"￥0.00"_s, DataRoutines::storedValueBalance(db, member.id.trimmed())));
        }
    });
    // This is set outside the guard, so the panel follows the member even when the database work
    // failed.
    m_balancePanel->setVisible(m_bill.member().paysFromStoredValue());

    // Each typed change resets the pending amount and recomputes the totals; no payment line is
    // added until Enter or save.
    connect(m_amount, &MoneyEdit::changed, this, [this] {
        m_checkout.setPending(m_amount->value());
        refresh();
    });
    connect(m_discount, &MoneyEdit::changed, this, [this] {
        m_checkout.setDiscount(m_discount->value());
        refresh();
    });
    connect(m_ok, &QPushButton::clicked, this, &CheckoutDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Only children that exist at this point get the filter, so a widget added later would not see
    // the shortcut keys.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // The first refresh fills received, change and the credit box before the dialog is shown.
    refresh();
    // Without the balance panel the window is that much shorter.
    adjustSize();
}

CheckoutDialog::~CheckoutDialog() = default;

Checkout::Settings CheckoutDialog::settingsFrom(const StationSettings &station)
{
    Checkout::Settings s;
    s.allowCredit = station.allowCreditSale;
    s.discountMembersEarnPoints = station.discountMembersEarnPoints;
    s.saleMoneyPerPoints = station.saleMoneyPerPoints;
    s.pointsPerSaleMoney = station.pointsPerSaleMoney;
    s.levelFollowsPoints = station.levelFollowsPoints;
    return s;
}

void CheckoutDialog::showEvent(QShowEvent *event)
{
    BaseForm::showEvent(event);
    m_amount->setFocus();
}

// An index of -1 (an empty combo) or one past the end of m_modes gives a default PaymentMode
// instead of reading out of range.
Checkout::PaymentMode CheckoutDialog::currentMode() const
{
    const int index = m_mode->currentIndex();
    return index >= 0 && index < m_modes.size() ? m_modes.at(index) : Checkout::PaymentMode{};
}

// Reads the three values back from the Checkout and changes nothing in it.
void CheckoutDialog::refresh()
{
    m_received->setValue(m_checkout.received());
    m_change->setValue(m_checkout.change());
    m_credit->setEnabled(m_checkout.creditAllowed(m_settings));
}

// Moves on from the amount: to the discount when it can take focus, otherwise straight to OK.
void CheckoutDialog::focusAfterAmount()
{
    if (m_discount->disableFocus())
        m_ok->setFocus();
    else
        m_discount->setFocus();
}

// Returns false and keeps the typed amount when the guarded work fails or the Checkout refuses the
// amount. On success the amount box is cleared and the totals are redrawn.
bool CheckoutDialog::takePendingAmount()
{
    std::optional<Checkout::Refusal> refusal;
    if (!Prompt::guard(
            this, [&] { refusal = m_checkout.enterAmount(Database::shared(), currentMode()); }))
        return false;
    if (refusal) {
        Prompt::error(this, refusal->message);
        return false;
    }
    // Clearing the amount follows the change rule through the edit's notice.
    m_amount->setValue(0);
    refresh();
    return true;
}

// A zero amount adds no line and only moves the focus on, so Enter on an empty amount steps to the
// discount or to OK; any other amount is taken.
void CheckoutDialog::enterAmount()
{
    m_checkout.setPending(m_amount->value());
    if (m_checkout.pending() == 0) {
        focusAfterAmount();
        return;
    }
    takePendingAmount();
}

// With no current row there is nothing to take back.
void CheckoutDialog::removeCurrentPayment()
{
    const int row = m_payments->currentRow();
    if (row < 0)
        return;
    m_checkout.removePayment(row);
    refresh();
}

// Wraps round to the last mode. With 3 modes, index 0 or -1 goes to 2, and index 2 goes to 1.
void CheckoutDialog::selectPreviousMode()
{
    const int count = m_mode->count();
    if (count > 0)
        m_mode->setCurrentIndex(m_mode->currentIndex() <= 0 ? count - 1
                                                            : m_mode->currentIndex() - 1);
}

// Wraps round to the first mode. With 3 modes, index 2 goes to 0, and index -1 also goes to 0.
void CheckoutDialog::selectNextMode()
{
    const int count = m_mode->count();
    if (count > 0)
        m_mode->setCurrentIndex(m_mode->currentIndex() >= count - 1 ? 0
                                                                    : m_mode->currentIndex() + 1);
}

void CheckoutDialog::save()
{
    // OK stays disabled under a wait cursor during the save; the scope guard undoes both on every
    // return, whether refused, failed or accepted.
    m_ok->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        m_ok->setEnabled(true);
    });

    // Both values are read straight from the edits before any check.
    m_checkout.setPending(m_amount->value());
    m_checkout.setDiscount(m_discount->value());
    // Any amount still typed becomes a payment first; if it is refused, the save stops with the
    // amount focused.
    if (m_checkout.pending() != 0 && !takePendingAmount()) {
        m_amount->setFocus();
        return;
    }
    const bool credit = m_credit->isChecked();
    // The credit tick is passed to the refusal check just as it is passed to the save.
    if (const auto refusal = m_checkout.refusalToSave(credit)) {
        Prompt::error(this, refusal->message);
        m_amount->setFocus();
        return;
    }

    // The station is read before the save so that afterSave prints and opens the drawer with the
    // settings as they are now.
    const StationSettings &station = StationSettings::current();
    Checkout::Saved saved;
    try {
        saved = m_checkout.save(Database::shared(), m_settings, Session::operatorId(), credit,
                                m_remark->text());
    } catch (const AppError &e) {
        // Nothing was written; the bill stays for another try.
        Prompt::error(this, e.message());
        return;
    }
    // Set only after a save that threw no AppError, so documentNumber stays empty after a failure.
    m_documentNumber = saved.documentNumber;
    afterSave(saved, station);
}

// Device errors from printing and the drawer are only shown to the cashier; the dialog is accepted
// in every case once the save is done.
void CheckoutDialog::afterSave(const Checkout::Saved &saved, const StationSettings &station)
{
    // The sale is saved whatever the devices say from here on.
    if (m_print->isChecked()) {
        // The receipt is built from the saved result and the operator, with the title and footer
        // taken from the station.
        ReceiptData receipt = m_checkout.receipt(saved, Session::operatorId());
        receipt.title = station.receiptTitle;
        receipt.footer = station.receiptFooter;
        const QString message = ReceiptPrinter(station, m_printSender)
                                    .print(receipt, this, m_printerOptions->isChecked());
        if (!message.isEmpty())
            Prompt::error(this, message);
    }

    // Emitted before accept, with the Checkout's values as they stand after the save.
    emit billSettled(m_checkout.discount(), m_checkout.change(), m_checkout.received(),
                     m_checkout.billAmount());

    // The drawer is opened through the same sender that raw receipts use.
    const QString drawerMessage = CashDrawer(m_printSender).open(station);
    if (!drawerMessage.isEmpty())
        Prompt::error(this, drawerMessage);

    // The balance text appears only when the member's mode equals the stored-value mode; any other
    // member gets the plain message.
    if (m_bill.member().mode == QString::fromUtf8(SaleMember::StoredValueMode)) {
        Prompt::information(this, u"数据保存完成，该会员卡余额为:￥"_s +
                                      NumberFormat::fixed(saved.storedValueBalance, 2));
    } else {
        Prompt::information(this, u"数据保存完成！"_s);
    }
    accept();
}

bool CheckoutDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled here; every other event goes on to QDialog.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Key presses in the grid arrive at its view, not at the DataGrid itself.
    const bool inGrid = watched == m_payments->view();

    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The grid keeps its arrows to reach the line Delete takes back.
        if (inGrid)
            break;
        if (key == Qt::Key_Up)
            selectPreviousMode();
        else
            selectNextMode();
        return true;
    // F4 and F5 are consumed even when their box is disabled. For example, F4 after refresh has
    // disabled credit does nothing.
    case Qt::Key_F4:
        if (m_credit->isEnabled())
            m_credit->toggle();
        return true;
    case Qt::Key_F5:
        if (m_print->isEnabled())
            m_print->toggle();
        return true;
    // Delete outside the grid falls through, so the edits keep their normal Delete.
    case Qt::Key_Delete:
        if (!inGrid)
            break;
        removeCurrentPayment();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the remark also takes the pending amount, just as in the amount edit; with an
        // empty amount, both only move the focus on.
        if (watched == m_amount || watched == m_remark->lineEdit()) {
            enterAmount();
            return true;
        }
        // From the receipt box or the discount, Enter only moves to OK; the next Enter there
        // clicks it.
        if (watched == m_print || watched == m_discount) {
            m_ok->setFocus();
            return true;
        }
        break;
    default:
        break;
    }
    // Not BaseForm's: Enter must not move on from the buttons it clicks.
    return QDialog::eventFilter(watched, event);
}

} // namespace smpos
