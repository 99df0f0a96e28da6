#pragma once

#include "core/data/RecordSet.h"
#include "core/frontdesk/ReceiptData.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace smpos {

class Database;

// Saved documents looked up after the fact: front-desk and wholesale sales,
// or purchases, by date, name and number; their lines; a receipt copy; and
// deletion with a recorded reason.
//
//   SalesLookup lookup(SalesLookup::Kind::Sales);
//   SalesLookup::Criteria c;
//   c.from = c.to = QDate::currentDate();
//   RecordSet documents = lookup.documents(db, c);
//   RecordSet lines = lookup.lines(db, documents.text(u"transcode"_s));
class SalesLookup
{
public:
    enum class Kind
    {
        Sales,    // "销售出库" and "销售退货", against clients
        Purchases // "采购入库" and "采购退货", against suppliers
    };

    // The type choice of the window, in the order of its radio group.
    enum class Types
    {
        All,    // "所有"
        Issues, // "销售" or "采购": goods leaving to a client, coming from a supplier
        Returns // "退货"
    };

    struct Criteria
    {
        QDate from;
        QDate to;
        QString name;   // part of the client's (supplier's) id, name or short code
        QString number; // part of the document number
        Types types = Types::All;
    };

    explicit SalesLookup(Kind kind) : m_kind(kind) {}

    Kind kind() const { return m_kind; }

    // The documents matching the criteria with transcode, transdate,
    // transtype, clientname, transmoney, factmoney, yhmoney, remark,
    // workername, operid and csid. Purchases show their money with the sign
    // turned, so a purchase reads positive like a sale. Documents whose
    // party or operator no longer exists are not listed.
    RecordSet documents(Database &db, const Criteria &criteria) const;

    // The lines of a document, in the order they were written: goodsid,
    // goodsname, barcode, unit, spec, goodsprice, rebate, reprice, num and
    // nmoney, quantities and amounts signed so a sale and a purchase read
    // positive.
    RecordSet lines(Database &db, const QString &transcode) const;

    // The transtype pattern a type choice binds.
    QString typePattern(Types types) const;

    // What a receipt copy of a document prints: its party, operator, money
    // and lines; title and footer are left to the caller. Raises AppError
    // when there is no such document.
    ReceiptData receiptCopy(Database &db, const QString &transcode,
                            const QDateTime &printTime = QDateTime::currentDateTime()) const;

    // Deletes the document with its lines, debts and payment lines in one
    // transaction, together with the log row naming it and the reason as
    // typed. Returns the refusal when the reason is blank (nothing is deleted
    // then); a database error rolls everything back and is raised. Points,
    // stored value and cost prices that saving the document changed stay as
    // they are.
    static std::optional<QString> remove(Database &db, const QString &transcode,
                                         const QString &reason, const QString &operatorId);

    static QString removeQuestion() { return QStringLiteral("确定要删除此单据吗？"); }
    static QString reasonTitle() { return QStringLiteral("删除单据"); }
    static QString reasonPrompt() { return QStringLiteral("请输入删除原因："); }
    static QString noReasonMessage() { return QStringLiteral("没有填写删除原因，不能删除！"); }
    // The system log's event type and content of a deletion.
    static QString logType() { return QStringLiteral("删除单据"); }
    static QString logContent(const QString &transcode, const QString &reason);

private:
    Kind m_kind;
};

} // namespace smpos
