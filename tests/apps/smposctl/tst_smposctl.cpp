#include "TestShop.h"

#include "base/ProgramFolder.h"
#include "data/SchemaBuilder.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The administration tool as the shop's administrator runs it, on a program
// folder whose setup.ini names the engine ctest chose.
class TestSmposctl : public QObject
{
    Q_OBJECT

private:
    struct Run
    {
        int exitCode;
        QString out;
        QString err;
    };

    static Run smposctl(const QStringList &arguments)
    {
        QProcess p;
        p.start(QString::fromUtf8(SMPOSCTL_PATH), arguments);
        if (!p.waitForFinished(60000))
            return {-1, QString(), u"did not finish"_s};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // A program folder for the shop: SQLite needs nothing, PostgreSQL is named
    // in setup.ini.
    static QString programFolder(const TestShop &shop)
    {
        const ConnectionSettings &s = shop.settings();
        if (s.engine == Engine::PostgreSQL) {
            QSettings ini(ProgramFolder::setupIni(shop.folder()), QSettings::IniFormat);
            ini.beginGroup(u"database"_s);
            ini.setValue(u"driver"_s, u"postgresql"_s);
            ini.setValue(u"host"_s, s.host);
            ini.setValue(u"port"_s, s.port);
            ini.setValue(u"database"_s, s.database);
            ini.setValue(u"user"_s, s.user);
        }
        return shop.folder();
    }

private slots:
    void initInfoCheck()
    {
        TestShop shop(6, TestShop::Tables::None);
        const QString folder = programFolder(shop);

        const Run init = smposctl({u"init"_s, folder});
        QVERIFY2(init.exitCode == 0, qPrintable(init.err));
        QVERIFY(init.out.contains(u"版本 6"_s));

        const Run info = smposctl({u"info"_s, folder});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));
        QVERIFY(info.out.contains(u"版本：6\n"_s));
        QVERIFY(info.out.contains(u"客户：1\n"_s));
        QVERIFY(info.out.contains(u"单据明细：0\n"_s));

        const Run check = smposctl({u"check"_s, folder});
        QVERIFY2(check.exitCode == 0, qPrintable(check.err));
        QVERIFY(check.out.contains(u"检查通过"_s));

        // A second init leaves the shop's data alone.
        const Run again = smposctl({u"init"_s, folder});
        QCOMPARE(again.exitCode, 1);
        QVERIFY(again.err.contains(u"已经存在"_s));
    }

    void upgradeAnOldDatabase()
    {
        TestShop shop(2);
        const QString folder = programFolder(shop);
        QCOMPARE(smposctl({u"check"_s, folder}).exitCode, 1); // out of date

        const Run upgrade = smposctl({u"upgrade"_s, folder});
        QVERIFY2(upgrade.exitCode == 0, qPrintable(upgrade.err));
        QVERIFY(upgrade.out.contains(u"从版本 2 升级到版本 6"_s));
        QCOMPARE(smposctl({u"check"_s, folder}).exitCode, 0);
        QVERIFY(smposctl({u"upgrade"_s, folder}).out.contains(u"无需升级"_s));
    }

    void checkFindsMissingColumns()
    {
        TestShop shop;
        shop.db().execute(u"drop table remind"_s);
        const Run check = smposctl({u"check"_s, programFolder(shop)});
        QCOMPARE(check.exitCode, 1);
        QVERIFY(check.err.contains(u"缺少数据表 remind"_s));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList{} << 2 << u"用法"_s;
        QTest::newRow("unknown command") << QStringList{u"explode"_s} << 2 << u"用法"_s;
        QTest::newRow("info without a database")
            << QStringList{u"info"_s, u"/nonexistent/shop"_s} << 1 << u"数据库文件不存在"_s;
        QTest::newRow("upgrade without a database")
            << QStringList{u"upgrade"_s, u"/nonexistent/shop"_s} << 1 << u"数据库文件不存在"_s;
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run run = smposctl(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void checkFindsADamagedFile()
    {
        if (TestShop::engine() != Engine::SQLite)
            QSKIP("a damaged file is a SQLite matter");
        QTemporaryDir dir;
        const QString file = ProgramFolder::databaseFile(dir.path());
        {
            Database db(ConnectionSettings::sqlite(file));
            db.open();
            SchemaBuilder::create(db);
            db.execute(u"PRAGMA journal_mode=DELETE"_s);
        }
        // Overwrite a stretch of pages in the middle of the file.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 8 * 4096);
        f.seek(4 * 4096);
        f.write(QByteArray(3 * 4096, '\x5a'));
        f.close();
        const Run check = smposctl({u"check"_s, dir.path()});
        QCOMPARE(check.exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(TestSmposctl)
#include "tst_smposctl.moc"
