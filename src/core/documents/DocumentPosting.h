#pragma once

#include "core/base/Refusal.h"
#include "core/documents/Document.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace smpos {

class Database;

// Writes a back-office document of any kind: the transinfo header, one
// transdetail row per line with the signs of its kind (DocumentSigns), the
// head goods of a split or an assembly after the lines, the goods' prices
// where the kind sets them (weighted cost of purchases and split results,
// each computed before its own line goes in) and the payment rows. It is
// all one transaction through DocumentWriter, run again whole when PostgreSQL
// breaks it for a conflict with another till: all of it is written or nothing.
//
// The number: a proposed number that another till saved meanwhile moves on
// to the next free one of the kind (DocumentWriter's rule); a typed one that
// is taken refuses with numberTakenMessage(). A replaced document
// (Document::replaces) is deleted in the same transaction first, so it may
// keep its number, its units count as back in stock for the check, and any
// refusal leaves it as it was.
//
// What is left open (Document::openAmount()) stays on the header as
// transmoney − factmoney − yhmoney; the accounts windows settle it later.
//
//   Document doc;
//   doc.kind = Document::Kind::Purchase;
//   doc.number = DocumentPosting::proposeNumber(db, doc.kind); // shown in the number box
//   doc.numberTyped = userChangedTheNumber;
//   doc.partyId = supplierId;
//   doc.operatorId = operatorId;
//   doc.date = QDateTime(picker.date(), QTime::currentTime());
//   doc.lines.append({u"G001"_s, u"可乐"_s, 12, 0, 1, 12, 5, 60});
//   if (const auto refusal = DocumentPosting::refusal(db, doc))
//       return show(*refusal); // before the settlement dialog opens, focus on refusal->focus
//   doc.paid = settlement.paid();
//   try {
//       const QString number = DocumentPosting::post(db, doc);
//   } catch (const DocumentPosting::Refused &e) {
//       show(e.refusal()); // refused inside the save: stock sold meanwhile
//   } catch (const AppError &e) {
//       show(e.message()); // the database's own text
//   }
class DocumentPosting
{
public:
    // The input a refusal sends the focus to.
    enum class Field
    {
        None,      // stock that does not suffice: the message names the goods
        Number,    // the document number box
        Lines,     // the grid of lines
        StockType, // the type of a stock change
        HeadGoods, // the head goods of an assembly
    };
    using Refusal = smpos::Refusal<Field>;
    using Refused = smpos::Refused<Field>;

    // The number a new document of the kind gets now.
    static QString proposeNumber(Database &db, Document::Kind kind,
                                 const QDateTime &now = QDateTime::currentDateTime());

    // Why the document cannot be saved as it stands, checked without writing
    // anything: no lines, an empty typed number, a typed number that is
    // taken, no type for a stock change, no head goods for an assembly (or
    // head goods that are no goods item), or stock that does not suffice for
    // what leaves. Nothing when it can.
    static std::optional<Refusal> refusal(Database &db, const Document &doc);

    // Writes the document and returns the number it was saved under. The
    // refusals above are checked again inside the transaction and raised as
    // Refused; anything else the database refuses raises DbError.
    static QString post(Database &db, const Document &doc,
                        const QDateTime &now = QDateTime::currentDateTime());

    // A stored document read back for its window to show and replace (the
    // wholesale edit mode): its kind, party and name, date, remark and lines
    // with the goods' name and unit, quantities and amounts positive as the
    // grid shows them. Lines of goods deleted since are kept. Nothing when no
    // document has the number or it is no purchase or wholesale document.
    static std::optional<Document> stored(Database &db, const QString &number);

    static QString numberTakenMessage();
    static QString noLinesMessage();
    static QString emptyNumberMessage();
    static QString noStockTypeMessage();
    static QString noHeadGoodsMessage();
};

} // namespace smpos
