#pragma once

#include "core/base/EditMode.h"
#include "core/base/Refusal.h"
#include "core/data/RecordSet.h"

#include <QList>
#include <QString>

#include <optional>

namespace smpos {

class Database;

// The client types (client_category) behind the type list, its editor, the
// client list's type tree and the client editor's type box. Keys are whole
// numbers stored as text, handed out as the highest plus one. Refusals come
// back as the text the user is shown and the input that gets the focus.
// Database errors propagate as DbError.
class ClientTypes
{
public:
    using EditMode = smpos::EditMode;

    enum class Field
    {
        None,
        Name
    };

    using Refusal = smpos::Refusal<Field>;

    struct Type
    {
        QString id;   // categoryid
        QString name; // category
    };

    explicit ClientTypes(Database &db);

    // Every type by the number in its key, as a list and as the grid's rows
    // (categoryid, category; empty when none).
    QList<Type> all();
    RecordSet list();
    std::optional<Type> read(const QString &id);

    // Add mode ignores input.id and gives the row the next key (written to
    // *newId when asked); the name is stored trimmed.
    std::optional<Refusal> save(EditMode mode, const Type &input, QString *newId = nullptr);

    // The list asks removeQuestion() first; on Yes it calls checkRemove,
    // which refuses a type any client has, and then remove.
    static QString removeQuestion();
    std::optional<Refusal> checkRemove(const QString &id);
    void remove(const QString &id);

private:
    Database &m_db;
};

} // namespace smpos
