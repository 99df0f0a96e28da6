#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/DbTransaction.h"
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
        if (shop.settings().engine != Engine::SQLite)
            return {};
        const QFileInfo live(shop.settings().sqliteFile);
        QStringList names = QDir(live.absolutePath()).entryList(QDir::Files);
        names.removeAll(live.fileName());
        names.removeAll(live.fileName() + u"-wal"_s);
        names.removeAll(live.fileName() + u"-shm"_s);
        return names;
    }

    enum class Fault
    {
        Text,
        Empty,
        OtherSqlite,
        Damaged,
        Newer
    };

private slots:
    void backupComesBack()
    {
        TestShop shop;
        addCategory(shop.db(), u"1"_s, u"饮料"_s);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"202405151230.dbbak"_s);
        DatabaseBackup::copyTo(shop.settings(), file);
        addCategory(shop.db(), u"2"_s, u"备份之后"_s);
        shop.db().execute(u"update goods_category set category='改过' where categoryid='1'"_s);

        DatabaseRestore::run(shop.db(), file);
        QVERIFY(shop.db().isOpen());
        QCOMPARE(categories(shop.db()), QStringList{u"饮料"_s});
        QCOMPARE(leftovers(shop), QStringList());
        // The restored data take new work as the old did.
        addCategory(shop.db(), u"3"_s, u"恢复之后"_s);
        QCOMPARE(categories(shop.db()), (QStringList{u"饮料"_s, u"恢复之后"_s}));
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
        addCategory(shop.db(), u"9"_s, u"现在"_s);
        DatabaseRestore::run(shop.db(), file);
        QCOMPARE(SchemaUpgrade::version(shop.db()), SchemaDefinition::CurrentVersion);
        QCOMPARE(categories(shop.db()), QStringList{u"旧版"_s});
        QCOMPARE(leftovers(shop), QStringList());
    }

    void refusedFileKeepsTheLiveData_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a text file") << int(Fault::Text) << u"不是本系统的数据库备份"_s;
        QTest::newRow("an empty file") << int(Fault::Empty) << u"不是本系统的数据库备份"_s;
        QTest::newRow("another program's database")
            << int(Fault::OtherSqlite) << u"不是本系统的数据库备份"_s;
        QTest::newRow("a damaged backup") << int(Fault::Damaged) << u"已损坏"_s;
        QTest::newRow("a newer version") << int(Fault::Newer) << u"请先升级程序"_s;
    }

    void refusedFileKeepsTheLiveData()
    {
        QFETCH(int, fault);
        QFETCH(QString, reason);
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
            QVERIFY(QFile(file).open(QIODevice::WriteOnly));
            break;
        case Fault::OtherSqlite: {
            Database other(ConnectionSettings::sqlite(file));
            other.open();
            other.execute(u"create table notes(id integer, body text)"_s);
            other.execute(u"insert into notes values(1,'x')"_s);
            break;
        }
        case Fault::Damaged: {
            // Enough rows for the data to lie well past the archive's head.
            DbTransaction rows(shop.db());
            for (int i = 0; i < 400; ++i) {
                shop.db().execute(u"insert into goodsinfo(goodsid,goodsname,remark) "
                                  "values(:id,:name,:remark)"_s,
                                  {u"G%1"_s.arg(i, 5, 10, QChar(u'0')), u"商品%1"_s.arg(i),
                                   QString(200, QChar(u'a' + i % 26))});
            }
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
                QVERIFY(backup.resize(size * 2 / 3));
            }
            break;
        }
        case Fault::Newer:
            shop.db().execute(u"update dbverinfo set ver=:v"_s,
                              {SchemaDefinition::CurrentVersion + 1});
            DatabaseBackup::copyTo(shop.settings(), file);
            shop.db().execute(u"update dbverinfo set ver=:v"_s, {SchemaDefinition::CurrentVersion});
            break;
        }
        addCategory(shop.db(), u"2"_s, u"日用品"_s);
        const QStringList before = categories(shop.db());

        try {
            DatabaseRestore::run(shop.db(), file);
            QFAIL("the file was restored");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
        QCOMPARE(categories(shop.db()), before);
        QCOMPARE(SchemaUpgrade::version(shop.db()), SchemaDefinition::CurrentVersion);
        QCOMPARE(leftovers(shop), QStringList());
    }

    void missingFileRefused()
    {
        TestShop shop;
        addCategory(shop.db(), u"1"_s, u"饮料"_s);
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

        Database otherTill(shop.settings());
        otherTill.open(true);
        QCOMPARE(categories(otherTill).size(), 2);
        try {
            DatabaseRestore::run(shop.db(), file);
            QFAIL("the file was replaced under another connection");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(u"正被其它程序使用"_s), qPrintable(e.message()));
        }
        QCOMPARE(categories(shop.db()).size(), 2);
        QCOMPARE(leftovers(shop), QStringList());

        otherTill.close();
        DatabaseRestore::run(shop.db(), file);
        QCOMPARE(categories(shop.db()), QStringList{u"饮料"_s});
    }
};

QTEST_GUILESS_MAIN(TestDatabaseRestore)
#include "tst_databaserestore.moc"
