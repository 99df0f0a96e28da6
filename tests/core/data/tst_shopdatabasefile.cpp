/*
 * Checks how ShopDatabase::open treats the SQLite file it finds in a program folder. A missing
 * file, or one that a bare connection left without tables, becomes a new shop at the current
 * schema version, and a closed shop file opens again without being created anew. Empty, text,
 * foreign, garbled, truncated or versionless files are refused with an AppError that names the
 * path, and their bytes and modification time must stay unchanged. Other cases hold the file under
 * an exclusive SqliteLock with a RecordedBusyWait, or make it unwritable through Unwritable, and
 * expect a message that says occupied or read-only rather than damaged. Each test builds its own
 * QTemporaryDir and gets the file path from ProgramFolder::databaseFile.
 */
#include "RecordedBusyWait.h"
#include "SqliteLock.h"
#include "Unwritable.h"

#include "core/base/AppError.h"
#include "core/base/ProgramFolder.h"
#include "core/data/Database.h"
#include "core/data/SchemaDefinition.h"
#include "core/data/SchemaUpgrade.h"
#include "core/data/ShopDatabase.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The SQLite file of a program folder at start-up: a new shop is made only
// where there is no file; an existing file that is not a shop database is
// refused and left exactly as it was.
class TestShopDatabaseFile : public QObject
{
    Q_OBJECT

private:
    // Returns an empty array when the file cannot be opened, so a missing file and an empty one
    // read the same; callers use this as a before-and-after snapshot.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    // Truncates first, so the file ends up holding exactly these bytes. A failed check here marks
    // the test failed but returns only from this helper.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Another program's database, in SQLite's own default mode.
    static void writeForeign(const QString &path)
    {
        // The named connection keeps this file apart from any default connection. The inner block
        // ends the QSqlDatabase object before removeDatabase runs, so no handle still refers to
        // the connection when it is removed.
        const QString name = u"foreign"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(u"create table customers (id integer primary key, name text)"_s));
            QVERIFY(q.exec(u"insert into customers(name) values('张三')"_s));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // A shop file as the program leaves it, closed.
    static QByteArray shopFile(const QString &path)
    {
        // The Opened result is a temporary destroyed at the end of this statement, before the
        // bytes are read.
        ShopDatabase::open(ConnectionSettings::sqlite(path));
        return contents(path);
    }

private slots:
    void missingFileBecomesANewShop()
    {
        QTemporaryDir dir;
        const QString path = ProgramFolder::databaseFile(dir.path());
        // A path with no file behind it must come back flagged as created, at the current version,
        // with the built-in '000' worker row in place and the file now on disk.
        const ShopDatabase::Opened opened = ShopDatabase::open(ConnectionSettings::sqlite(path));
        QVERIFY(opened.created);
        QCOMPARE(SchemaUpgrade::version(*opened.db), SchemaDefinition::CurrentVersion);
        QVERIFY(opened.db->exists(u"select workerid from workerinfo where workerid='000'"_s));
        QVERIFY(QFileInfo::exists(path));
    }

    void missingFileIsNotMadeWhenItMustExist()
    {
        QTemporaryDir dir;
        const QString path = ProgramFolder::databaseFile(dir.path());
        // With Create::Never a missing file is an error, and the check after it proves that the
        // failed open did not leave a file behind.
        QVERIFY_THROWS_EXCEPTION(AppError, ShopDatabase::open(ConnectionSettings::sqlite(path),
                                                              ShopDatabase::Create::Never));
        QVERIFY(!QFileInfo::exists(path));
    }

    void refusedAndUntouched_data()
    {
        QTest::addColumn<QString>("file");
        // reason is a phrase particular to each row; the common phrases every refusal must contain
        // are checked in the test itself.
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty file (truncated to 0 bytes)") << u"empty"_s << u"文件为空"_s;
        QTest::newRow("text file") << u"text"_s << u"不是 SQLite 数据库文件"_s;
        QTest::newRow("another program's database") << u"foreign"_s << u"没有本系统的数据表"_s;
        // The garbled and the cut rows expect the same reason text, so these two kinds of damage
        // are not told apart in the message.
        QTest::newRow("shop file with its first page garbled") << u"garbled"_s << u"无法读取"_s;
        QTest::newRow("shop file cut short") << u"cut"_s << u"无法读取"_s;
        QTest::newRow("shop file without its version row") << u"noversion"_s << u"没有版本记录"_s;
    }

