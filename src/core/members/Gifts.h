#pragma once

#include "core/base/EditMode.h"
#include "core/base/Refusal.h"
#include "core/data/RecordSet.h"

#include <QString>

#include <optional>

namespace smpos {

class Database;

// The gifts members exchange their points for (changegoodsinfo): a list of
// its own, whose stock is the counter curnum of each row. The gift list's
// rows and delete, the gift editor's read and save.
class Gifts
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

    struct Record
    {
        QString id;      // goodsid
        QString name;    // goodsname
        QString barcode;
        QString unit;
        int stock = 0;   // curnum
        int points = 0;  // cintegral: points for one gift
    };

    explicit Gifts(Database &db);

    // The gifts whose number, name or short code hold the text (every gift
    // for an empty one), by number; empty when none.
    RecordSet search(const QString &text);
    std::optional<Record> read(const QString &id);

    // Texts stored trimmed, the short code made from the name. Add mode
    // refuses a number already taken; edit mode keeps the number the editor
    // was opened with (originalId).
    std::optional<Refusal> save(EditMode mode, const Record &input,
                                const QString &originalId = QString());

    static QString removeQuestion();
    // A gift that was ever exchanged keeps its history.
    std::optional<Refusal> checkRemove(const QString &id);
    void remove(const QString &id);

private:
    Database &m_db;
};

} // namespace smpos
