#include "documents/SettlementDialog.h"

#include "app/Prompt.h"
#include "app/StationSettings.h"
#include "controls/MoneyEdit.h"
#include "documents/BillMath.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

SettlementDialog::SettlementDialog(QWidget *parent)
    : BaseForm(parent), ATCurrencyEdit1(new MoneyEdit(this)),
      ATCurrencyEdit2(new MoneyEdit(this)), ATCurrencyEdit3(new MoneyEdit(this)),
      CheckBox1(new QCheckBox(u"本单据剩余金额为欠款"_s, this)),
      BitBtn1(new QPushButton(u"确定"_s, this)), BitBtn2(new QPushButton(u"退出"_s, this)),
      m_dueLabel(new QLabel(this)), m_paidLabel(new QLabel(this))
{
    setObjectName(u"TReckonFrm"_s);
    ATCurrencyEdit1->setObjectName(u"ATCurrencyEdit1"_s);
    ATCurrencyEdit2->setObjectName(u"ATCurrencyEdit2"_s);
    ATCurrencyEdit3->setObjectName(u"ATCurrencyEdit3"_s);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn2->setObjectName(u"BitBtn2"_s);

    // The amount due and the change are displays: the focus passes them by.
    for (MoneyEdit *display : {ATCurrencyEdit1, ATCurrencyEdit3}) {
        display->setReadOnly(true);
        display->setDisableFocus(true);
    }

    auto *form = new QFormLayout;
    form->addRow(m_dueLabel, ATCurrencyEdit1);
    form->addRow(m_paidLabel, ATCurrencyEdit2);
    form->addRow(u"找    零："_s, ATCurrencyEdit3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(CheckBox1);
    layout->addLayout(buttons);

    connect(ATCurrencyEdit1, &MoneyEdit::changed, this, &SettlementDialog::updateChange);
    connect(ATCurrencyEdit2, &MoneyEdit::changed, this, &SettlementDialog::updateChange);
    connect(BitBtn1, &QPushButton::clicked, this, &SettlementDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    moveOnEnter({ATCurrencyEdit2});
    BitBtn1->setDefault(true);
    ATCurrencyEdit2->setFocus();
}

void SettlementDialog::setAmountDue(double due)
{
    ATCurrencyEdit1->setValue(due);
}

double SettlementDialog::amountPaid() const
{
    return ATCurrencyEdit2->value();
}

bool SettlementDialog::restIsOwed() const
{
    return CheckBox1->isChecked();
}

void SettlementDialog::showEvent(QShowEvent *event)
{
    const bool payment = tag() == 1;
    setWindowTitle(payment ? u"付款操作"_s : u"收款操作："_s);
    m_dueLabel->setText(payment ? u"应付金额："_s : u"应收金额："_s);
    m_paidLabel->setText(payment ? u"实付金额："_s : u"实收金额："_s);
    const bool creditAllowed = StationSettings::hasCurrent() && StationSettings::current().allowCreditSale;
    if (!creditAllowed)
        CheckBox1->setChecked(false);
    CheckBox1->setEnabled(creditAllowed);
    updateChange();
    BaseForm::showEvent(event);
}

void SettlementDialog::updateChange()
{
    ATCurrencyEdit3->setValue(BillMath::change(ATCurrencyEdit1->value(), ATCurrencyEdit2->value()));
}

void SettlementDialog::BitBtn1Click()
{
    if (BillMath::settles(ATCurrencyEdit1->value(), ATCurrencyEdit2->value(),
                          CheckBox1->isChecked())) {
        accept();
        return;
    }
    Prompt::error(this, u"实收金额小于应收金额，不能继续，请确认金额后继续！"_s);
    ATCurrencyEdit2->setFocus();
}

} // namespace smpos
