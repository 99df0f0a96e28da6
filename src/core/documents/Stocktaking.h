#pragma once

#include "core/documents/StocktakingLines.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace smpos {

class Database;

// The goods a stocktaking counts, with their book stock (the running total
// of their document lines, 0 for goods that never moved), and the saving of
// the count as one "库存盘点" document.
class Stocktaking
{
public:
    // Goods, stopped ones included, whose number, name, short code or
    // barcode holds the text; the first row as a count line with nothing
    // counted, and how many rows matched.
    struct Found
    {
        int matches = 0;
        StocktakingLines::Line line;
    };
    static Found find(Database &db, const QString &text);
    // The goods item of that number.
    static std::optional<StocktakingLines::Line> byId(Database &db, const QString &goodsId);

    // Writes the count in one transaction and returns its number, made now.
    // The full count writes only the lines that differ from the book.
    static QString save(Database &db, const StocktakingLines &lines, const QString &operatorId,
                        bool onlyDifferences,
                        const QDateTime &now = QDateTime::currentDateTime());

    static QString noLinesMessage(); // "没有要保存的数据！"
    static QString savedMessage();   // "数据保存完成！"
};

} // namespace smpos
