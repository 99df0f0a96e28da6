#pragma once

#include "data/ConnectionSettings.h"
#include "data/SchemaUpgrade.h"

#include <memory>

namespace smpos {

class Database;

// Opening the shop's database the way the program starts: connect, create the
// tables and built-in rows on first use, then upgrade an older file.
class ShopDatabase
{
public:
    enum class Create
    {
        IfMissing,
        Never
    };

    struct Opened
    {
        std::unique_ptr<Database> db;
        bool created = false;
        SchemaUpgrade::Result upgrade;
    };

    static Opened open(const ConnectionSettings &settings, Create create = Create::IfMissing);

    // Whether the database holds the shop's tables at all.
    static bool isInitialized(Database &db);
};

} // namespace smpos
