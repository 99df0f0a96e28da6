#include "TestShop.h"

#include "base/AppError.h"
#include "data/ShopDatabase.h"
#include "maintenance/DatabaseBackup.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

class TestDatabaseBackup : public QObject
{
    Q_OBJECT

private:
    // Whether the backup file holds the shop's data: opened as a database on
    // SQLite, listed by pg_restore on PostgreSQL.
    static void verifyBackup(const QString &file, const QString &expectedCategory)
    {
        QVERIFY(QFile::exists(file));
        if (TestShop::engine() == Engine::SQLite) {
            Database copy(ConnectionSettings::sqlite(file));
            copy.open(true);
            QVERIFY(copy.query(u"select * from goods_category where category=:c"_s,
                               {expectedCategory}));
            QCOMPARE(
                copy.query(u"PRAGMA integrity_check"_s)->value(u"integrity_check"_s).toString(),
                u"ok"_s);
        } else {
            QProcess list;
            list.start(u"pg_restore"_s, {u"--list"_s, file});
            QVERIFY(list.waitForFinished(60000));
            QCOMPARE(list.exitCode(), 0);
            QVERIFY(QString::fromUtf8(list.readAllStandardOutput()).contains(u"goods_category"_s));
        }
    }

private slots:
    void fileNameIsTheLocalTime()
    {
        QCOMPARE(DatabaseBackup::fileName(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
                 u"20260304050607.dbbak"_s);
    }

    void copyHoldsTheData()
    {
        TestShop shop;
        shop.db().execute(u"insert into goods_category(categoryid,category) values('1','饮料')"_s);
        QTemporaryDir target;
        const QString file = target.filePath(u"sub/folder/20261212100000.dbbak"_s);
        DatabaseBackup::copyTo(shop.settings(), file);
        verifyBackup(file, u"饮料"_s);
    }

    void sameSecondReplacesTheOlderCopy()
    {
        TestShop shop;
        QTemporaryDir target;
        const QString file = target.filePath(u"20261212100000.dbbak"_s);
        shop.db().execute(u"insert into goods_category(categoryid,category) values('1','饮料')"_s);
        DatabaseBackup::copyTo(shop.settings(), file);
        shop.db().execute(u"update goods_category set category='酒水'"_s);
        DatabaseBackup::copyTo(shop.settings(), file);
        verifyBackup(file, u"酒水"_s);
        QVERIFY(!QFile::exists(file + u".part"_s));
    }

    void writesWhileAnotherConnectionHoldsATransaction()
    {
        TestShop shop;
        shop.db().execute(u"insert into goods_category(categoryid,category) values('1','饮料')"_s);
        shop.db().begin();
        shop.db().execute(
            u"insert into goods_category(categoryid,category) values('2','未提交')"_s);
        QTemporaryDir target;
        const QString file = target.filePath(u"copy.dbbak"_s);
        DatabaseBackup::copyTo(shop.settings(), file);
        shop.db().rollback();
        verifyBackup(file, u"饮料"_s);
        if (TestShop::engine() == Engine::SQLite) {
            Database copy(ConnectionSettings::sqlite(file));
            copy.open(true);
            QVERIFY(!copy.query(u"select * from goods_category where category='未提交'"_s));
        }
    }

    void unwritableFolderIsReported()
    {
        TestShop shop;
        QVERIFY_THROWS_EXCEPTION(
            AppError, DatabaseBackup::copyTo(shop.settings(), u"/proc/no/such/x.dbbak"_s));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
