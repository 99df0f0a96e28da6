#pragma once

namespace smpos {
class Database;
}

// Fills a fresh shop database with a large shop's data: goods, clients and a
// year of documents with their lines, so that stock sums and reports are
// measured on realistic volumes.
struct LargeShop
{
    int goods = 20000;
    int clients = 5000;
    int documents = 50000;
    int linesPerDocument = 6;

    void fill(smpos::Database &db) const;
};
