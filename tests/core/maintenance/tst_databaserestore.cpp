/*
 * Tests DatabaseRestore::run against a live TestShop on the engine the run selects, and tests
 * ShopDatabase::open settling a restore that was cut off. Each test makes a backup with
 * DatabaseBackup::copyTo and then changes the live data, so that a restore shows. It then checks
 * the categories, the schema version, ShopIntegrity and the files left beside a SQLite database. A
 * refusal must arrive as an AppError whose message holds a given fragment. After a refusal, the
 * live rows must equal a snapshot taken just before the call. Cases that only make sense on one
 * engine skip themselves on the other.
 */
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/DbTransaction.h"
#include "core/data/RestoreLeftovers.h"
#include "core/data/SchemaBuilder.h"
#include "core/data/ShopDatabase.h"
#include "core/data/ShopIntegrity.h"
#include "core/data/SchemaDefinition.h"
#include "core/data/SchemaUpgrade.h"
#include "core/maintenance/DatabaseBackup.h"
#include "core/maintenance/DatabaseRestore.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// A backup put back in place of the live data, and files that are not a
// backup of this system refused with the live data as it was.
class TestDatabaseRestore : public QObject
{
    Q_OBJECT

    static void addCategory(Database &db, const QString &id, const QString &name)
    {
        db.execute(u"insert into goods_category(categoryid,category) values(:id,:name)"_s,
                   {id, name});
    }

    // Returns every category name, ordered by categoryid as text, so ids "1", "2" and "3" come
    // back in that order and a whole-list comparison is deterministic.
    static QStringList categories(Database &db)
    {
        QStringList names;
        for (const auto &row :
             db.query(u"select category from goods_category order by categoryid"_s))
            names << row.text(u"category"_s);
        return names;
    }

    // What the folder of a SQLite shop holds besides the database itself:
    // nothing of a restore may be left behind.
    static QStringList leftovers(const TestShop &shop)
    {
        // For any engine but SQLite the result is always empty, so the leftovers comparisons only
        // test something on SQLite.
        if (shop.settings().engine != Engine::SQLite)
            return {};
        const QFileInfo live(shop.settings().sqliteFile);
        // Lists the plain files beside the live database and strips its own name plus the -wal and
        // -shm files SQLite keeps next to a database in WAL mode. Anything else, such as a kept or
        // candidate copy from a restore, remains and fails the comparison.
        QStringList names = QDir(live.absolutePath()).entryList(QDir::Files);
        names.removeAll(live.fileName());
        names.removeAll(live.fileName() + u"-wal"_s);
        names.removeAll(live.fileName() + u"-shm"_s);
        return names;
    }

    // Each kind of bad file that refusedFileKeepsTheLiveData builds. The data table carries it as
    // an int, and the test casts it back.
    enum class Fault
    {
        Text,
        Empty,
        OtherSqlite,
        Damaged,
        Newer,
        OnlyVersionTable,
        TableMissing,
        ColumnMissing,
        AdministratorMissing,
        PaymentModeMissing,
        HeaderFlipped
    };

    // A backup of another shop that something was taken out of.
    static void backupWithout(const QString &file, const QStringList &statements)
    {
        // A fresh TestShop, not the one under test, so the file is a backup of another shop. The
        // category 别的店 marks its data, and each statement then removes or alters something before
        // the copy is taken.
        TestShop source;
        addCategory(source.db(), u"1"_s, u"别的店"_s);
        for (const QString &sql : statements)
            source.db().execute(sql);
        DatabaseBackup::copyTo(source.settings(), file);
    }

    // A PostgreSQL database of the test server under a name of the test's choosing.
    static ConnectionSettings namedDatabase(const TestShop &server, const QString &name)
    {
        // Copies every connection setting of the test server and swaps only the database name.
        ConnectionSettings s = server.settings();
        s.database = name;
        return s;
    }

    static void runOnServer(const TestShop &shop, const QString &sql)
    {
        // PostgreSQL refuses to drop the database a session is connected to, so these statements
        // run from the postgres database.
        Database server(namedDatabase(shop, u"postgres"_s));
        server.open();
        server.execute(sql);
    }

