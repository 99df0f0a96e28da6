#pragma once

#include "core/base/EditMode.h"
#include "core/base/Refusal.h"
#include "core/data/RecordSet.h"

#include <QString>

#include <array>
#include <optional>

namespace smpos {

class Database;

// The goods items (goodsinfo) behind the goods list and the goods editor: the
// list's search and category rows, the editor's read and save, the delete
// with its refusal, and the numbers and short codes the editor proposes.
// Refusals come back as the text the user is shown and the input that gets
// the focus. Database errors propagate as DbError.
class Goods
{
public:
    using EditMode = smpos::EditMode;

    // In the order the editor checks them.
    enum class Field
    {
        None,
        Name,
        Number,
        Category
    };

    using Refusal = smpos::Refusal<Field>;

    // The list's status box: "正常", "停用", "所有".
    enum class Status
    {
        InUse,
        Stopped,
        All
    };

    // One goods item as the editor shows it; texts are never null.
    struct Record
    {
        QString id;         // goodsid
        QString categoryId; // categoryid
        QString category;   // the category's name, read only
        QString name;       // goodsname
        QString shortCode;  // jianma
        QString unit;
        QString barcode;
        QString spec;
        double maxCount = 0;
        double minCount = 0;
        std::array<double, 4> salePrices{}; // saleprice1..saleprice4
        double minSalePrice = 0;
        double inPrice = 0;    // 参考进价
        double costPrice = 0;  // 成本价
        double priorPrice = 0; // 上次进价
        QString remark;
        bool special = false;  // isspec: no discount applies
        bool stopped = false;  // isstop
        bool noPoints = false; // NoIntegral: sales earn no member points
    };

    explicit Goods(Database &db);

    // The list grid's rows: goods whose number, name, barcode or short code
    // holds the text (without regard to case), of the given status, with the
    // category's name in "category". Goods whose category no longer exists
    // are not listed. isspec and isstop read "是" or "否" on both engines.
    // Empty when nothing matches.
    RecordSet search(const QString &text, Status status);
    // The rows of a category node, with the same columns, stopped goods
    // included; an empty id is the root, which lists every goods item.
    RecordSet ofCategory(const QString &categoryId);

    // The item with its category's name (empty when the category is gone).
    std::optional<Record> read(const QString &id);

    // Refuses, in this order, a blank name, a blank number, a category that is
    // not chosen or no longer exists and, when adding, a number already taken
    // (compared without regard to case, as the key is). Then writes the row
    // with trimmed texts. Edit mode changes the row input.id names.
    std::optional<Refusal> save(EditMode mode, const Record &input);

    static QString removeQuestion(const QString &name);
    // Refuses goods on any document line; held bills do not keep goods.
    std::optional<Refusal> checkRemove(const QString &id);
    void remove(const QString &id);

    // A proposed number: the category's number followed by the milliseconds
    // since the machine started, at least four digits ("12", 345 → "120345").
    // Not unique by itself: the save refuses a number that exists.
    static QString autoNumber(const QString &categoryId, qint64 msSinceBoot);
    // The same with the machine's own time since start.
    static QString autoNumber(const QString &categoryId);
    static qint64 msSinceBoot();

    // What the editor puts into "拼音首字：" whenever the name changes.
    static QString shortCodeFor(const QString &name);

private:
    Database &m_db;
};

} // namespace smpos
