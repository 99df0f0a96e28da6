/*
 * Tests DatabaseBackup on the configured engine: the file name it builds, the data a copy holds,
 * replacing a copy, the order of disk calls, consistency while another connection writes, and what
 * a failed copy leaves behind. The program defines its own fsync, fdatasync and rename, which
 * forward to the C library's versions. While s_recording is set, they also append the resolved
 * path of each call to one shared list. categoriesIn reads each finished backup back the way a
 * restore would, so tests check the data in a copy, not just that a file exists. A recording test
 * clears fileEvents first and turns the flag off with a scope guard.
 */
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/DbTransaction.h"
#include "core/data/ShopDatabase.h"
#include "core/maintenance/DatabaseBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <atomic>
#include <dlfcn.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace smpos;

// What reached the disk, and in which order, while a test records: the test
// program puts itself between the backup code and the C library's fsync,
// fdatasync and rename.
namespace {
// Atomic because the wrappers may run on any thread; when false they only forward the call.
std::atomic<bool> s_recording{false};

// A function-local static, so the list exists by the first wrapper call, whenever that happens.
QStringList &fileEvents()
{
    static QStringList events;
    return events;
}

QString pathOf(int fd)
{
    // The /proc/self/fd entry is a symlink to the open file; symLinkTarget gives an empty string
    // if it cannot be read.
    return QFileInfo(u"/proc/self/fd/%1"_s.arg(fd)).symLinkTarget();
}

template <typename Fn> Fn realFunction(const char *name)
{
    // RTLD_NEXT finds the next definition after this program in search order, the C library's, so
    // the wrappers forward the call instead of calling themselves.
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" int fsync(int fd)
{
    // The real function is looked up once, on the first call. Both sync variants log the same
    // "sync <path>" text, so the test accepts either one.
    static const auto real = realFunction<int (*)(int)>("fsync");
    if (s_recording)
        fileEvents() << u"sync "_s + pathOf(fd);
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = realFunction<int (*)(int)>("fdatasync");
    if (s_recording)
        fileEvents() << u"sync "_s + pathOf(fd);
    return real(fd);
}

extern "C" int rename(const char *from, const char *to)
{
    static const auto real = realFunction<int (*)(const char *, const char *)>("rename");
    if (s_recording) {
        // Both sides are made absolute so relative arguments still match the exact target path the
        // test builds.
        fileEvents() << u"rename %1 -> %2"_s.arg(
            QFileInfo(QFile::decodeName(from)).absoluteFilePath(),
            QFileInfo(QFile::decodeName(to)).absoluteFilePath());
    }
    return real(from, to);
}

class TestDatabaseBackup : public QObject
{
    Q_OBJECT

private:
    // The categories a backup holds, read back the way a restore would: the
    // SQLite copy opened as a database, the PostgreSQL dump restored into a
    // fresh database on the test server.
    static QStringList categoriesIn(const QString &file, const ConnectionSettings &shop)
    {
        // A marker list instead of an exception, so a failing QCOMPARE prints what went wrong.
        if (!QFile::exists(file))
            return {u"<no backup file>"_s};
        const QString select = u"select category from goods_category order by categoryid"_s;
        const auto column = [](const RecordSet &rs) {
            QStringList values;
            for (const auto &row : rs)
                values << row.value(u"category"_s).toString();
            return values;
        };
        if (TestShop::engine() == Engine::SQLite) {
            Database copy(ConnectionSettings::sqlite(file));
            copy.open(true);
            // integrity_check returns "ok" for a sound file and otherwise the problems it found,
            // which go into the marker.
            const QString integrity =
                copy.query(u"PRAGMA integrity_check"_s).value(u"integrity_check"_s).toString();
            if (integrity != u"ok"_s)
                return {u"<damaged: %1>"_s.arg(integrity)};
            return column(copy.query(select));
        }

        static std::atomic<int> counter{0};
        // The pid and a per-process counter keep each scratch database name unique, e.g.
        // smpos_r_4242_1 and then smpos_r_4242_2.
        const QString name =
            u"smpos_r_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++counter);
        ConnectionSettings server = shop;
        // Creating and dropping the scratch database goes through the "postgres" maintenance
        // database. template0 gives an empty database for the dump to fill.
        server.database = u"postgres"_s;
        Database admin(server);
        admin.open();
        admin.execute(u"create database %1 template template0 encoding 'UTF8'"_s.arg(name));
        QProcess restore;
        // --exit-on-error turns any failed statement into a non-zero exit; --no-owner skips
        // ownership commands the test user may not be allowed to run.
        restore.start(u"pg_restore"_s, {u"--exit-on-error"_s, u"--no-owner"_s, u"--host"_s,
                                        shop.host, u"--port"_s, QString::number(shop.port),
                                        u"--username"_s, shop.user, u"--dbname"_s, name, file});
        QStringList values;
        // Waits up to 120 s. A timeout, a crash or a non-zero exit all become a marker that
        // carries pg_restore's stderr.
        if (!restore.waitForFinished(120000) || restore.exitStatus() != QProcess::NormalExit ||
            restore.exitCode() != 0) {
            values << u"<pg_restore failed: %1>"_s.arg(
                QString::fromLocal8Bit(restore.readAllStandardError()).trimmed());
        } else {
            ConnectionSettings restored = shop;
            restored.database = name;
            Database copy(restored);
            copy.open();
            values = column(copy.query(select));
        }
        // Runs on both branches, so a failed restore leaves no scratch database behind; "with
        // (force)" ends any sessions still connected.
        admin.execute(u"drop database %1 with (force)"_s.arg(name));
        return values;
    }

    static void addCategory(Database &db, const QString &id, const QString &name)
    {
        db.execute(u"insert into goods_category(categoryid,category) values(:id,:name)"_s,
                   {id, name});
    }

private slots:
    void fileNameIsTheLocalTime()
    {
        // Each field is zero-padded in the order year, month, day, hour, minute, second: 4 March
        // 2026 05:06:07 gives 20260304050607.
        QCOMPARE(DatabaseBackup::fileName(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
                 u"20260304050607.dbbak"_s);
    }

    void copyHoldsTheData()
    {
        TestShop shop;
        addCategory(shop.db(), u"1"_s, u"饮料"_s);
        addCategory(shop.db(), u"2"_s, u"日用品"_s);
        QTemporaryDir target;
        // The sub/folder path does not exist yet, so copyTo has to create it.
        const QString file = target.filePath(u"sub/folder/20261212100000.dbbak"_s);
        DatabaseBackup::copyTo(shop.settings(), file);
        QCOMPARE(categoriesIn(file, shop.settings()), (QStringList{u"饮料"_s, u"日用品"_s}));
    }

    void sameSecondReplacesTheOlderCopy()
    {
        TestShop shop;
        QTemporaryDir target;
        const QString file = target.filePath(u"20261212100000.dbbak"_s);
        addCategory(shop.db(), u"1"_s, u"饮料"_s);
        DatabaseBackup::copyTo(shop.settings(), file);
        shop.db().execute(u"update goods_category set category='酒水'"_s);
        DatabaseBackup::copyTo(shop.settings(), file);
        QCOMPARE(categoriesIn(file, shop.settings()), QStringList{u"酒水"_s});
        // The second copy must replace the first under the same name and leave no other file in
        // the folder.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files),
                 QStringList{u"20261212100000.dbbak"_s});
    }

    void copyIsOnDiskBeforeItTakesItsName()
    {
        TestShop shop;
        addCategory(shop.db(), u"1"_s, u"饮料"_s);
        QTemporaryDir target;
        // Canonical, so the folder text matches the resolved paths that /proc reports for synced
        // files.
        const QString folder = QFileInfo(target.path()).canonicalFilePath();
        const QString file = QDir(folder).filePath(u"copy.dbbak"_s);
        fileEvents().clear();
        s_recording = true;
        {
            // Clears the flag even if copyTo throws, so disk calls made later are not recorded.
            const auto stop = qScopeGuard([] { s_recording = false; });
            DatabaseBackup::copyTo(shop.settings(), file);
        }

        QStringList events;
        for (const QString &event : std::as_const(fileEvents())) {
            // Keeps only calls on the target folder, dropping syncs of the live database and other
            // files.
            if (event.contains(folder))
                events << event;
        }
        // The copy is complete on disk under a name of its own, takes the
        // final name in one rename, and the folder entry is then made lasting.
        const QRegularExpression intoPlace(u"^rename (.+) -> "_s +
                                           QRegularExpression::escape(file) + u"$"_s);
        const qsizetype rename = events.indexOf(intoPlace);
        QVERIFY2(rename >= 0, qPrintable(events.join(u"; "_s)));
        // The source of the final rename; it must differ from the final name and have been synced
        // before the rename.
        const QString partial = intoPlace.match(events.at(rename)).captured(1);
        QVERIFY(partial != file);
        QVERIFY2(events.indexOf(u"sync "_s + partial) >= 0 &&
                     events.indexOf(u"sync "_s + partial) < rename,
                 qPrintable(events.join(u"; "_s)));
        // lastIndexOf, so a folder sync made before the rename cannot satisfy the check.
        QVERIFY2(events.lastIndexOf(u"sync "_s + folder) > rename,
                 qPrintable(events.join(u"; "_s)));
        QCOMPARE(categoriesIn(file, shop.settings()), QStringList{u"饮料"_s});
    }

    void writesWhileAnotherConnectionHoldsATransaction()
    {
        TestShop shop;
        addCategory(shop.db(), u"1"_s, u"饮料"_s);
        QTemporaryDir target;
        const QString file = target.filePath(u"copy.dbbak"_s);
        {
            // The open transaction on the test's connection holds row 2 uncommitted. The copy must
            // still finish and contain only the committed row 1.
            DbTransaction pending(shop.db());
            addCategory(shop.db(), u"2"_s, u"未提交"_s);
            DatabaseBackup::copyTo(shop.settings(), file);
        }
        QCOMPARE(categoriesIn(file, shop.settings()), QStringList{u"饮料"_s});
    }

    // Another till goes on selling while the copy is made: the copy is a
    // whole database, holding the rows up to one moment, none half.
    void copyWhileAnotherConnectionWrites()
    {
        TestShop shop;
        std::atomic<bool> stop{false};
        std::atomic<int> written{0};
        QString writerError;
        // Inserts categories 1, 2, 3, … on its own connection; written holds the last inserted
        // number, or -1 once an error stops the thread.
        std::thread writer([&] {
            try {
                Database till(shop.settings());
                till.open(true);
                for (int i = 1; !stop; ++i) {
                    addCategory(till, QString::number(i), u"类别%1"_s.arg(i));
                    written = i;
                }
            } catch (const AppError &e) {
                writerError = e.message();
                written = -1;
            }
        });
        // Stops and joins the thread if the test leaves early, since destroying a joinable
        // std::thread calls std::terminate.
        const auto join = qScopeGuard([&] {
            stop = true;
            if (writer.joinable())
                writer.join();
        });
        // Waits until at least 50 rows exist, or until the writer has failed, so the copy has rows
        // to capture.
        while (written >= 0 && written < 50)
            std::this_thread::yield();
        QTemporaryDir target;
        const QString file = target.filePath(u"copy.dbbak"_s);
        DatabaseBackup::copyTo(shop.settings(), file);
        // Read once copyTo returns, this is an upper bound: the copy cannot hold rows written
        // after that point.
        const int writtenAfterCopy = written;
        stop = true;
        writer.join();
        QVERIFY2(writerError.isEmpty(), qPrintable(writerError));

        const QStringList copied = categoriesIn(file, shop.settings());
        QVERIFY2(copied.size() >= 50 && copied.size() <= writtenAfterCopy,
                 qPrintable(copied.mid(0, 3).join(u", "_s)));
        QList<int> numbers;
        for (const QString &name : copied)
            numbers << name.mid(2).toInt();
        std::sort(numbers.begin(), numbers.end());
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i), i + 1);
    }

