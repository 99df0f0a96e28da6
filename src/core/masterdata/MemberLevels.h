#pragma once

#include "core/base/EditMode.h"
#include "core/base/Refusal.h"
#include "core/data/RecordSet.h"

#include <QList>
#include <QString>

#include <optional>

namespace smpos {

class Database;

// The member levels (mem_level_info) behind the level list and its editor,
// and the level box of the client editor. New levels take their id by the
// member-level key rule (MV01, MV02, …). Refusals come back as the text the
// user is shown and the input that gets the focus. Database errors propagate
// as DbError.
class MemberLevels
{
public:
    using EditMode = smpos::EditMode;

    enum class Field
    {
        None,
        Name,
        Discount
    };

    using Refusal = smpos::Refusal<Field>;

    struct Level
    {
        QString id;          // levelid
        QString name;        // levelname
        double discount = 1; // mrebate, a multiplier
        double points = 0;   // integral: the points that reach the level
    };

    explicit MemberLevels(Database &db);

    // Every level, by id: the list grid's rows (empty when none) and the
    // client editor's items, whose first is the default of a new client.
    RecordSet list();
    QList<Level> all();
    std::optional<Level> read(const QString &id);

    // Refuses a level without a name; save checks it again.
    static std::optional<Refusal> check(const Level &input);
    // A discount of 0 gives the goods away: the editor asks zeroDiscountQuestion()
    // before it saves one.
    static bool needsZeroDiscountQuestion(double discount) { return discount == 0; }
    static QString zeroDiscountQuestion();

    // Add mode ignores input.id and gives the row the next id (written to
    // *newId when asked); the name is stored trimmed.
    std::optional<Refusal> save(EditMode mode, const Level &input, QString *newId = nullptr);

    // The list calls checkRemove first, which refuses a level any client has;
    // then it asks removeQuestion() and on Yes calls remove.
    std::optional<Refusal> checkRemove(const QString &id);
    static QString removeQuestion();
    void remove(const QString &id);

private:
    Database &m_db;
};

} // namespace smpos
