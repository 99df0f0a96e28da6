#pragma once

#include "core/data/ConnectionSettings.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace smpos {

class Database;
struct ConnectionSettings;

// The shop administrator's command-line tool. Each command works on a program
// folder (the tool's own unless one is named) and the database its setup.ini
// names; it returns the process exit code, 0 only on success.
class AdminCommands
{
public:
    AdminCommands(QTextStream &out, QTextStream &err);

    int run(const QStringList &arguments);

    int init(const QString &folder);
    int upgrade(const QString &folder);
    int info(const QString &folder);
    // Reports what is wrong and changes nothing; with repair, sets the stock
    // totals that differ from the document lines to the lines' sums first.
    int check(const QString &folder, bool repair = false);
    // A backup of the folder's database into file (empty: a time-stamped
    // name in the folder's backup folder), made while tills go on working.
    int backup(const QString &folder, const QString &file);
    // Puts the backup file in place of the folder's database after checking
    // it is a backup of this system; a refused file changes nothing.
    int restore(const QString &file, const QString &folder);

private:
    int usage();
    // The folder's connection settings, after settling the files a restore
    // that was cut off left there (said on the output).
    ConnectionSettings settingsOf(const QString &folder);
    // The goods whose stock total differs from their document lines, after
    // setting them right when asked.
    QStringList stockProblems(Database &db, bool repair);
    // The same for the documents summed per day.
    QStringList dayTotalProblems(Database &db, bool repair);
    // What check finds inside the database. Raises DbError when it cannot be read.
    void checkContents(const ConnectionSettings &settings, bool repair, QStringList &problems);

    QTextStream &m_out;
    QTextStream &m_err;
};

} // namespace smpos
