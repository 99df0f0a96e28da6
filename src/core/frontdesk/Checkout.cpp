/*
 * Takes payment for a SaleBill and saves it as one front-desk document. enterAmount turns each
 * pending amount into a payment line in m_payments, a LineTable keyed by the three field names
 * below, and adds it to the received total. change() is derived from received, pending, discount
 * and the bill amount. save() first checks refusalToSave, then has DocumentWriter run write()
 * inside its transaction; write() checks the stored value again and writes the header, card
 * movement, goods lines, points and payment lines. receipt() reads the same state after a save.
 */
#include "core/frontdesk/Checkout.h"

#include "core/base/AppError.h"
#include "core/data/DataRoutines.h"
#include "core/data/Database.h"
#include "core/data/DocumentNumber.h"
#include "core/documents/BillMath.h"
#include "core/documents/DocumentWriter.h"
#include "core/frontdesk/SaleBill.h"
#include "core/members/LevelAssignment.h"
#include "core/text/Formats.h"
#include "core/text/NumberFormat.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Field names of the payment table, shared by the constructor, locate(), append() and payments().
const QString ModeField = u"paymode"_s;
const QString AmountField = u"paymoney"_s;
const QString ModeIdField = u"pmid"_s;

// Amounts are money: a difference below a tenth of a fen is float noise.
constexpr double Noise = 0.0005;

// Example: 10.0004 and 10 count as the same amount, but 10.001 and 10 do not.
bool sameAmount(double a, double b)
{
    return std::fabs(a - b) < Noise;
}

// True only when amount is above limit by more than Noise, so 100.0003 against a limit of 100 does
// not exceed it.
bool exceeds(double amount, double limit)
{
    return amount - limit > Noise;
}
} // namespace

// B is taken once here, so later changes to the bill's lines leave m_billAmount unchanged.
Checkout::Checkout(Kind kind, const SaleBill &bill)
    : m_kind(kind), m_bill(bill), m_billAmount(bill.amount()),
      m_payments({ModeField, AmountField, ModeIdField})
{
}

QString Checkout::kindName() const
{
    return m_kind == Kind::Sale ? u"销售"_s : u"退货"_s;
}

QList<Checkout::PaymentMode> Checkout::paymentModes(Database &db)
{
    QList<PaymentMode> modes;
    for (const auto &row : db.query(u"select * from paymodeinfo"_s))
        modes.append({row.text(u"pmid"_s), row.text(u"paymode"_s)});
    return modes;
}

// Example: B 80, R 50, A 50, D 0 gives C = 20. After enterAmount clears A, this is R + D − B.
double Checkout::change() const
{
    return m_received + m_pending + m_discount - m_billAmount;
}

bool Checkout::paysFromStoredValue() const
{
    return m_bill.member().paysFromStoredValue();
}

QString Checkout::memberId() const
{
    return m_bill.member().id.trimmed();
}

// enterAmount merges lines of one mode, so locate finds the single "会员卡" line if there is one.
double Checkout::storedValuePayment() const
{
    const int row = m_payments.locate(ModeField, storedValueMode());
    return row < 0 ? 0 : m_payments.number(row, AmountField);
}

std::optional<Checkout::Refusal> Checkout::enterAmount(Database &db, const PaymentMode &mode)
{
    const double amount = m_pending;
    // An amount of 0 is neither refused nor recorded, and R stays as it was.
    if (amount == 0)
        return std::nullopt;

    if (mode.name == storedValueMode()) {
        if (!paysFromStoredValue())
            return Refusal{discountMemberMessage(), Field::Amount};
        // What the card already pays counts too: two card amounts that each
        // fit the balance must not spend it twice.
        const double balance = DataRoutines::storedValueBalance(db, memberId());
        if (exceeds(storedValuePayment() + amount, balance))
            return Refusal{shortBalanceMessage(balance), Field::Amount};
    }

    // Once the lines already add up to B, a further amount only raises R and becomes change,
    // without a new line.
    if (!sameAmount(paymentsTotal(), m_billAmount)) {
        // Example: B 80, no lines, R 0, A 100 gives C = 20, so 80 goes on the line. With A 30, C
        // is −50 and all 30 is recorded.
        const double c = change();
        // Only what the bill still needed is paid by this mode; the rest is change.
        const double paid = c > 0 ? amount - c : amount;
        const int row = m_payments.locate(ModeField, mode.name);
        if (row >= 0)
            m_payments.setValue(row, AmountField, m_payments.number(row, AmountField) + paid);
        else
            m_payments.append(
                {{ModeIdField, mode.id}, {ModeField, mode.name}, {AmountField, paid}});
    }
    // R takes the full A, including any part kept off the line as change.
    m_received += amount;
    m_pending = 0;
    return std::nullopt;
}

