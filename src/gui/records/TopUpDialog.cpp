/*
 * Tops up a member's stored value. Enter in the number runs lookUpMember(), which searches
 * loosely; "...." runs chooseMember(), which opens the client selection dialog and looks up the
 * picked id exactly. Both paths end in showMember(). With one match it fills the read-only fields
 * and the balance, writes the member's id into the number edit and moves focus to the amount. With
 * several matches it opens the selection dialog instead. topUp() reads that id back, checks it,
 * saves with the station's point settings and the operator, shows the result and closes the
 * dialog. Every user action runs inside Prompt::guard.
 */
#include "gui/records/TopUpDialog.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/DataRoutines.h"
#include "core/data/Database.h"
#include "core/members/TopUp.h"
#include "gui/base/Prompt.h"
#include "gui/base/RefusalPrompt.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/records/ClientSelectionDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// The member's shown fields are read-only and never take focus, so Tab and Enter pass them by;
// only showMember() writes them.
QLineEdit *shownField(const QString &objectName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}
} // namespace

TopUpDialog::TopUpDialog(QWidget *parent)
    : BaseForm(parent), m_member(new QLineEdit(this)), m_choose(new QToolButton(this)),
      m_amount(new MoneyEdit(this)), m_balance(new MoneyEdit(this)),
      m_remark(new LabeledEdit(u"备注信息："_s, this)),
      m_name(shownField(u"EdtName"_s, this)), m_level(shownField(u"EdtLevel"_s, this)),
      m_tel(shownField(u"EdtTel"_s, this)), m_address(shownField(u"EdtAddress"_s, this)),
      m_topUpButton(new QPushButton(u"充值"_s, this)), m_cancel(new QPushButton(u"取消"_s, this))
{
    setObjectName(u"TMemFillMFrm"_s);
    setWindowTitle(u"会员充值"_s);

    m_member->setObjectName(u"EdtClt"_s);
    m_choose->setObjectName(u"SpeedButton1"_s);
    m_choose->setText(u"...."_s);
    m_choose->setFocusPolicy(Qt::NoFocus);
    m_amount->setObjectName(u"ATCurrencyEdit1"_s);
    m_balance->setObjectName(u"ATCurrencyEdit2"_s);
    m_balance->setReadOnly(true);
    // The balance is display only; showMember() and topUp() set it.
    m_balance->setDisableFocus(true);
    m_remark->setObjectName(u"VelLabeledEdit2"_s);
    m_topUpButton->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);
    // Enter belongs to the edits: lookup, top-up, next field.
    m_topUpButton->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    auto *memberRow = new QHBoxLayout;
    memberRow->addWidget(m_member, 1);
    memberRow->addWidget(m_choose);
    auto *entry = new QFormLayout;
    entry->addRow(u"会员编号："_s, memberRow);
    entry->addRow(u"本次充值："_s, m_amount);
    entry->addRow(u"当前余额："_s, m_balance);

    auto *memberBox = new QGroupBox(u"会员信息"_s, this);
    memberBox->setObjectName(u"GroupBox1"_s);
    auto *shown = new QFormLayout(memberBox);
    shown->addRow(u"会员姓名："_s, m_name);
    shown->addRow(u"会员级别："_s, m_level);
    shown->addRow(u"联系电话："_s, m_tel);
    shown->addRow(u"联系地址："_s, m_address);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addWidget(memberBox);
    layout->addWidget(m_remark);
    layout->addLayout(buttonRow({m_topUpButton, m_cancel}));
    setMinimumWidth(420);

    // Enter in the number searches with exact set to false; the amount's Enter and "充值" both go to
    // topUp().
    connect(m_member, &QLineEdit::returnPressed, this,
            [this] { Prompt::guard(this, [this] { lookUpMember(); }); });
    connect(m_choose, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { chooseMember(); }); });
    connect(m_amount, &QLineEdit::returnPressed, this,
            [this] { Prompt::guard(this, [this] { topUp(); }); });
    connect(m_topUpButton, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { topUp(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    moveOnEnter({m_remark->lineEdit()});
    m_member->setFocus();
}

void TopUpDialog::lookUpMember()
{
    showMember(m_member->text(), false);
}

void TopUpDialog::chooseMember()
{
    // The trimmed typed text seeds the selection dialog's search box.
    pickAmong(m_member->text().trimmed());
}

void TopUpDialog::pickAmong(const QString &text)
{
    ClientSelectionDialog pick(this);
    pick.searchBox()->setText(text);
    // A cancelled pick leaves the number edit and the shown fields as they were.
    if (Prompt::current().exec(pick) != QDialog::Accepted)
        return;
    const QString id = pick.value(u"clientid"_s).toString();
    m_member->setText(id);
    // The id comes from the selection dialog, so it is looked up exactly; this also fills the
    // fields and applies the memmode check.
    showMember(id, true);
}

void TopUpDialog::refuseMember(const QString &message)
{
    Prompt::error(this, message);
    // Focus goes back to the number with its text selected, so the next typing replaces it.
    m_member->setFocus();
    m_member->selectAll();
}

void TopUpDialog::showMember(const QString &text, bool exact)
{
    Database &db = Database::shared();
    const RecordSet found = TopUp::find(db, text, exact);
    if (found.isEmpty()) {
        refuseMember(u"没有此会员信息！"_s);
        return;
    }
    // Several matches, for example a short name shared by two members, open the selection dialog
    // seeded with the same trimmed text.
    if (found.count() > 1) {
        pickAmong(text.trimmed());
        return;
    }
    // A member whose memmode gives a refusal message is not shown, and nothing can be topped up
    // for him.
    if (const auto refusal = TopUp::lookupRefusal(found.text(u"memmode"_s))) {
        refuseMember(*refusal);
        return;
    }
    const QString id = found.text(u"clientid"_s);
    // The typed fragment is replaced by the found id; topUp() relies on this because it reads the
    // id from this edit.
    m_member->setText(id);
    m_name->setText(found.text(u"clientname"_s));
    m_level->setText(found.text(u"levelname"_s));
    m_tel->setText(found.text(u"tel"_s));
    m_address->setText(found.text(u"address"_s));
    // The balance comes from DataRoutines rather than from the found row.
    m_balance->setValue(DataRoutines::storedValueBalance(db, id));
    m_amount->setFocus();
}

void TopUpDialog::topUp()
{
    Database &db = Database::shared();
    // Whatever the number edit holds now is used, even text typed after the last lookup;
    // TopUp::check judges it.
    const QString id = m_member->text().trimmed();
    const double amount = m_amount->value();
    // A refusal focuses the edit mapped to its field; one without a field falls on the member
    // number.
    if (showRefusal(this, TopUp::check(db, id, amount),
                    {{TopUp::Field::None, m_member},
                     {TopUp::Field::Member, m_member},
                     {TopUp::Field::Amount, m_amount}}))
        return;
    const StationSettings &station = StationSettings::current();
    // The station's point and level settings are read at the moment of saving.
    const TopUp::Settings settings{station.topUpsEarnPoints, station.topUpMoneyPerPoints,
                                   station.pointsPerTopUpMoney, station.levelFollowsPoints};
    const TopUp::Done done =
        TopUp::save(db, {id, amount, m_remark->text(), Session::operatorId()}, settings);
    // The new balance is shown before the message, then the dialog closes accepted.
    m_balance->setValue(done.after);
    Prompt::information(this, TopUp::doneMessage(done));
    accept();
}

} // namespace smpos
