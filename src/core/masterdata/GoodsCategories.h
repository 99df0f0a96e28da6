#pragma once

#include "core/base/EditMode.h"
#include "core/base/Refusal.h"
#include "core/data/RecordSet.h"

#include <QList>
#include <QString>

#include <optional>

namespace smpos {

class Database;

// The goods categories (goods_category) behind the category list and its
// editor. Keys are whole numbers stored as text; a row is looked up by the
// number in its key, so "3" and a caller's 3 name the same row. Refusals come
// back as the text the user is shown and the input that gets the focus.
// Database errors propagate as DbError.
class GoodsCategories
{
public:
    using EditMode = smpos::EditMode;

    enum class Field
    {
        None,
        Name
    };

    using Refusal = smpos::Refusal<Field>;

    // One row, in the editor's field order. The unit and the bounds are what
    // the goods editor copies into a goods item of the category.
    struct Category
    {
        QString id;   // categoryid
        QString name; // category
        QString unit; // empty when null
        double maxCount = 0;
        double minCount = 0;
        QString remark; // empty when null
    };

    explicit GoodsCategories(Database &db);

    // The number in a key; text that is not a whole number counts as 0.
    static qint64 idNumber(const QString &id);

    // Every row, by the number in its key.
    QList<Category> all();
    std::optional<Category> read(const QString &id);
    // The rows of all() for the list grid, under their column names
    // (categoryid, category, unit, maxcount, mincount, remark); empty when
    // there is none.
    RecordSet rows();

    // The grid's footer: "共有记录：N条".
    static QString footer(int count);

    // Add mode ignores input.id and gives the row the next key (written to
    // *newId when asked); texts are stored trimmed. The editor shows
    // savedMessage() after every save.
    std::optional<Refusal> save(EditMode mode, const Category &input, QString *newId = nullptr);
    static QString savedMessage();

    // The list asks removeQuestion() first; on Yes it calls checkRemove,
    // which refuses a category that goods still use, and then remove.
    static QString removeQuestion();
    std::optional<Refusal> checkRemove(const QString &id);
    void remove(const QString &id);

private:
    Database &m_db;
};

} // namespace smpos
