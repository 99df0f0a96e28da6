#pragma once

#include "data/ConnectionSettings.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace smpos {

// The shop's database opened only to be read, for the commands that look and
// change nothing (info, check): they are run on backups and on files that tills
// have open. The shared connection switches a SQLite file to WAL on opening,
// which rewrites the header of a backup and leaves journal files beside it.
class ReadOnlyDatabase
{
public:
    // Connects; a missing SQLite file or a refused connection raises AppError.
    explicit ReadOnlyDatabase(const ConnectionSettings &settings);
    ~ReadOnlyDatabase();
    ReadOnlyDatabase(const ReadOnlyDatabase &) = delete;
    ReadOnlyDatabase &operator=(const ReadOnlyDatabase &) = delete;

    Engine engine() const { return m_settings.engine; }

    // The first value of each row of a statement; a refused one raises DbError.
    QVariantList column(const QString &sql);

    // Whether the database holds the shop's tables at all.
    bool isInitialized() const;
    // The version the database records, 0 when it records none.
    int version();
    // What the database lacks against the definition of its version: missing
    // tables and columns, one line each, worded as the schema code words them.
    QStringList missingParts(int version) const;

private:
    void open();
    QStringList tables() const;

    ConnectionSettings m_settings;
    QString m_connectionName;
    QSqlDatabase m_db;
};

} // namespace smpos
