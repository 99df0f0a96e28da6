#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace smpos {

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
    int check(const QString &folder);

private:
    int usage();

    QTextStream &m_out;
    QTextStream &m_err;
};

} // namespace smpos
