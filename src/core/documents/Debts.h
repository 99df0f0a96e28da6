#pragma once

#include "core/data/RecordSet.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace smpos {

class Database;

// Open amounts of sale and purchase documents and their settlement. A side's
// amounts read as its window shows them: receivables as stored, payables
// turned positive. Each settlement of one document writes its dueinfo row,
// its payment row in PM001 and the document's new paid amount together.
//
//   auto rows = Debts::openDocuments(db, Debts::Side::Receivable, u"张三"_s);
//   Debts::settleDocument(db, Debts::Side::Receivable, code, clientId, 70,
//                         QDateTime::currentDateTime(), operatorId);
class Debts
{
public:
    enum class Side
    {
        Receivable, // sales, owed by clients
        Payable     // purchases, owed to suppliers
    };

    // One document's debt as the single settlement shows it.
    struct Document
    {
        QString transcode;
        QString date;  // "YYYY-MM-DD"
        double amount; // the bill's amount, signed for the side
        double open;   // what is still open, signed for the side
    };

    // A party found by the total settlement, with the sum of its open amounts.
    struct Party
    {
        QString id;
        QString name;
        double total = 0;
    };

    // One document reached by a settlement and the amount put on it, in the
    // side's sign.
    struct Settled
    {
        QString transcode;
        double amount = 0;
    };

    // +1 for receivables, -1 for payables: stored amounts times this read as shown.
    static int sign(Side side) { return side == Side::Receivable ? 1 : -1; }
    // The duetype a settlement of the side writes.
    static QString dueType(Side side);

    // The documents of the side with an open amount whose party id or name,
    // party short code or document number contains the search text, newest
    // day first: clientname, jianma, transcode, transdate (the day),
    // transtype, csid, transmoney, qmoney, remark.
    static RecordSet openDocuments(Database &db, Side side, const QString &search);

    // The party whose whole id or whole name is the text, with the total of
    // its open documents; nothing when no such party has any.
    static std::optional<Party> findParty(Database &db, Side side, const QString &text);

    // A party's open documents, oldest day first (the same fields as
    // openDocuments).
    static RecordSet partyDocuments(Database &db, Side side, const QString &partyId);

    // The document as the single settlement shows it; nothing when there is
    // no such document.
    static std::optional<Document> document(Database &db, Side side, const QString &transcode);

    // Settles the typed amount on one document in one transaction and returns
    // what was settled: the amount to the fen, but never more than the
    // document still has open when the transaction reads it, and with the
    // sign of that open amount. Paying what is open to the fen leaves the
    // document open by exactly 0. Raises AppError when nothing is open any
    // more, DbError when the database refuses (nothing is written then).
    static double settleDocument(Database &db, Side side, const QString &transcode,
                                 const QString &partyId, double amount, const QDateTime &when,
                                 const QString &operatorId);

    // Spreads the amount over the party's open documents, oldest first, in
    // one transaction: each takes what remains, up to its open amount; a
    // document open in the other direction (a return) is settled whole and
    // adds its amount to what remains. What is left over at the end is not
    // booked. Returns the documents reached, in order. An amount that is not
    // above 0 is refused with AppError before anything is written.
    static QList<Settled> settleOldestFirst(Database &db, Side side, const QString &partyId,
                                            double amount, const QDateTime &when,
                                            const QString &operatorId);

    // The settlements of one document: duedate (the day), cjmoney, workername.
    static RecordSet settlementsOf(Database &db, const QString &transcode);

    // The settlements of the side between two days whose document number,
    // party id or party name contains the trimmed search text: transcode,
    // csid, duedate, arrear (in the side's sign), csname, opername.
    static RecordSet settlementLog(Database &db, Side side, const QDate &from, const QDate &to,
                                   const QString &search);

private:
    // closes: the amount pays what is open to the fen, and the document is
    // left with nothing open at all.
    static void writeSettlement(Database &db, Side side, const QString &transcode,
                                const QString &partyId, double amount, bool closes,
                                const QString &when, const QString &operatorId);
};

} // namespace smpos
