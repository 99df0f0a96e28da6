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
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Another program's database, in SQLite's own default mode.
    static void writeForeign(const QString &path)
    {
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
        ShopDatabase::open(ConnectionSettings::sqlite(path));
        return contents(path);
    }

private slots:
    void missingFileBecomesANewShop()
    {
        QTemporaryDir dir;
        const QString path = ProgramFolder::databaseFile(dir.path());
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
        QVERIFY_THROWS_EXCEPTION(AppError, ShopDatabase::open(ConnectionSettings::sqlite(path),
                                                              ShopDatabase::Create::Never));
        QVERIFY(!QFileInfo::exists(path));
    }

    void refusedAndUntouched_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty file (truncated to 0 bytes)") << u"empty"_s << u"文件为空"_s;
        QTest::newRow("text file") << u"text"_s << u"不是 SQLite 数据库文件"_s;
        QTest::newRow("another program's database") << u"foreign"_s << u"没有本系统的数据表"_s;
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
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (file == u"empty"_s) {
            write(path, {});
        } else if (file == u"text"_s) {
            write(path, "[setup]\r\nXiaoshuW=2\r\n");
        } else if (file == u"foreign"_s) {
            writeForeign(path);
        } else if (file == u"noversion"_s) {
            const ShopDatabase::Opened opened =
                ShopDatabase::open(ConnectionSettings::sqlite(path));
            opened.db->execute(u"delete from dbverinfo"_s);
        } else {
            QByteArray bytes = shopFile(path);
            QVERIFY(bytes.size() > 8192);
            if (file == u"garbled"_s)
                bytes.replace(100, 3996, QByteArray(3996, '\xff'));
            else
                bytes.truncate(8192);
            write(path, bytes);
        }
        QVERIFY(!QFile::exists(path + u"-wal"_s));
        // An old time stamp, so that any write would show.
        const QDateTime stamp(QDate(2020, 1, 2), QTime(3, 4, 5));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        const QByteArray before = contents(path);

        for (const auto create : {ShopDatabase::Create::IfMissing, ShopDatabase::Create::Never}) {
            try {
                ShopDatabase::open(ConnectionSettings::sqlite(path), create);
                QFAIL("the file was taken for a shop database");
            } catch (const AppError &e) {
                const QString message = e.message();
                QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
                QVERIFY2(message.contains(u"不是本系统的数据库或已损坏"_s), qPrintable(message));
                QVERIFY2(message.contains(reason), qPrintable(message));
                QVERIFY2(message.contains(u"请从备份恢复"_s), qPrintable(message));
            }
        }
        QCOMPARE(contents(path), before);
        QCOMPARE(QFileInfo(path).lastModified(), stamp);
    }

    void fileWithoutAnyTableBecomesANewShop()
    {
        // What a bare connection leaves behind holds nothing to lose.
        QTemporaryDir dir;
        const QString path = ProgramFolder::databaseFile(dir.path());
        {
            Database bare(ConnectionSettings::sqlite(path));
            bare.open();
        }
        QVERIFY(QFileInfo(path).size() > 0);
        const ShopDatabase::Opened opened = ShopDatabase::open(ConnectionSettings::sqlite(path));
        QVERIFY(opened.created);
        QCOMPARE(SchemaUpgrade::version(*opened.db), SchemaDefinition::CurrentVersion);
    }

    void shopFileOpensAgain()
    {
        QTemporaryDir dir;
        const QString path = ProgramFolder::databaseFile(dir.path());
        shopFile(path);
        const ShopDatabase::Opened opened =
            ShopDatabase::open(ConnectionSettings::sqlite(path), ShopDatabase::Create::Never);
        QVERIFY(!opened.created);
        QCOMPARE(SchemaUpgrade::version(*opened.db), SchemaDefinition::CurrentVersion);
    }
};

QTEST_GUILESS_MAIN(TestShopDatabaseFile)
#include "tst_shopdatabasefile.moc"
