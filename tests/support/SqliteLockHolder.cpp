// Another program holding a SQLite file locked, as a second process. It takes
// the lock, says "locked" on its standard output and keeps the lock until a
// line or the end of its standard input comes.
//
//   sqlite_lock_holder exclusive FILE   the file for itself: nobody else may
//                                       even read (exclusive locking mode)
//   sqlite_lock_holder write FILE       a write transaction that stays open:
//                                       others read, but nobody else writes

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args.at(1) != u"exclusive"_s && args.at(1) != u"write"_s)) {
        std::fprintf(stderr, "usage: sqlite_lock_holder exclusive|write FILE\n");
        return 2;
    }
    const bool exclusive = args.at(1) == u"exclusive"_s;
    int code = 1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"holder"_s);
        db.setDatabaseName(args.at(2));
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return 1;
        }
        QSqlQuery q(db);
        // Reading the schema inside the transaction takes the file lock.
        const QStringList statements =
            exclusive ? QStringList{u"PRAGMA locking_mode=EXCLUSIVE"_s, u"BEGIN EXCLUSIVE"_s,
                                    u"select count(*) from sqlite_master"_s}
                      : QStringList{u"BEGIN IMMEDIATE"_s, u"select count(*) from sqlite_master"_s};
        for (const QString &sql : statements) {
            if (!q.exec(sql)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
                return 1;
            }
        }
        q.finish();
        std::printf("locked\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        code = q.exec(u"ROLLBACK"_s) ? 0 : 1;
        db.close();
    }
    QSqlDatabase::removeDatabase(u"holder"_s);
    return code;
}
