#pragma once

#include "core/base/EditMode.h"
#include "core/base/Refusal.h"
#include "core/data/RecordSet.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace smpos {

class Database;

// The promotions (goodsactionlog): special sale prices of one goods item for
// a period of days. The list's query, the editor's goods lookup, read and
// save, and delete; each promotion is addressed by its id, so editing one
// never touches another promotion of the same goods.
class Promotions
{
public:
    using EditMode = smpos::EditMode;

    enum class Field
    {
        None,
        Goods,
        LastDay
    };
    using Refusal = smpos::Refusal<Field>;

    struct Record
    {
        int id = 0; // 0 for a new one
        QString goodsId;
        QDate firstDay;  // actionbegin
        QDate lastDay;   // actionend
        std::array<double, 4> prices{}; // actionprice1..4
        bool allowDiscount = false;     // isrebate
    };

    explicit Promotions(Database &db);

    // The promotions whose goods' number, name, barcode or short code hold
    // the text, with goodsname, barcode and spec: those not over yet
    // (current and future, last day on or after today) or those over.
    // Promotions of deleted goods are not listed. Empty when none.
    RecordSet list(const QString &text, bool over, const QDate &today = QDate::currentDate());

    std::optional<Record> read(int id);

    // The goods the editor's number box finds among the goods in use: typed
    // text matches part of the number, name, short code or barcode; an exact
    // lookup (after a pick) the number alone. Empty when none.
    RecordSet findGoods(const QString &text, bool exact);
    // The characters the goods number box discards as they are typed.
    static bool isDropped(QChar c);

    // Refuses an empty goods number, one that names no goods and a last day
    // before the first; otherwise writes the promotion (add: a new row with
    // the operator; edit: the row of record.id).
    std::optional<Refusal> save(EditMode mode, const Record &record, const QString &operatorId);

    static QString removeQuestion();
    void remove(int id);

private:
    Database &m_db;
};

} // namespace smpos