QList<Checkout::Payment> Checkout::payments() const
{
    QList<Payment> list;
    for (int row = 0; row < m_payments.count(); ++row) {
        list.append({m_payments.text(row, ModeIdField), m_payments.text(row, ModeField),
                     m_payments.number(row, AmountField)});
    }
    return list;
}

double Checkout::paymentsTotal() const
{
    return m_payments.sum(AmountField);
}

// Rows out of range are ignored. R falls by the line's recorded amount, which can be less than the
// amount first entered.
void Checkout::removePayment(int row)
{
    if (row < 0 || row >= m_payments.count())
        return;
    m_received -= m_payments.number(row, AmountField);
    m_payments.remove(row);
}

// C must be more than 0.0005 short of zero, so an exact payment with float noise does not offer
// credit.
bool Checkout::creditAllowed(const Settings &settings) const
{
    return settings.allowCredit && change() < -Noise;
}

std::optional<Checkout::Refusal> Checkout::refusalToSave(bool credit) const
{
    // The pending amount A is not counted, so an amount the cashier typed but did not enter does
    // not settle the bill.
    if (BillMath::settles(m_billAmount, m_received + m_discount, credit))
        return std::nullopt;
    return Refusal{underpaidMessage(), Field::Amount};
}

Checkout::Saved Checkout::save(Database &db, const Settings &settings, const QString &operatorId,
                               bool credit, const QString &remark, const QDateTime &when)
{
    // The refusal is raised before any number is proposed or any transaction is opened.
    if (const auto refusal = refusalToSave(credit))
        throw AppError(refusal->message);

    const DocumentNumber::Kind numbering =
        m_kind == Kind::Sale ? DocumentNumber::frontDeskSale() : DocumentNumber::frontDeskReturn();
    Saved saved;
    DocumentWriter::Steps steps;
    steps.proposed = m_numberProposed;
    // write() runs inside DocumentWriter's transaction and fills saved through the reference.
    // documentNumber is set once save returns.
    steps.write = [&](DocumentWriter &writer) {
        write(db, settings, writer, operatorId, remark, when, &saved);
    };
    // Always the next free number when saving: the cashier never types one.
    saved.documentNumber = DocumentWriter::save(db, {numbering, {}, false, {}, when}, steps);
    return saved;
}

void Checkout::checkStoredValue(Database &db) const
{
    // There is nothing to check unless the member pays from stored value and a "会员卡" line exists.
    if (!paysFromStoredValue() || m_payments.locate(ModeField, storedValueMode()) < 0)
        return;
    // Another till may be spending the same card: on PostgreSQL its row is
    // locked until the commit, so the balance read next is the one this sale
    // spends. SQLite's transaction already holds the write lock.
    if (db.engine() == Engine::PostgreSQL)
        db.query(u"select clientid from clientinfo where clientid=:cid for update"_s, {memberId()});
    // The balance is read after the lock. Throwing here aborts the write step, so nothing of the
    // document stays.
    const double balance = DataRoutines::storedValueBalance(db, memberId());
    if (exceeds(storedValuePayment(), balance))
        throw AppError(shortBalanceMessage(balance));
}

