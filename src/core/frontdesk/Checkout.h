#pragma once

#include "core/base/Refusal.h"
#include "core/frontdesk/ReceiptData.h"
#include "core/grid/LineTable.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace smpos {

class Database;
class DocumentWriter;
class SaleBill;

// Takes payment for the bill of the sale window and writes it as one
// front-desk document: a sale ("销售出库") or a return ("销售退货").
//
// The amounts: B the bill amount (the sum of the line amounts), A the amount
// being entered, R the amount received so far, D the discount on the total and
// C the change, always R + A + D − B. Each entered amount becomes a payment
// line of its mode (lines of one mode merged), but only what the bill still
// needed: a line gets A − C when the cashier gave more.
//
//   Checkout checkout(Checkout::Kind::Sale, bill);
//   checkout.setPending(50);
//   if (const auto refusal = checkout.enterAmount(db, modes.first()))
//       ...show refusal->message...
//   if (const auto refusal = checkout.refusalToSave(credit))
//       ...show it, focus the amount...
//   const Checkout::Saved saved = checkout.save(db, settings, operatorId, credit, remark);
class Checkout
{
public:
    enum class Kind
    {
        Sale,  // "收款[F7]": goods leave, money comes in
        Return // "退货[F10]": goods come back, money goes out
    };

    // A row of paymodeinfo.
    struct PaymentMode
    {
        QString id;   // pmid
        QString name; // paymode
    };

    // A payment line: trans_money_list gets the mode's id and the amount.
    struct Payment
    {
        QString modeId;   // pmid
        QString modeName; // paymode
        double amount = 0;
    };

    // What the station's settings say about a checkout; the window fills it
    // from the station settings.
    struct Settings
    {
        bool allowCredit = false;              // QKSale
        bool discountMembersEarnPoints = true; // UsedRebate
        double saleMoneyPerPoints = 1;         // RMoney
        int pointsPerSaleMoney = 1;            // RIntegral
        bool levelFollowsPoints = false;       // MemAutoUpgrade
    };

    enum class Field
    {
        None,
        Amount // "收款金额："
    };
    using Refusal = smpos::Refusal<Field>;

    // What a save wrote.
    struct Saved
    {
        QString documentNumber;
        // The member's stored value as the sale left it; 0 for members
        // without an account.
        double storedValueBalance = 0;
    };

    // The payment mode a stored-value member pays with.
    static QString storedValueMode() { return QStringLiteral("会员卡"); }

    // The bill must outlive the checkout; B is its amount now.
    Checkout(Kind kind, const SaleBill &bill);
    Checkout(const Checkout &) = delete;
    Checkout &operator=(const Checkout &) = delete;

    Kind kind() const { return m_kind; }
    // "销售" or "退货", the bill type the window shows.
    QString kindName() const;
    const SaleBill &bill() const { return m_bill; }

    // Every row of paymodeinfo, in the order the database returns them.
    static QList<PaymentMode> paymentModes(Database &db);

    double billAmount() const { return m_billAmount; } // B
    double pending() const { return m_pending; }       // A
    void setPending(double amount) { m_pending = amount; }
    double received() const { return m_received; } // R
    double discount() const { return m_discount; } // D
    void setDiscount(double amount) { m_discount = amount; }
    double change() const; // C

    // Enters A as paid by the mode: records the payment line (unless the
    // lines already make up B), adds A to R and clears A. A stored-value
    // member paying by "会员卡" cannot pay more than his balance; a member in
    // discount mode cannot pay by "会员卡" at all. Returns the refusal, or
    // nothing when the amount was taken (an amount of 0 is not entered).
    std::optional<Refusal> enterAmount(Database &db, const PaymentMode &mode);

    QList<Payment> payments() const;
    double paymentsTotal() const;
    // The payment lines as the grid shows them (fields paymode, paymoney,
    // pmid). Change them only through enterAmount() and removePayment().
    LineTable &paymentTable() { return m_payments; }
    // Takes a payment line back: R falls by its amount.
    void removePayment(int row);

    // Whether "此单欠款 F4" may be ticked: credit sales are allowed and the
    // bill is not paid in full.
    bool creditAllowed(const Settings &settings) const;

    // Why the bill cannot be saved as it stands: paid less than B without
    // credit; nothing when it can.
    std::optional<Refusal> refusalToSave(bool credit) const;

    // Writes the document, its lines, payments, stored-value spending and
    // points in one transaction through DocumentWriter: all of it or nothing.
    // The document number is taken again inside the transaction when another
    // till took it meanwhile, and the stored value is checked again there
    // (the member's row locked on PostgreSQL). Raises AppError with the
    // refusal or the database's text.
    Saved save(Database &db, const Settings &settings, const QString &operatorId, bool credit,
               const QString &remark, const QDateTime &when = QDateTime::currentDateTime());

    // Runs between proposing the document number and the transaction that
    // writes it: the moment another till may take the same number. Tests play
    // that till here.
    void setNumberProposedHook(std::function<void(const QString &number)> hook)
    {
        m_numberProposed = std::move(hook);
    }

    // The receipt of a saved checkout, without the station's title and footer.
    ReceiptData receipt(const Saved &saved, const QString &operatorId,
                        const QDateTime &printTime = QDateTime::currentDateTime()) const;

    // The refusals, as the cashier reads them.
    static QString shortBalanceMessage(double balance);
    static QString discountMemberMessage();
    static QString underpaidMessage();

private:
    // +1 for a sale, −1 for a return: the sign of the document's money.
    double sign() const { return m_kind == Kind::Sale ? 1 : -1; }
    bool paysFromStoredValue() const;
    double storedValuePayment() const; // the "会员卡" line, 0 without one
    QString memberId() const;
    void write(Database &db, const Settings &settings, DocumentWriter &writer,
               const QString &operatorId, const QString &remark, const QDateTime &when,
               Saved *saved);
    void checkStoredValue(Database &db) const;

    Kind m_kind;
    const SaleBill &m_bill;
    double m_billAmount;
    double m_pending = 0;
    double m_received = 0;
    double m_discount = 0;
    LineTable m_payments;
    std::function<void(const QString &)> m_numberProposed;
};

} // namespace smpos