    void refusedAndUntouched()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = ProgramFolder::databaseFile(dir.path());
        // write() and writeForeign() open the path directly, so its folder has to exist before
        // they run.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (file == u"empty"_s) {
            write(path, {});
        } else if (file == u"text"_s) {
            write(path, "[setup]\r\nXiaoshuW=2\r\n");
        } else if (file == u"foreign"_s) {
            writeForeign(path);
        } else if (file == u"noversion"_s) {
            // A real shop is created here and its version rows are then deleted; opened goes out
            // of scope at the end of this branch.
            const ShopDatabase::Opened opened =
                ShopDatabase::open(ConnectionSettings::sqlite(path));
            opened.db->execute(u"delete from dbverinfo"_s);
        } else {
            QByteArray bytes = shopFile(path);
            // Both byte edits need a file longer than 8192 bytes: garbling overwrites 3996 bytes
            // starting at offset 100 with 0xff, and cutting keeps only the first 8192.
            QVERIFY(bytes.size() > 8192);
            if (file == u"garbled"_s)
                bytes.replace(100, 3996, QByteArray(3996, '\xff'));
            else
                bytes.truncate(8192);
            write(path, bytes);
        }
        // With no -wal file beside it, the main file holds the whole database, so the byte
        // comparison at the end covers everything.
        QVERIFY(!QFile::exists(path + u"-wal"_s));
        // An old time stamp, so that any write would show.
        const QDateTime stamp(QDate(2020, 1, 2), QTime(3, 4, 5));
        {
            // The file is opened read-write because setting its time needs write access. The block
            // closes it before the snapshot, and setting the time leaves the bytes as they were.
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        const QByteArray before = contents(path);

        // Both create modes must refuse: IfMissing must not treat an existing bad file as a
        // missing one to be replaced.
        for (const auto create : {ShopDatabase::Create::IfMissing, ShopDatabase::Create::Never}) {
            try {
                ShopDatabase::open(ConnectionSettings::sqlite(path), create);
                QFAIL("the file was taken for a shop database");
            } catch (const AppError &e) {
                const QString message = e.message();
                // The message is expected to show the path in native form, for example with
                // backslashes on Windows.
                QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
                QVERIFY2(message.contains(u"不是本系统的数据库或已损坏"_s), qPrintable(message));
                QVERIFY2(message.contains(reason), qPrintable(message));
                QVERIFY2(message.contains(u"请从备份恢复"_s), qPrintable(message));
            }
        }
        // After two refused opens, neither the content nor the old time stamp may have changed.
        QCOMPARE(contents(path), before);
        QCOMPARE(QFileInfo(path).lastModified(), stamp);
    }

    void fileWithoutAnyTableBecomesANewShop()
    {
        // What a bare connection leaves behind holds nothing to lose.
        QTemporaryDir dir;
        const QString path = ProgramFolder::databaseFile(dir.path());
        {
            // The Database is opened and then destroyed at the end of the block, which leaves a
            // file with no tables in it.
            Database bare(ConnectionSettings::sqlite(path));
            bare.open();
        }
        // A non-zero size sets this case apart from the empty-file row that refusedAndUntouched
        // refuses.
        QVERIFY(QFileInfo(path).size() > 0);
        const ShopDatabase::Opened opened = ShopDatabase::open(ConnectionSettings::sqlite(path));
        QVERIFY(opened.created);
        QCOMPARE(SchemaUpgrade::version(*opened.db), SchemaDefinition::CurrentVersion);
    }

    // A shop file another program holds locked at start-up is waited for;
    // when the lock goes the shop opens, and a wait given up says that the
    // file is occupied, never that it is damaged or wants a backup.
    void lockedFileIsBusyNotDamaged_data()
    {
        QTest::addColumn<bool>("freedWhileWaiting");
        QTest::newRow("freed while waiting") << true;
        QTest::newRow("held on") << false;
    }

    void lockedFileIsBusyNotDamaged()
    {
        QFETCH(bool, freedWhileWaiting);
        QTemporaryDir dir;
        const QString path = ProgramFolder::databaseFile(dir.path());
        const QByteArray before = shopFile(path);
        // The exclusive lock is taken only after shopFile has created the shop and dropped its
        // connection.
        SqliteLock lock(path, SqliteLock::Mode::Exclusive);
        QVERIFY(lock.isLocked());
        RecordedBusyWait busy(1000);
        // In the freed row the lambda releases the lock during the wait, so the open that is
        // waiting can then go on.
        if (freedWhileWaiting)
            busy.during = [&lock] { lock.release(); };

        if (freedWhileWaiting) {
            const ShopDatabase::Opened opened =
                ShopDatabase::open(ConnectionSettings::sqlite(path), ShopDatabase::Create::Never);
            QVERIFY(!opened.created);
            QCOMPARE(SchemaUpgrade::version(*opened.db), SchemaDefinition::CurrentVersion);
        } else {
            try {
                // The held row uses the default create mode, so even IfMissing must not treat a
                // locked file as broken or missing.
                ShopDatabase::open(ConnectionSettings::sqlite(path));
                QFAIL("a file another program holds was opened");
            } catch (const AppError &e) {
                const QString message = e.message();
                QVERIFY2(message.contains(u"正被其它程序占用"_s), qPrintable(message));
                QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
                QVERIFY2(!message.contains(u"损坏"_s), qPrintable(message));
                QVERIFY2(!message.contains(u"备份"_s), qPrintable(message));
            }
            lock.release();
            // The bytes read back show that the wait that was given up wrote nothing to the shop.
            QCOMPARE(contents(path), before);
        }
        // In both rows the open is expected to consult the busy wait exactly once.
        QCOMPARE(busy.waitedFor.size(), 1);
    }

    // A data folder or shop file the program cannot write is named at
    // start-up, before the login and the first sale, and nothing is changed.
    void unwritableFolderOrFileIsNamed_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("says");
        QTest::newRow("read-only data folder") << true << u"不能写入"_s;
        QTest::newRow("read-only database file") << false << u"是只读的"_s;
    }

    void unwritableFolderOrFileIsNamed()
    {
        QFETCH(bool, folder);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = ProgramFolder::databaseFile(dir.path());
        const QByteArray before = shopFile(path);
        // target is either the data folder or the file itself. The message must contain the target
        // immediately followed by a space and the row's phrase, so it names which of the two is at
        // fault.
        const QString target = folder ? QFileInfo(path).absolutePath() : path;
        const Unwritable unwritable(target);
        // Checked first, so a target that stayed writable fails the row here rather than at the
        // open.
        QVERIFY2(unwritable.isUnwritable(), "the test could not make it read-only");

        try {
            ShopDatabase::open(ConnectionSettings::sqlite(path));
            QFAIL("a shop that cannot be written was opened");
        } catch (const AppError &e) {
            const QString message = e.message();
            QVERIFY2(message.contains(QDir::toNativeSeparators(target) + u' ' + says),
                     qPrintable(message));
        }
        QCOMPARE(contents(path), before);
        // The refused open may not leave a ".lock" file next to the database.
        QVERIFY(!QFile::exists(path + u".lock"_s));
    }

    void shopFileOpensAgain()
    {
        QTemporaryDir dir;
        const QString path = ProgramFolder::databaseFile(dir.path());
        // The bytes shopFile returns are not needed here; it is called only to create and close a
        // shop file.
        shopFile(path);
        const ShopDatabase::Opened opened =
            ShopDatabase::open(ConnectionSettings::sqlite(path), ShopDatabase::Create::Never);
        QVERIFY(!opened.created);
        QCOMPARE(SchemaUpgrade::version(*opened.db), SchemaDefinition::CurrentVersion);
    }
};

QTEST_GUILESS_MAIN(TestShopDatabaseFile)
#include "tst_shopdatabasefile.moc"
