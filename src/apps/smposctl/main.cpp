/*
 * Runs smposctl: the arguments without the program name go to AdminCommands, whose result becomes
 * the exit code.
 */
#include "AdminCommands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    smpos::AdminCommands commands(out, err);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return commands.run(arguments);
}