void Checkout::write(Database &db, const Settings &settings, DocumentWriter &writer,
                     const QString &operatorId, const QString &remark, const QDateTime &when,
                     Saved *saved)
{
    checkStoredValue(db);

    // s flips the sign of money and quantities for a return.
    const double s = sign();
    const QString stamp = Formats::dateTime(when);
    const QString member = memberId();
    const SaleMember &client = m_bill.member();
    // Example: B 100, D 5, R 120 gives due 95, so paid is 95. With R 60 on credit, paid is 60.
    const double due = m_billAmount - m_discount;
    const double paid = BillMath::settles(due, m_received, false) ? due : m_received;

    DocumentWriter::Header header;
    header.type = m_kind == Kind::Sale ? u"销售出库"_s : u"销售退货"_s;
    header.date = when;
    header.partyId = member;
    header.operatorId = operatorId;
    header.money = s * m_billAmount;
    header.paid = s * paid;
    header.discount = m_discount;
    header.remark = remark;
    // −1 marks goods leaving the shop on a sale, +1 goods coming back on a return.
    header.inOutFlag = m_kind == Kind::Sale ? -1 : 1;
    writer.header(header);

    // Example: a 30 card line on a sale inserts −30, and the same line on a return inserts +30.
    if (client.mode == QString::fromUtf8(SaleMember::StoredValueMode) &&
        m_payments.locate(ModeField, storedValueMode()) >= 0) {
        // Spending is negative; a return puts the money back on the card.
        db.execute(u"insert into client_fill_money(clientid,eventmoney,eventtype,eventdate,"
                   "remark,operid) values(:cid,:em,:et,:ed,:rm,:operid)"_s,
                   {member, Formats::amount(-s * storedValuePayment()), u"销售"_s, stamp,
                    Formats::storedText({}), operatorId});
    }

    const LineTable &lines = m_bill.lines();
    double pointsBase = 0;
    // Each line stores a quantity signed −s and an amount signed s, rounded the way it is stored.
    // Lines flagged NoIntegral are left out of the points base.
    for (int row = 0; row < lines.count(); ++row) {
        // As the line is stored: the header's money (B) is the sum of these.
        const double amount = Formats::amount(lines.number(row, u"totalmoney"_s));
        writer.line({lines.text(row, u"goodsid"_s), lines.number(row, u"ckprice"_s),
                     lines.number(row, u"saleprice"_s), lines.number(row, u"rebate"_s),
                     lines.number(row, u"reprice"_s), -s * lines.number(row, u"salecount"_s),
                     s * amount});
        if (!lines.value(row, u"NoIntegral"_s).toBool())
            pointsBase += s * amount;
    }

    // Only discount-mode members other than the walk-in id can earn points, and only with the
    // setting on.
    const bool earnsPoints = settings.discountMembersEarnPoints &&
                             client.mode == QString::fromUtf8(SaleMember::DiscountMode) &&
                             member != QLatin1String(SaleMember::WalkInId);
    // A zero step would make every sale worth infinite points.
    if (earnsPoints && settings.saleMoneyPerPoints > 0) {
        // Whole steps, a half going to the even neighbour; judged on the
        // quotient's decimal value so 0.3 ÷ 0.1 is the 3 it looks like.
        const double steps =
            std::nearbyint(Formats::round(6, pointsBase / settings.saleMoneyPerPoints));
        // Example: base 25 with 10 per step gives 2.5, which rounds to 2 steps, times
        // pointsPerSaleMoney. A return has a negative base and takes points off.
        db.execute(u"update clientinfo set integral=integral+:ig where clientid=:cid"_s,
                   {steps * settings.pointsPerSaleMoney, member});
        // The level is assigned from the integral just updated.
        if (settings.levelFollowsPoints)
            LevelAssignment::assign(db, member);
    }

    // Payment lines are stored signed by s, so a return's payments are negative.
    for (int row = 0; row < m_payments.count(); ++row)
        writer.payment(
            {m_payments.text(row, ModeIdField), s * m_payments.number(row, AmountField)});

    // The balance is read inside the transaction, after this sale's card movement was inserted.
    saved->storedValueBalance = DataRoutines::storedValueBalance(db, member);
}

// The receipt shows the bill lines' own unsigned figures. The balance is filled only for
// stored-value members.
ReceiptData Checkout::receipt(const Saved &saved, const QString &operatorId,
                              const QDateTime &printTime) const
{
    ReceiptData r;
    const SaleMember &client = m_bill.member();
    r.memberId = client.id;
    r.memberName = client.name;
    r.documentNumber = saved.documentNumber;
    r.operatorId = operatorId;
    r.printTime = printTime;
    const LineTable &lines = m_bill.lines();
    for (int row = 0; row < lines.count(); ++row) {
        ReceiptLine line;
        line.goodsId = lines.text(row, u"goodsid"_s);
        line.goodsName = lines.text(row, u"goodsname"_s);
        line.barcode = lines.text(row, u"barcode"_s);
        line.unit = lines.text(row, u"unit"_s);
        line.spec = lines.text(row, u"spec"_s);
        line.listPrice = lines.number(row, u"saleprice"_s);
        line.rebate = lines.number(row, u"rebate"_s);
        line.unitPrice = lines.number(row, u"reprice"_s);
        line.quantity = lines.number(row, u"salecount"_s);
        line.amount = lines.number(row, u"totalmoney"_s);
        r.lines.append(line);
    }
    r.billAmount = m_billAmount;
    r.received = m_received;
    // change() still counts any amount left pending.
    r.change = change();
    r.discount = m_discount;
    for (const Payment &p : payments())
        r.payments.append({p.modeName, p.amount});
    if (paysFromStoredValue())
        r.storedValueBalance = saved.storedValueBalance;
    return r;
}

QString Checkout::shortBalanceMessage(double balance)
{
    return u"会员卡内余额("_s + NumberFormat::format(u"￥0.00"_s, balance) +
           u")不足，不能继续,请改用其它付款方式！"_s;
}

QString Checkout::discountMemberMessage()
{
    return u"此会员卡为折扣模式不能使用会员卡支付！"_s;
}

QString Checkout::underpaidMessage()
{
    return u"实付金额小于帐单金额，不能结帐！"_s;
}

} // namespace smpos
