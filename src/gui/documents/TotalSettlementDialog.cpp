/*
 * Settles one supplier's payables or one member's receivables with a single amount, Side choosing
 * the titles and which debts the Debts calls work on. find looks a party up by the search text and
 * shows its id, name and total in read-only boxes. settle needs a found party and a non-zero
 * amount, asks before paying less than the total, then has Debts::settleOldestFirst spread the
 * amount over the party's records, oldest first. The dialog is accepted only when something was
 * settled; partyId and total let the caller read the party afterwards.
 */
#include "gui/documents/TotalSettlementDialog.h"

#include "core/app/Session.h"
#include "core/data/Database.h"
#include "gui/base/Prompt.h"
#include "gui/controls/MoneyEdit.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// The busy cursor while the spread is written, back to normal however it ends.
struct BusyCursor
{
    // Restored in the destructor, so the cursor comes back even when the settling throws out of
    // the guarded block.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TotalSettlementDialog::TotalSettlementDialog(Side side, QWidget *parent)
    : BaseForm(parent), m_side(side), m_search(new QLineEdit(this)),
      m_find(new QPushButton(u"查找"_s, this)), m_partyBox(new QGroupBox(this)),
      m_partyId(new QLineEdit(m_partyBox)), m_partyName(new QLineEdit(m_partyBox)),
      m_total(new MoneyEdit(m_partyBox)), m_date(new QDateTimeEdit(this)),
      m_amount(new MoneyEdit(this)), m_ok(new QPushButton(u"确定"_s, this)),
      m_cancel(new QPushButton(u"取消"_s, this))
{
    const bool payable = side == Side::Payable;
    setObjectName(u"THZReckonFrm"_s);
    setWindowTitle(payable ? u"汇总付款"_s : u"汇总收款"_s);

    m_search->setObjectName(u"EdtSearch"_s);
    m_find->setObjectName(u"BtnFind"_s);
    auto *searchRow = new QHBoxLayout;
    auto *searchLabel = new QLabel(u"请输入要查找的编号、名称："_s, this);
    searchLabel->setBuddy(m_search);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_find);

    m_partyBox->setObjectName(u"GroupBox1"_s);
    m_partyBox->setTitle(payable ? u"供货商信息"_s : u"会员信息"_s);
    m_partyId->setObjectName(u"EdtPartyId"_s);
    m_partyName->setObjectName(u"EdtPartyName"_s);
    m_total->setObjectName(u"EdtTotal"_s);
    // Tab skips the party boxes; they are filled only by find.
    for (QWidget *shown : std::initializer_list<QWidget *>{m_partyId, m_partyName, m_total})
        shown->setFocusPolicy(Qt::NoFocus);
    m_partyId->setReadOnly(true);
    m_partyName->setReadOnly(true);
    m_total->setReadOnly(true);
    auto *party = new QFormLayout(m_partyBox);
    party->addRow(u"编    号："_s, m_partyId);
    party->addRow(payable ? u"供 货 商："_s : u"会员名称："_s, m_partyName);
    party->addRow(payable ? u"应付总额："_s : u"应收总额："_s, m_total);

    m_date->setObjectName(u"DateTimePicker1"_s);
    m_date->setDisplayFormat(u"yyyy-MM-dd HH:mm:ss"_s);
    m_date->setCalendarPopup(true);
    // Starts at the current date and time; settle uses only the date part.
    m_date->setDateTime(QDateTime::currentDateTime());
    m_amount->setObjectName(u"EdtAmount"_s);
    // Money is settled in the document's own direction: no minus sign.
    m_amount->setRange(0, 999999999);
    m_ok->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);
    auto *entry = new QFormLayout;
    entry->addRow(payable ? u"付款日期："_s : u"收款日期："_s, m_date);
    entry->addRow(payable ? u"本次付款："_s : u"本次收款："_s, m_amount);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_partyBox);
    layout->addLayout(entry);
    layout->addLayout(buttonRow({m_ok, m_cancel}));

    connect(m_find, &QPushButton::clicked, this, &TotalSettlementDialog::find);
    connect(m_ok, &QPushButton::clicked, this, &TotalSettlementDialog::settle);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both filters end in eventFilter, which gives Enter its meaning in these two boxes.
    m_search->installEventFilter(this);
    m_amount->installEventFilter(this);
    m_search->setFocus();
}

QString TotalSettlementDialog::partyId() const
{
    return m_partyId->text();
}

double TotalSettlementDialog::total() const
{
    return m_total->value();
}

bool TotalSettlementDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in the search box runs find; Enter in the amount box moves focus to OK without
        // pressing it. Either way the key is consumed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_search)
                find();
            else
                m_ok->setFocus();
            return true;
        }
    }
    return BaseForm::eventFilter(watched, event);
}

void TotalSettlementDialog::find()
{
    // Only a truly empty box is refused: spaces alone go on to the search.
    if (m_search->text().isEmpty()) {
        Prompt::error(this, u"请填写查找内容！"_s);
        m_search->setFocus();
        return;
    }
    Prompt::guard(this, [this] {
        const auto party = Debts::findParty(Database::shared(), m_side, m_search->text());
        // A search that finds nobody leaves nobody to settle for, rather than
        // the party of an earlier search.
        m_partyId->setText(party ? party->id : QString());
        m_partyName->setText(party ? party->name : QString());
        m_total->setValue(party ? party->total : 0);
        // Focus moves to the amount only when a party was found, so a failed search leaves the
        // cursor where it was.
        if (party)
            m_amount->setFocus();
    });
}

void TotalSettlementDialog::settle()
{
    // Holds until a search finds a party, as a failed search empties the id.
    if (m_partyId->text().isEmpty()) {
        Prompt::error(this, u"请先查找汇总对象！"_s);
        m_search->setFocus();
        return;
    }
    const double amount = m_amount->value();
    // The amount box allows nothing below 0, so anything past this check is positive.
    if (amount == 0) {
        Prompt::error(this, u"请填写金额！"_s);
        m_amount->setFocus();
        return;
    }
    const QString paying = m_side == Side::Payable ? u"本次付款"_s : u"本次收款"_s;
    // Asks only when the amount is below the total, with yes as the default: total 500, amount 300
    // asks; amount 600 goes straight on.
    if (m_total->value() > amount &&
        !Prompt::ask(this, paying + u"金额小于总额，是否继续？"_s, Prompt::Answer::Yes))
        return;

    QList<Debts::Settled> settled;
    const bool saved = Prompt::guard(this, [&] {
        const BusyCursor busy;
        // The settling time is the picked date with the present time of day; the picker's own time
        // is not used.
        settled = Debts::settleOldestFirst(Database::shared(), m_side, m_partyId->text(), amount,
                                           QDateTime(m_date->date(), QTime::currentTime()),
                                           Session::operatorId());
    });
    // A failure caught by the guard leaves the dialog open with its entries.
    if (!saved)
        return;
    // Nothing settled also keeps the dialog open, so the caller sees acceptance only after at
    // least one record was settled.
    if (settled.isEmpty()) {
        Prompt::error(this, u"没有记录！"_s);
        return;
    }
    accept();
}

} // namespace smpos
