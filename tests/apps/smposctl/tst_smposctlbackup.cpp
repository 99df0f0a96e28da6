/*
 * Runs smposctl backup and restore against test shops and checks the shop's goods categories and
 * log rows afterwards. A category written before the backup and changed after it shows whether a
 * restore really put the backup's data back. The texts helper reads the first column of a query
 * through the test's own connection, and childNamed walks /proc to find a child process by name
 * and parent. One test, SQLite only, sets up the files an interrupted restore leaves behind;
 * another, PostgreSQL only, kills the tool while its psql waits on a lock held by a second
 * connection.
 */
#include "SmposctlRun.h"
#include "TestShop.h"

#include "core/base/ProgramFolder.h"
#include "core/data/DbTransaction.h"
#include "core/maintenance/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;
using namespace SmposctlRun;

// smposctl backup and restore as the administrator runs them on a program
// folder, doing what the windows do.
class TestSmposctlBackup : public QObject
{
    Q_OBJECT

    // The first column of a query's rows, as texts.
    static QStringList texts(Database &db, const QString &sql)
    {
        QStringList values;
        for (const auto &row : db.query(sql))
            values << row.at(0).toString();
        return values;
    }

    static QStringList categories(Database &db)
    {
        return texts(db, u"select category from goods_category order by categoryid"_s);
    }

    static QStringList log(Database &db)
    {
        // Only the message text is compared, in event date order.
        return texts(db, u"select eventcontent from syslog order by eventdate"_s);
    }

    // The child process of the given one running the program name, or 0.
    static qint64 childNamed(qint64 parent, const QByteArray &name)
    {
        // Reads Linux's /proc: each numeric entry there is a process id.
        for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number)
                continue;
            QFile stat(u"/proc/%1/stat"_s.arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (comm) state ppid ..."
            const QByteArray line = stat.readAll();
            // The command name sits in brackets and may itself hold spaces or brackets, so the
            // last ')' marks its end.
            const qsizetype close = line.lastIndexOf(')');
            const QByteArray comm = line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1);
            // After the closing bracket and a space come the state and then the parent pid, so the
            // parent is the second field.
            const QList<QByteArray> rest = line.mid(close + 2).split(' ');
            if (comm == name && rest.size() > 1 && rest.at(1).toLongLong() == parent)
                return pid;
        }
        // 0 means no such child yet, which the polling in the kill test treats as not found.
        return 0;
    }

