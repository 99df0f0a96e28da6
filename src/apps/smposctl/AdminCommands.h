#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace smpos {

class Database;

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

private:
    int usage();
    // The goods whose stock total differs from their document lines, after
    // setting them right when asked.
    QStringList stockProblems(Database &db, bool repair);

    QTextStream &m_out;
    QTextStream &m_err;
};

} // namespace smpos
