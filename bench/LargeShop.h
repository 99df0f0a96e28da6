#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace smpos {
class Database;
}

// Fills a fresh shop database with a large shop: goods with EAN-13 barcodes
// and Chinese names with their short codes, members on four levels (some
// paying from stored value), suppliers, and documents (purchases and
// front-desk sales with their payments) spread over the two years before
// lastDay. The same numbers give the same shop, so that figures compare
// between runs and engines.
struct LargeShop
{
    int goods = 100000;
    int members = 20000;
    qint64 lines = 10000000;
    int linesPerDocument = 6;
    QDate lastDay = QDate::currentDate().addDays(-1);

    // Called with a line of text as the work goes on.
    using Progress = std::function<void(const QString &)>;
    void fill(smpos::Database &db, const Progress &progress = {}) const;

    // The made-up data, by the item's index from 0.
    static QString goodsId(int n);
    static QString goodsName(int n);
    // "69", ten digits of the index and the check digit.
    static QString barcode(int n);
    static QString memberId(int n);
    static QString memberName(int n);
    // Every fifth member pays from stored value, the others in discount mode.
    static bool paysFromStoredValue(int n);

private:
    void addGoods(smpos::Database &db) const;
    void addMembers(smpos::Database &db) const;
    void addDocuments(smpos::Database &db, const Progress &progress) const;
};
