/*
 * Asks for the amount received or paid when a bill is saved. The caller sets the amount due with
 * setAmountDue and runs the dialog, and every change of the due or paid amount refreshes the
 * change through BillMath::change. showEvent applies the wording for the direction and the
 * station's credit rule. settle accepts only when BillMath::settles agrees; otherwise it reports
 * the shortfall and returns the focus to the paid amount. After acceptance the caller reads
 * amountPaid and restIsOwed.
 */
#include "gui/documents/SettlementDialog.h"

#include "core/app/StationSettings.h"
#include "core/documents/BillMath.h"
#include "gui/base/Prompt.h"
#include "gui/controls/MoneyEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

// The two labels are created empty, and showEvent gives them their text according to the
// direction.
SettlementDialog::SettlementDialog(Direction direction, QWidget *parent)
    : BaseForm(parent), m_due(new MoneyEdit(this)), m_paid(new MoneyEdit(this)),
      m_change(new MoneyEdit(this)), m_restOwed(new QCheckBox(u"本单据剩余金额为欠款"_s, this)),
      m_ok(new QPushButton(u"确定"_s, this)), m_cancel(new QPushButton(u"退出"_s, this)),
      m_direction(direction), m_dueLabel(new QLabel(this)), m_paidLabel(new QLabel(this))
{
    setObjectName(u"TReckonFrm"_s);
    m_due->setObjectName(u"ATCurrencyEdit1"_s);
    m_paid->setObjectName(u"ATCurrencyEdit2"_s);
    m_change->setObjectName(u"ATCurrencyEdit3"_s);
    m_restOwed->setObjectName(u"CheckBox1"_s);
    m_ok->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);

    // The amount due and the change are displays: the focus passes them by.
    for (MoneyEdit *display : {m_due, m_change}) {
        display->setReadOnly(true);
        display->setDisableFocus(true);
    }

    auto *form = new QFormLayout;
    form->addRow(m_dueLabel, m_due);
    form->addRow(m_paidLabel, m_paid);
    form->addRow(u"找    零："_s, m_change);
    QHBoxLayout *buttons = buttonRow({m_ok, m_cancel});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_restOwed);
    layout->addLayout(buttons);

    connect(m_due, &MoneyEdit::changed, this, &SettlementDialog::updateChange);
    connect(m_paid, &MoneyEdit::changed, this, &SettlementDialog::updateChange);
    connect(m_ok, &QPushButton::clicked, this, &SettlementDialog::settle);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The paid amount is the only box the user types in.
    moveOnEnter({m_paid});
    m_ok->setDefault(true);
    m_paid->setFocus();
}

void SettlementDialog::setAmountDue(double due)
{
    m_due->setValue(due);
}

double SettlementDialog::amountPaid() const
{
    return m_paid->value();
}

bool SettlementDialog::restIsOwed() const
{
    return m_restOwed->isChecked();
}

void SettlementDialog::showEvent(QShowEvent *event)
{
    const bool payment = m_direction == Pay;
    setWindowTitle(payment ? u"付款操作"_s : u"收款操作："_s);
    m_dueLabel->setText(payment ? u"应付金额："_s : u"应收金额："_s);
    m_paidLabel->setText(payment ? u"实付金额："_s : u"实收金额："_s);
    // Without loaded station settings, credit is refused just as when it is switched off.
    const bool creditAllowed =
        StationSettings::hasCurrent() && StationSettings::current().allowCreditSale;
    // Unchecking before disabling means a tick left over from an earlier showing cannot reach
    // settle.
    if (!creditAllowed)
        m_restOwed->setChecked(false);
    m_restOwed->setEnabled(creditAllowed);
    // Refreshes the change for an amount due that was set before the dialog was shown.
    updateChange();
    BaseForm::showEvent(event);
}

void SettlementDialog::updateChange()
{
    m_change->setValue(BillMath::change(m_due->value(), m_paid->value()));
}

void SettlementDialog::settle()
{
    // The owed tick is passed along, so BillMath::settles decides whether a short payment with the
    // rest owed is accepted.
    if (BillMath::settles(m_due->value(), m_paid->value(), m_restOwed->isChecked())) {
        accept();
        return;
    }
    Prompt::error(this, u"实收金额小于应收金额，不能继续，请确认金额后继续！"_s);
    m_paid->setFocus();
}

} // namespace smpos
