/*
 * Settles an amount on one open receivable or payable document. The constructor reads that
 * document through Debts::document and shows its code, date, party, amount and open balance in
 * read-only fields, then offers a date and an amount. settle rejects an empty entry, calls
 * Debts::settleDocument inside Prompt::guard, and accepts the dialog only when that call succeeds.
 */
#include "gui/documents/DebtSettlementDialog.h"

#include "core/app/Session.h"
#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "gui/base/Prompt.h"
#include "gui/controls/MoneyEdit.h"

#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

DebtSettlementDialog::DebtSettlementDialog(Side side, const QString &transcode,
                                           const QString &partyId, const QString &partyName,
                                           QWidget *parent)
    : BaseForm(parent), m_side(side), m_transcode(transcode), m_partyId(partyId),
      m_documentBox(new QGroupBox(u"单据信息"_s, this)), m_date(new QDateEdit(this)),
      m_amount(new MoneyEdit(this)), m_discount(new MoneyEdit(this)), m_change(new MoneyEdit(this)),
      m_ok(new QPushButton(u"确定"_s, this)), m_cancel(new QPushButton(u"取消"_s, this))
{
    // The side picks every caption that differs between supplier and client.
    const bool payable = side == Side::Payable;
    setObjectName(u"TCJMoneyFrm"_s);
    setWindowTitle(payable ? u"应付款冲减"_s : u"应收款冲减"_s);

    m_documentBox->setObjectName(u"GroupBox1"_s);
    // The document may not be found; then the date, amount and open fields show empty text while
    // the rest of the dialog still works.
    const auto open = Debts::document(Database::shared(), side, transcode);
    auto *info = new QFormLayout(m_documentBox);
    info->addRow(u"业务单号："_s, display(u"EdtCode"_s, transcode));
    info->addRow(u"欠款日期："_s, display(u"EdtDate"_s, open ? open->date : QString()));
    info->addRow(payable ? u"供 应 商："_s : u"客户名称："_s, display(u"EdtParty"_s, partyName));
    // The C locale formats without group separators and with a dot, so 1234.5 shows as "1234.50".
    const QLocale c = QLocale::c();
    info->addRow(u"帐单金额："_s,
                 display(u"EdtAmount"_s, open ? c.toString(open->amount, 'f', 2) : QString()));
    info->addRow(payable ? u"未付金额："_s : u"未收金额："_s,
                 display(u"EdtOpen"_s, open ? c.toString(open->open, 'f', 2) : QString()));

    m_date->setObjectName(u"DateTimePicker1"_s);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_date->setCalendarPopup(true);
    m_date->setDate(QDate::currentDate());
    m_amount->setObjectName(u"EdtSettle"_s);
    // Money is settled in the document's own direction: no minus sign.
    m_amount->setRange(0, 999999999);
    m_discount->setObjectName(u"EdtDiscount"_s);
    m_change->setObjectName(u"EdtChange"_s);
    m_ok->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);

    auto *entry = new QFormLayout;
    entry->addRow(payable ? u"付款日期："_s : u"收款日期："_s, m_date);
    entry->addRow(payable ? u"本次付款："_s : u"本次收款："_s, m_amount);
    entry->addRow(u"优惠金额："_s, m_discount);
    entry->addRow(u"找    零："_s, m_change);
    // Settlements here carry no discount and give no change.
    entry->setRowVisible(m_discount, false);
    entry->setRowVisible(m_change, false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_documentBox);
    layout->addLayout(entry);
    layout->addLayout(buttonRow({m_ok, m_cancel}));

    connect(m_ok, &QPushButton::clicked, this, &DebtSettlementDialog::settle);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    moveOnEnter({m_date, m_amount});
    setMinimumWidth(340);
    m_amount->setFocus();
}

// The fields are read-only and take no focus, so Tab and Enter skip them and go straight to the
// entry rows.
QLineEdit *DebtSettlementDialog::display(const QString &objectName, const QString &text)
{
    auto *edit = new QLineEdit(text, m_documentBox);
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

void DebtSettlementDialog::settle()
{
    // The discount row is hidden and never set here, so in practice an amount of 0 is what is
    // refused.
    if (m_amount->value() == 0 && m_discount->value() == 0) {
        Prompt::error(this, u"请填写冲减金额！"_s);
        m_amount->setFocus();
        return;
    }
    // The picker gives only the day; the current time of day is added.
    const QDateTime when(m_date->date(), QTime::currentTime());
    // A refused settlement is rolled back; its reason is shown and the
    // dialog stays, so the user can try again or cancel.
    const bool saved = Prompt::guard(this, [&] {
        Debts::settleDocument(Database::shared(), m_side, m_transcode, m_partyId, m_amount->value(),
                              when, Session::operatorId());
    });
    // The dialog closes only after a successful save, so the caller's requery runs only then.
    if (saved)
        accept();
}

} // namespace smpos
