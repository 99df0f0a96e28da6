#pragma once

#include "core/base/EditMode.h"
#include "core/base/Refusal.h"
#include "core/data/RecordSet.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace smpos {

class Database;

// The clients (clientinfo), who are also the members: the client number is
// the member card number. The list window's search and type rows, the
// editor's read and save, delete and clearing every member's points.
// Refusals come back as the text the user is shown and the input that gets
// the focus. Database errors propagate as DbError.
class Clients
{
public:
    using EditMode = smpos::EditMode;

    enum class Field
    {
        None,
        Number,
        Name,
        Type,
        Level
    };

    using Refusal = smpos::Refusal<Field>;

    // The member modes as stored, in the order of the editor's box and of
    // the DefMemType setting.
    static QStringList memberModes();

    // One client as the editor shows it; texts are never null.
    struct Record
    {
        QString id;          // clientid
        QString categoryId;  // client_category.categoryid
        QString name;        // clientname
        QString shortCode;   // jianma
        QDate joined;        // indate, stored "YYYY-MM-DD"
        double discount = 1; // rebate, a multiplier
        int salePrice = 0;   // buyprice: 0 = saleprice1 .. 3 = saleprice4
        QString memberMode;  // memmode, stored as given
        QString levelId;     // mem_level_info.levelid
        double points = 0;   // integral
        QString remark;
        QString linker;
        QString tel;
        QString mobile;
        QString fax;
        QString address;
        QString postcode;
        QString homepage;
        QString email;
        QString area;
        bool builtIn = false; // isdef; never written by save
    };

    explicit Clients(Database &db);

    // The clients whose number, name, short code, contact or phones hold
    // the text, each with its type name (category), level name (levelname)
    // and stored-value balance (remain, null without stored-value rows).
    // Clients whose type or level does not exist are not listed. By number;
    // empty when none.
    RecordSet search(const QString &text);
    // The same columns for the clients of one type.
    RecordSet ofType(const QString &categoryId);

    // The rows with buyprice shown as the name of its sale price (names in
    // saleprice order); a value outside 0..3 stays as it is.
    static RecordSet withPriceNames(RecordSet rows, const QStringList &names);

    std::optional<Record> read(const QString &id);
    // The stored-value balance: the sum of the client's movements, 0 without any.
    double balance(const QString &id);

    // What the editor puts into "客户简码：" whenever the name changes.
    static QString shortCodeFor(const QString &name);

    // Texts are stored trimmed (the member mode as given), the date as
    // "YYYY-MM-DD". A type and a level must be chosen. Add mode refuses a
    // number already taken before it writes. Edit mode keeps the number:
    // originalId is the one the editor was opened with, and input.id is not
    // used.
    std::optional<Refusal> save(EditMode mode, const Record &input,
                                const QString &originalId = QString());

    // Asked before anything else; name is the row's clientname.
    static QString removeQuestion(const QString &name);
    // Refuses the built-in client and a client named by a sale or sale
    // return. Stored-value rows and gift exchanges do not keep a client.
    std::optional<Refusal> checkRemove(const QString &id);
    void remove(const QString &id);

    static QString clearPointsQuestion();
    // Every client's points to 0; levels stay as they are.
    void clearAllPoints();

private:
    RecordSet withTypeLevelAndBalance(const QString &condition, const QVariantList &params);

    Database &m_db;
};

} // namespace smpos
