#pragma once

#include <QString>

namespace smpos {

class Database;

// Brings an older shop database to the current version, one step per version,
// each step in its own transaction. A failing step is rolled back, the file
// stays at the version before it, and the rest waits for the next start.
class SchemaUpgrade
{
public:
    struct Result
    {
        int fromVersion = 0;
        int toVersion = 0;
        // The database's text when a step failed; empty otherwise.
        QString error;

        bool ok() const { return error.isEmpty(); }
    };

    static int version(Database &db);
    static Result run(Database &db);
};

} // namespace smpos