private slots:
    void backupThenRestore()
    {
        TestShop shop;
        const QString folder = programFolder(shop);
        shop.db().execute(u"insert into goods_category(categoryid,category) values('1','饮料')"_s);
        QTemporaryDir target;
        const QString file = target.filePath(u"shop.dbbak"_s);
        const Run backup = smposctl({u"backup"_s, folder, file});
        QVERIFY2(backup.exitCode == 0, qPrintable(backup.err));
        QVERIFY(backup.out.contains(QDir::toNativeSeparators(file)));
        QVERIFY(QFile::exists(file));
        // The backup writes one log row to the shop.
        QCOMPARE(log(shop.db()), QStringList{u"数据库备份"_s});

        // Changed after the backup, so reading the old category back proves the restore.
        shop.db().execute(u"update goods_category set category='改过'"_s);
        shop.db().close(); // the program is not running while the tool restores
        const Run restore = smposctl({u"restore"_s, file, folder});
        QVERIFY2(restore.exitCode == 0, qPrintable(restore.err));
        QCOMPARE(categories(shop.db()), QStringList{u"饮料"_s});
        // The backup's log, and the row of the restore.
        QCOMPARE(log(shop.db()), QStringList{u"数据库恢复"_s});
    }

    // A new machine: the backup becomes the shop's database.
    void restoreOntoANewShop()
    {
        TestShop shop;
        shop.db().execute(u"insert into goods_category(categoryid,category) values('1','饮料')"_s);
        QTemporaryDir target;
        const QString file = target.filePath(u"shop.dbbak"_s);
        const Run backup = smposctl({u"backup"_s, programFolder(shop), file});
        QVERIFY2(backup.exitCode == 0, qPrintable(backup.err));

        // An empty shop at the current version; on SQLite its file is then removed so the restore
        // finds no database there.
        TestShop fresh(SchemaDefinition::CurrentVersion, TestShop::Tables::None);
        fresh.db().close();
        if (fresh.settings().engine == Engine::SQLite)
            QVERIFY(QFile::remove(fresh.settings().sqliteFile));
        const Run restore = smposctl({u"restore"_s, file, programFolder(fresh)});
        QVERIFY2(restore.exitCode == 0, qPrintable(restore.err));
        QCOMPARE(categories(fresh.db()), QStringList{u"饮料"_s});
    }

    void backupGoesToTheBackupFolder()
    {
        TestShop shop;
        const QString folder = programFolder(shop);
        const Run backup = smposctl({u"backup"_s, folder});
        QVERIFY2(backup.exitCode == 0, qPrintable(backup.err));
        const QStringList files =
            QDir(QDir(folder).filePath(u"dbbak"_s)).entryList({u"*.dbbak"_s}, QDir::Files);
        QCOMPARE(files.size(), 1);
        // The name must be exactly fourteen digits followed by .dbbak.
        QVERIFY2(QRegularExpression(u"^\\d{14}\\.dbbak$"_s).match(files.first()).hasMatch(),
                 qPrintable(files.first()));
    }

    void foreignFileRefused()
    {
        TestShop shop;
        const QString folder = programFolder(shop);
        shop.db().execute(u"insert into goods_category(categoryid,category) values('1','饮料')"_s);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"notes.dbbak"_s);
        QFile notes(file);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        // A text file with the backup extension; the tool must tell it apart by content, not by
        // name.
        notes.write("shopping list\n");
        notes.close();
        shop.db().close();
        const Run restore = smposctl({u"restore"_s, file, folder});
        QCOMPARE(restore.exitCode, 1);
        QVERIFY2(restore.err.contains(u"不是本系统的数据库备份"_s), qPrintable(restore.err));
        QCOMPARE(categories(shop.db()), QStringList{u"饮料"_s});
        // A refused restore writes no log row and leaves the data as it was.
        QCOMPARE(log(shop.db()), QStringList());
    }

    // A restore killed between its two renames left the shop's data beside
    // its name; the tool puts it back before it does anything else.
    void cutOffRestoreIsRolledBack()
    {
        if (TestShop::engine() != Engine::SQLite)
            QSKIP("a PostgreSQL restore is one transaction of the server");
        TestShop shop;
        const QString folder = programFolder(shop);
        shop.db().execute(u"insert into goods_category(categoryid,category) values('1','饮料')"_s);
        shop.db().close();
        const QString live = shop.settings().sqliteFile;
        // Builds what a restore leaves between its renames: no file under the live name, the old
        // data under .before-restore and a copy under .restoring.
        QVERIFY(QFile::rename(live, live + u".before-restore"_s));
        QVERIFY(QFile::copy(live + u".before-restore"_s, live + u".restoring"_s));

        // info runs the recovery before its own work and says so on standard output.
        const Run info = smposctl({u"info"_s, folder});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));
        QVERIFY2(info.out.contains(u"已换回恢复前的数据库"_s), qPrintable(info.out));
        QCOMPARE(categories(shop.db()), QStringList{u"饮料"_s});
        // Both side files are gone once the old data is back under the live name.
        QVERIFY(!QFile::exists(live + u".before-restore"_s));
        QVERIFY(!QFile::exists(live + u".restoring"_s));
    }

    // Killing the tool during a PostgreSQL restore ends its psql with it, so
    // the transaction goes and nothing goes on changing the shop afterwards.
    void killedRestoreLeavesNoClientBehind()
    {
        if (TestShop::engine() != Engine::PostgreSQL)
            QSKIP("psql does the PostgreSQL restore only");
        TestShop shop;
        const QString folder = programFolder(shop);
        shop.db().execute(u"insert into goods_category(categoryid,category) values('1','饮料')"_s);
        QTemporaryDir target;
        const QString file = target.filePath(u"shop.dbbak"_s);
        QVERIFY(smposctl({u"backup"_s, folder, file}).exitCode == 0);
        shop.db().execute(u"update goods_category set category='备份之后'"_s);

        // A till's transaction holds the goods table: the restore waits on it.
        Database till(shop.settings());
        till.open();
        auto holding = std::make_unique<DbTransaction>(till);
        // The access exclusive lock lasts until holding is reset, so the restore's psql blocks on
        // goodsinfo and stays alive for the test to find.
        till.execute(u"lock table goodsinfo in access exclusive mode"_s);

        QProcess tool;
        tool.start(QString::fromUtf8(SMPOSCTL_PATH), {u"restore"_s, file, folder});
        QVERIFY(tool.waitForStarted());
        qint64 psql = 0;
        // Polls for up to a minute; the assignment keeps the psql pid for the check after the
        // kill.
        QTRY_VERIFY_WITH_TIMEOUT((psql = childNamed(tool.processId(), "psql")) != 0, 60000);
        // On Unix QProcess::kill sends SIGKILL, which the tool cannot catch.
        tool.kill();
        QVERIFY(tool.waitForFinished());
        // The psql process must vanish from /proc within ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(u"/proc/%1"_s.arg(psql)), 10000);
        // Ending the transaction only now means a psql still running could not have restored
        // anything before this point.
        holding.reset(); // rolled back
        till.close();
        // The change made after the backup survives, so the killed restore changed nothing.
        QCOMPARE(categories(shop.db()), QStringList{u"备份之后"_s});
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Each row is a usage error with exit code 2, and the usage shown must include the restore
        // form.
        QTest::newRow("restore without a file") << QStringList{u"restore"_s};
        QTest::newRow("backup with too much") << QStringList{u"backup"_s, u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("backup with an option") << QStringList{u"backup"_s, u"--repair"_s};
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const Run run = smposctl(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains(u"restore 文件 [目录]"_s));
    }
};

QTEST_GUILESS_MAIN(TestSmposctlBackup)
#include "tst_smposctlbackup.moc"
