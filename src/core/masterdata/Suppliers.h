#pragma once

#include "core/base/EditMode.h"
#include "core/base/Refusal.h"
#include "core/data/RecordSet.h"

#include <QDate>
#include <QString>

#include <optional>

namespace smpos {

class Database;

// The suppliers (Supplierinfo) that purchases and payables name by number:
// the list window's rows and delete, the editor's read and save. The number is
// typed by the user, so there is no key rule. Refusals come back as the text
// the user is shown and the input that gets the focus. Database errors
// propagate as DbError.
class Suppliers
{
public:
    using EditMode = smpos::EditMode;

    enum class Field
    {
        None,
        Number,
        Name
    };

    using Refusal = smpos::Refusal<Field>;

    // One supplier as the editor shows it; texts are never null.
    struct Record
    {
        QString id;        // Supplierid
        QString name;      // Supplier
        QString shortCode; // jianma
        QString linker;
        QString tel;
        QString mobile;
        QString fax;
        QString address;
        QString postcode;
        QString area;
        QDate joined; // indate, stored "YYYY-MM-DD"
        QString email;
        QString homepage;
        QString bankName;
        QString bankCode;
        QString taxCode;
        QString remark;
    };

    explicit Suppliers(Database &db);

    // Every supplier with every column, by number, for the list grid;
    // empty when there is none.
    RecordSet list();
    std::optional<Record> read(const QString &id);

    // What the editor puts into "拼音简码：" whenever the name changes.
    static QString shortCodeFor(const QString &name);

    // Texts are stored trimmed, the date as "YYYY-MM-DD". Add mode refuses a
    // number already taken (compared without regard to case, as the key is)
    // before it writes. Edit mode keeps the number: originalId is the one the
    // editor was opened with, and input.id is not used.
    std::optional<Refusal> save(EditMode mode, const Record &input,
                                const QString &originalId = QString());

    // Asked before anything else; name is the row's Supplier.
    static QString removeQuestion(const QString &name);
    // Refuses a supplier that a document, a held bill or an order names.
    std::optional<Refusal> checkRemove(const QString &id);
    void remove(const QString &id);

private:
    Database &m_db;
};

} // namespace smpos