    static QString identifier(const QString &name)
    {
        // Quotes the name as an SQL identifier by doubling each embedded double quote and wrapping
        // the whole. For example, a"b becomes "a""b", and spaces, quotes and an equals sign stay
        // part of one name.
        QString quoted = name;
        quoted.replace(u'"', u"\"\""_s);
        return u"\""_s + quoted + u"\""_s;
    }

private slots:
    void backupComesBack()
    {
        TestShop shop;
        addCategory(shop.db(), u"1"_s, u"饮料"_s);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"202405151230.dbbak"_s);
        DatabaseBackup::copyTo(shop.settings(), file);
        // Both changes come after the copy, so the restore must drop category 2 and bring back the
        // original name of category 1.
        addCategory(shop.db(), u"2"_s, u"备份之后"_s);
        shop.db().execute(u"update goods_category set category='改过' where categoryid='1'"_s);

        // The restore works on the open handle, which must still be open and usable afterwards.
        DatabaseRestore::run(shop.db(), file);
        QVERIFY(shop.db().isOpen());
        QCOMPARE(categories(shop.db()), QStringList{u"饮料"_s});
        QCOMPARE(leftovers(shop), QStringList());
        // The restored data take new work as the old did.
        addCategory(shop.db(), u"3"_s, u"恢复之后"_s);
        QCOMPARE(categories(shop.db()), (QStringList{u"饮料"_s, u"恢复之后"_s}));
        // The restore leaves the chosen backup file where it was.
        QVERIFY(QFile::exists(file));
    }

    // A backup of an older version goes live at this program's version.
    void olderBackupIsUpgraded()
    {
        TestShop old(6);
        addCategory(old.db(), u"1"_s, u"旧版"_s);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"old.dbbak"_s);
        DatabaseBackup::copyTo(old.settings(), file);

        TestShop shop;
        // The live shop holds only category 9, which the restore must replace with the older
        // backup's single row.
        addCategory(shop.db(), u"9"_s, u"现在"_s);
        DatabaseRestore::run(shop.db(), file);
        // The version is already current right after run, without reopening, so the upgrade is
        // part of the restore itself.
        QCOMPARE(SchemaUpgrade::version(shop.db()), SchemaDefinition::CurrentVersion);
        QCOMPARE(categories(shop.db()), QStringList{u"旧版"_s});
        QCOMPARE(leftovers(shop), QStringList());
    }

    void refusedFileKeepsTheLiveData_data()
    {
        // Each row pairs a Fault with a fragment the AppError message must contain. Several rows
        // share a fragment and differ only in how the file was made.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a text file") << int(Fault::Text) << u"不是本系统的数据库备份"_s;
        QTest::newRow("an empty file") << int(Fault::Empty) << u"不是本系统的数据库备份"_s;
        QTest::newRow("another program's database")
            << int(Fault::OtherSqlite) << u"不是本系统的数据库备份"_s;
        QTest::newRow("a damaged backup") << int(Fault::Damaged) << u"已损坏"_s;
        QTest::newRow("a newer version") << int(Fault::Newer) << u"请先升级程序"_s;
        // Files that read as a shop but are not a whole one.
        QTest::newRow("only the version table")
            << int(Fault::OnlyVersionTable) << u"缺少数据表"_s;
        QTest::newRow("goods table dropped") << int(Fault::TableMissing) << u"缺少数据表 goodsinfo"_s;
        QTest::newRow("a column dropped")
            << int(Fault::ColumnMissing) << u"数据表 goodsinfo 缺少字段 remark"_s;
        QTest::newRow("no administrator")
            << int(Fault::AdministratorMissing) << u"缺少系统管理员 000"_s;
        QTest::newRow("no cash payment mode")
            << int(Fault::PaymentModeMissing) << u"缺少内置付款方式 PM001"_s;
        // This row is registered only on SQLite, because the fault patches a byte of a SQLite file
        // header.
        if (TestShop::engine() == Engine::SQLite) {
            // The file format byte that would open the restored shop read-only.
            QTest::newRow("header byte flipped") << int(Fault::HeaderFlipped) << u"文件头已损坏"_s;
        }
    }

    void refusedFileKeepsTheLiveData()
    {
        QFETCH(int, fault);
        QFETCH(QString, reason);
        // Category 1 exists before any backup made from this shop, so the Damaged, Newer and
        // HeaderFlipped copies all carry it.
        TestShop shop;
        addCategory(shop.db(), u"1"_s, u"饮料"_s);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"chosen.dbbak"_s);

        switch (Fault(fault)) {
        case Fault::Text: {
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("这不是数据库\n");
            break;
        }
        case Fault::Empty:
            // Opening for writing creates a zero-byte file, which is closed when the temporary
            // QFile goes out of scope.
            QVERIFY(QFile(file).open(QIODevice::WriteOnly));
            break;
        case Fault::OtherSqlite: {
            // A valid SQLite file with one unrelated table: it opens as a database but has none of
            // this shop's tables.
            Database other(ConnectionSettings::sqlite(file));
            other.open();
            other.execute(u"create table notes(id integer, body text)"_s);
            other.execute(u"insert into notes values(1,'x')"_s);
            break;
        }
        case Fault::Damaged: {
            // Enough rows for the data to lie well past the archive's head.
            DbTransaction rows(shop.db());
            // Inserts 400 rows, each remark being 200 copies of one letter. Ids are zero-padded to
            // five digits: i=7 gives G00007, and i=27 gives a remark of 200 'b's because 27 % 26 =
            // 1.
            for (int i = 0; i < 400; ++i) {
                shop.db().execute(u"insert into goodsinfo(goodsid,goodsname,remark) "
                                  "values(:id,:name,:remark)"_s,
                                  {u"G%1"_s.arg(i, 5, 10, QChar(u'0')), u"商品%1"_s.arg(i),
                                   QString(200, QChar(u'a' + i % 26))});
            }
            // Committed before the copy, so the rows are inside the backup.
            rows.commit();
            DatabaseBackup::copyTo(shop.settings(), file);
            QFile backup(file);
            QVERIFY(backup.open(QIODevice::ReadWrite));
            const qint64 size = backup.size();
            if (shop.settings().engine == Engine::SQLite) {
                // Pages past the header overwritten.
                QVERIFY(backup.seek(4096));
                backup.write(QByteArray(int(qMin<qint64>(size - 4096, 8 * 4096)), '\xA5'));
            } else {
                // On PostgreSQL the archive is cut to two thirds of its size, so 30000 bytes would
                // become 20000.
                QVERIFY(backup.resize(size * 2 / 3));
            }
            break;
        }
        // Raises the live version only for the copy and sets it back at once, so the backup claims
        // CurrentVersion + 1 while the live shop stays current.
        case Fault::Newer:
            shop.db().execute(u"update dbverinfo set ver=:v"_s,
                              {SchemaDefinition::CurrentVersion + 1});
            DatabaseBackup::copyTo(shop.settings(), file);
            shop.db().execute(u"update dbverinfo set ver=:v"_s, {SchemaDefinition::CurrentVersion});
            break;
        case Fault::OnlyVersionTable: {
            TestShop source;
            // Drops every table but dbverinfo. Names starting with sqlite_ belong to SQLite itself
            // and are left alone.
            for (const QString &table : source.db().tables()) {
                if (table != u"dbverinfo"_s && !table.startsWith(u"sqlite_"_s))
                    source.db().execute(u"drop table %1"_s.arg(table));
            }
            DatabaseBackup::copyTo(source.settings(), file);
            break;
        }
        // These four cases copy another shop that is whole except for one dropped table, dropped
        // column, administrator row or cash payment-mode row.
        case Fault::TableMissing:
            backupWithout(file, {u"drop table goodsinfo"_s});
            break;
        case Fault::ColumnMissing:
            backupWithout(file, {u"alter table goodsinfo drop column remark"_s});
            break;
        case Fault::AdministratorMissing:
            backupWithout(file, {u"delete from workerinfo where workerid='000'"_s});
            break;
        case Fault::PaymentModeMissing:
            backupWithout(file, {u"delete from paymodeinfo where pmid='PM001'"_s});
            break;
        case Fault::HeaderFlipped: {
            DatabaseBackup::copyTo(shop.settings(), file);
            QFile backup(file);
            QVERIFY(backup.open(QIODevice::ReadWrite));
            // Writes the single byte 0x03 at offset 18, the header's file format write version,
            // while the rest of the file stays a valid backup of this shop.
            QVERIFY(backup.seek(18));
            backup.write("\x03");
            break;
        }
        }
        // Added after the file is made, so none of the backups holds it. Had any restore gone
        // through, this category would be missing and the comparison with before would fail.
        addCategory(shop.db(), u"2"_s, u"日用品"_s);
        const QStringList before = categories(shop.db());

        // QFAIL is reached only if run returns normally. The message must contain the row's
        // fragment and is printed when it does not.
        try {
            DatabaseRestore::run(shop.db(), file);
            QFAIL("the file was restored");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
        QCOMPARE(categories(shop.db()), before);
        // After the refusal, the live shop keeps the current version and passes the integrity
        // check. On SQLite, no kept or candidate file is left beside it.
        QCOMPARE(SchemaUpgrade::version(shop.db()), SchemaDefinition::CurrentVersion);
        QCOMPARE(ShopIntegrity::check(shop.db()), QStringList());
        QCOMPARE(leftovers(shop), QStringList());
    }

    // A restore cut off between its steps leaves the replaced data as
    // "<file>.before-restore" and the checked backup as "<file>.restoring";
    // the next start puts the replaced data back unless the restored file is
    // a whole shop, and never makes a new shop beside them.
    void cutOffRestoreIsSettled_data()
    {
        // liveFile names what lies at the live path when the program starts again: nothing, a full
        // copy of the backup, or a copy that has lost workerinfo.
        QTest::addColumn<QString>("liveFile");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("said");
        QTest::newRow("between the two renames") << u"none"_s << u"原来"_s << u"已换回恢复前"_s;
        QTest::newRow("after the swap, restored file whole")
            << u"backup"_s << u"备份"_s << u"恢复已完成"_s;
        QTest::newRow("after the swap, restored file not whole")
            << u"incomplete"_s << u"原来"_s << u"不完整，已换回"_s;
    }

    void cutOffRestoreIsSettled()
    {
        if (TestShop::engine() != Engine::SQLite)
            QSKIP("a PostgreSQL restore is one transaction of the server");
        QFETCH(QString, liveFile);
        QFETCH(QString, expected);
        QFETCH(QString, said);
        TestShop shop;
        addCategory(shop.db(), u"1"_s, u"原来"_s);
        QTemporaryDir dir;
        const QString backup = dir.filePath(u"copy.dbbak"_s);
        // The backup's only category reads 备份, because backupWithout inserts category 1 and this
        // update renames it. That makes a restored file easy to tell apart from the live 原来.
        backupWithout(backup, {u"update goods_category set category='备份'"_s});
        // Closed first, so the live file can be renamed and replaced the way a cut-off restore
        // would have left it.
        shop.db().close();

        const QString live = shop.settings().sqliteFile;
        // Rebuilds the state between steps by hand: the live file moves to the kept name, and the
        // backup sits at the candidate name.
        const QString kept = RestoreLeftovers::keptFile(live);
        QVERIFY(QFile::rename(live, kept));
        QVERIFY(QFile::copy(backup, RestoreLeftovers::candidateFile(live)));
        if (liveFile == u"backup"_s) {
            QVERIFY(QFile::copy(backup, live));
        } else if (liveFile == u"incomplete"_s) {
            // The live path gets the backup and then loses workerinfo, so it is not a whole shop
            // and the kept data must win.
            QVERIFY(QFile::copy(backup, live));
            Database cut(ConnectionSettings::sqlite(live));
            cut.open(true);
            cut.execute(u"drop table workerinfo"_s);
        }

        // open must settle the leftovers instead of creating a new shop, and report the outcome in
        // settledRestore. It must leave a shop that passes ShopIntegrity and has no leftover files
        // beside it.
        const ShopDatabase::Opened opened = ShopDatabase::open(shop.settings());
        QVERIFY(!opened.created);
        QVERIFY2(opened.settledRestore.contains(said), qPrintable(opened.settledRestore));
        QCOMPARE(categories(*opened.db), QStringList{expected});
        QCOMPARE(ShopIntegrity::check(*opened.db), QStringList());
        QCOMPARE(leftovers(shop), QStringList());
    }

    // The names of setup.ini reach the PostgreSQL tools as names: a database
    // called "dbname=x" is not database x, and quotes and spaces stay part
    // of the name.
    void awkwardDatabaseNames_data()
    {
        // %1 is filled with the decoy's own database name, so the first pattern reads like a
        // connection option naming the decoy.
        QTest::addColumn<QString>("pattern");
        QTest::newRow("a name that reads as an option") << u"dbname=%1"_s;
        QTest::newRow("spaces and quotes") << u"%1 o'k \"x\" \\"_s;
    }

    void awkwardDatabaseNames()
    {
        if (TestShop::engine() != Engine::PostgreSQL)
            QSKIP("only the PostgreSQL tools take connection options");
        QFETCH(QString, pattern);
        // The database the name would be misread as, with rows of its own.
        TestShop decoy;
        addCategory(decoy.db(), u"1"_s, u"诱饵"_s);
        // The shop database is made under the awkward name, after dropping any earlier copy.
        // template0 lets it take UTF8 whatever encoding the default template has.
        const QString name = pattern.arg(decoy.settings().database);
        runOnServer(decoy, u"drop database if exists %1"_s.arg(identifier(name)));
        runOnServer(decoy, u"create database %1 template template0 encoding 'UTF8'"_s.arg(
                               identifier(name)));
        {
            // Inside this block, which closes the shop connection and removes the temporary dir
            // before the database is dropped.
            Database shop(namedDatabase(decoy, name));
            shop.open();
            // The database starts empty, so the shop tables are built here before any category is
            // added.
            SchemaBuilder::create(shop);
            addCategory(shop, u"1"_s, u"真的"_s);
            QTemporaryDir dir;
            const QString file = dir.filePath(u"named.dbbak"_s);
            DatabaseBackup::copyTo(shop.settings(), file);
            // This change comes after the copy and must be undone by the restore, which proves the
            // restore reached the awkwardly named database.
            shop.execute(u"update goods_category set category='改过'"_s);

            DatabaseRestore::run(shop, file);
            QCOMPARE(categories(shop), QStringList{u"真的"_s});
        }
        // The decoy still holds only its own row, so no tool acted on it by misreading the name.
        QCOMPARE(categories(decoy.db()), QStringList{u"诱饵"_s});
        // with (force) ends any session still on the database, so the drop goes through.
        runOnServer(decoy, u"drop database %1 with (force)"_s.arg(identifier(name)));
    }

    void missingFileRefused()
    {
        TestShop shop;
        addCategory(shop.db(), u"1"_s, u"饮料"_s);
        // run throws for a path that does not exist, and the live category is unchanged.
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 DatabaseRestore::run(shop.db(), u"/no/such/file.dbbak"_s));
        QCOMPARE(categories(shop.db()), QStringList{u"饮料"_s});
    }

    // Another program with the file open would go on writing into the
    // replaced file; the restore waits until it has closed.
    void fileInUseIsNotReplaced()
    {
        if (TestShop::engine() != Engine::SQLite)
            QSKIP("a PostgreSQL server serves its sessions through the restore");
        TestShop shop;
        addCategory(shop.db(), u"1"_s, u"饮料"_s);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"copy.dbbak"_s);
        DatabaseBackup::copyTo(shop.settings(), file);
        addCategory(shop.db(), u"2"_s, u"日用品"_s);

        // A second connection on the same settings, shown to be live by reading both categories
        // through it.
        Database otherTill(shop.settings());
        otherTill.open(true);
        QCOMPARE(categories(otherTill).size(), 2);
        try {
            DatabaseRestore::run(shop.db(), file);
            QFAIL("the file was replaced under another connection");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(u"正被其它程序使用"_s), qPrintable(e.message()));
        }
        // The refused restore leaves both categories in place and no files behind.
        QCOMPARE(categories(shop.db()).size(), 2);
        QCOMPARE(leftovers(shop), QStringList());

        // Once the other connection is closed, the same file restores and drops the category added
        // after the backup.
        otherTill.close();
        DatabaseRestore::run(shop.db(), file);
        QCOMPARE(categories(shop.db()), QStringList{u"饮料"_s});
    }
};

QTEST_GUILESS_MAIN(TestDatabaseRestore)
#include "tst_databaserestore.moc"
