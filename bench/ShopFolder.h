#pragma once

#include "core/data/ConnectionSettings.h"

#include <QString>

#include <memory>

namespace smpos {
class Database;
}

// A program folder the benchmark tools work on: its database is the one its
// setup.ini names (the SQLite file of the folder without one), as for the
// program itself.
class ShopFolder
{
public:
    explicit ShopFolder(const QString &folder);

    const smpos::ConnectionSettings &settings() const { return m_settings; }

    // A PostgreSQL database that the server does not hold yet is created
    // (empty), so that a new folder needs nothing done by hand.
    void ensureDatabase() const;

    // The shop's database, opened and brought to the current version as the
    // program opens it; an empty one gets the tables and built-in rows.
    std::unique_ptr<smpos::Database> open(bool create) const;

    // The mark a finished generated shop carries, and what it says.
    static QString madeMarkType();
    static QString madeMark(smpos::Database &db);

private:
    QString m_folder;
    smpos::ConnectionSettings m_settings;
};
