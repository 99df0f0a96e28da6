#pragma once

#include "core/base/EditMode.h"
#include "core/base/Refusal.h"
#include "core/data/RecordSet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace smpos {

class Database;

// The small code lists the documents pick from: payment modes (paymodeinfo),
// income/expense types (inout_category) and stock change types
// (storage_change_type). One list window and one editor serve all three; this
// class holds what differs between them. Refusals come back as the text the
// user is shown and the input that gets the focus. Database errors propagate
// as DbError.
class TypeList
{
public:
    enum class Kind
    {
        PaymentModes,
        IncomeExpenseTypes,
        StockChangeTypes
    };

    using EditMode = smpos::EditMode;

    enum class Field
    {
        None,
        Name
    };

    using Refusal = smpos::Refusal<Field>;

    // One row. Payment modes have no direction; only they have built-in rows.
    struct Entry
    {
        QString id;
        QString name;      // paymode or category
        QString direction; // inout: "收入"/"支出" or "出库"/"入库"
        QString remark;
        bool builtIn = false; // issys
    };

    TypeList(Database &db, Kind kind);

    Kind kind() const { return m_kind; }

    // The editor's direction choices, the first one preselected; empty for
    // payment modes.
    static QStringList directions(Kind kind);

    // The column of the key and of the name in the kind's table.
    static QString keyField(Kind kind);
    static QString nameField(Kind kind);

    // Every row, by key.
    QList<Entry> all();
    // The rows of all() for the list grid, under the table's column names:
    // keyField, nameField, then inout and remark (income/expense types),
    // inout (stock change types) or remark and issys (payment modes);
    // empty when there is none.
    RecordSet rows();
    std::optional<Entry> read(const QString &id);

    // Built-in payment modes cannot be changed; the list asks before it opens
    // the editor.
    std::optional<Refusal> checkEdit(const QString &id);

    // Add mode ignores input.id and gives the row the list's next key (written
    // to *newId when asked); the name and remark are stored trimmed, the
    // direction as chosen.
    std::optional<Refusal> save(EditMode mode, const Entry &input, QString *newId = nullptr);

    // Refuses built-in payment modes and rows that documents or entries use;
    // otherwise the caller asks removeQuestion() (when not empty) and then
    // calls remove.
    std::optional<Refusal> checkRemove(const QString &id);
    // Empty for payment modes, which are deleted without a question.
    static QString removeQuestion(Kind kind);
    void remove(const QString &id);

private:
    bool isBuiltIn(const QString &id);

    Database &m_db;
    Kind m_kind;
};

} // namespace smpos
