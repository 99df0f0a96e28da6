#pragma once

#include "core/data/DocumentNumber.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace smpos {

class Database;

// The one place that writes documents: the transinfo header, the transdetail
// lines and the trans_money_list payments, and the one rule for the number a
// new document is saved under. The front desk's checkout and the back-office
// posting both save through it; what else they write (stored value, points,
// prices) they write in their own steps, inside the same transaction.
//
// save() is one transaction, run again whole when PostgreSQL breaks it for a
// conflict with another till (ConflictRetry), in this order:
//   1. the tills saving documents of the prefix take turns
//      (DocumentNumber::serialise), so a number found free stays free;
//   2. steps.check: the caller's own refusals and removals;
//   3. a proposed number that another till saved meanwhile moves on to the
//      next free one; a typed number is kept (the caller's check refuses it
//      when taken);
//   4. steps.write, with a writer bound to the number.
// When the insert still meets the number (on PostgreSQL another till can
// commit it between the check and the insert), a proposed number is tried
// again as the next free one, NumberAttempts times in all.
//
//   DocumentWriter::Steps steps;
//   steps.write = [&](DocumentWriter &writer) {
//       writer.header({u"采购入库"_s, date, supplierId, ...});
//       writer.line({u"G001"_s, 10, 0, 1, 10, 5, -50});
//       writer.payment({u"PM001"_s, -50});
//   };
//   const QString number =
//       DocumentWriter::save(db, {DocumentNumber::purchase(), proposed, typed, {}, now}, steps);
class DocumentWriter
{
public:
    // How often a save takes another number after other tills took its own.
    static constexpr int NumberAttempts = 5;

    // A transinfo row; money is signed as the kind stores it. Every amount is
    // written to the fen (Formats::amount): the caller sums its header from
    // the lines' amounts as they are written, so the stored lines add up to
    // the stored header exactly.
    struct Header
    {
        QString type;                    // transtype
        QDateTime date;                  // transdate
        QString partyId;                 // csid: the supplier or client
        std::optional<QString> workerId; // workerid; null when not given
        QString operatorId;              // operid
        double money = 0;                // transmoney
        // factmoney and yhmoney; kinds that settle nothing leave them at the
        // column's default of 0, so that their open amount is a number.
        double paid = 0;
        double discount = 0;
        QString remark; // stored as Formats::storedText makes it
        int inOutFlag = 0;
    };

    // A transdetail row; quantity and money signed as stock and money move.
    // The prices are written to four places, the amount to the fen.
    struct Line
    {
        QString goodsId;
        double cost = 0;      // goodscost
        double listPrice = 0; // goodsprice
        double rebate = 1;
        double unitPrice = 0; // reprice
        double quantity = 0;  // num
        double money = 0;     // nmoney
    };

    // A trans_money_list row; the amount is written to the fen.
    struct Payment
    {
        QString modeId; // paymode: the pmid of paymodeinfo
        double amount = 0;
    };

    // The number a document is saved under.
    struct Numbering
    {
        DocumentNumber::Kind kind;
        QString proposed;   // the number shown; empty: the next free one when saving
        bool typed = false; // typed by the user: kept as it is or refused, never moved on
        QString replaces;   // the document the save removes first, which may keep its number
        QDateTime when;     // the time stamp of a number taken when saving
    };

    struct Steps
    {
        // Between proposing a number and the transaction that writes it: the
        // moment another till may take the same number. Tests play that till here.
        std::function<void(const QString &number)> proposed;
        // Inside the transaction, before the number is checked: raise to refuse.
        std::function<void()> check;
        // Writes the document under the writer's number.
        std::function<void(DocumentWriter &writer)> write;
    };

    // Saves through the steps and returns the number the document went under.
    // Raises what the steps raise, or the database's text (DbError).
    static QString save(Database &db, const Numbering &numbering, const Steps &steps);

    // Writes rows of the document with this number, inside the caller's transaction.
    DocumentWriter(Database &db, const QString &number);

    const QString &number() const { return m_number; }

    void header(const Header &header);
    void line(const Line &line);
    void payment(const Payment &payment);

private:
    Database &m_db;
    QString m_number;
};

} // namespace smpos