    void failedCopyLeavesTheEarlierOneWhole_data()
    {
        QTest::addColumn<bool>("sourceGone");
        QTest::newRow("database unreachable") << true;
        QTest::newRow("final name taken by a folder") << false;
    }

    void failedCopyLeavesTheEarlierOneWhole()
    {
        QFETCH(bool, sourceGone);
        TestShop shop;
        addCategory(shop.db(), u"1"_s, u"饮料"_s);
        QTemporaryDir target;
        const QString file = target.filePath(u"20261212100000.dbbak"_s);
        ConnectionSettings settings = shop.settings();
        QString expectedName = QFileInfo(file).fileName();
        if (sourceGone) {
            // A good copy is made first. The settings then point at a missing SQLite file in a
            // folder that does not exist, or at a PostgreSQL database that does not exist.
            DatabaseBackup::copyTo(settings, file);
            if (settings.engine == Engine::SQLite)
                settings.sqliteFile = target.filePath(u"gone/mudb.db"_s);
            else
                settings.database = u"smpos_no_such_database"_s;
        } else {
            // A non-empty folder holds the final name.
            QVERIFY(QDir(target.path()).mkpath(u"20261212100000.dbbak/inside"_s));
        }
        QVERIFY_THROWS_EXCEPTION(AppError, DatabaseBackup::copyTo(settings, file));
        // Only the final name may remain, with no partial file. In the first case it must still
        // hold the earlier data.
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{expectedName});
        if (sourceGone)
            QCOMPARE(categoriesIn(file, shop.settings()), QStringList{u"饮料"_s});
    }

    void unwritableFolderIsReported()
    {
        TestShop shop;
        // New folders cannot be created under /proc, so the failure must reach the caller as an
        // AppError.
        QVERIFY_THROWS_EXCEPTION(
            AppError, DatabaseBackup::copyTo(shop.settings(), u"/proc/no/such/x.dbbak"_s));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
