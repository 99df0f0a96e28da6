/*
 * Drives the built smposctl program as a separate process against test shops and checks its exit
 * code, standard output and standard error. Each test builds a TestShop, turns it into a program
 * folder with programFolder, which writes setup.ini only for PostgreSQL, and runs commands through
 * smposctl or a raw QProcess. Many tests then read the shop's database through their own
 * connection to confirm what the tool changed or left alone. Exit code 0 is success, 1 a refused
 * or failed operation and 2 a command line the tool does not accept. Tests that look at file
 * bytes, permissions or damaged pages skip unless the engine ctest chose is SQLite.
 */
#include "SmposctlRun.h"
#include "TestShop.h"
#include "Unwritable.h"

#include "core/base/ProgramFolder.h"
#include "core/data/SchemaBuilder.h"
#include "core/maintenance/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace smpos;
using namespace SmposctlRun;

// The administration tool as the shop's administrator runs it, on a program
// folder whose setup.ini names the engine ctest chose.
class TestSmposctl : public QObject
{
    Q_OBJECT

private:
private slots:
    void initInfoCheck()
    {
        // A shop without tables, so init has a database to build; init reports CurrentVersion, not
        // the 7 passed here.
        TestShop shop(7, TestShop::Tables::None);
        const QString folder = programFolder(shop);

        const Run init = smposctl({u"init"_s, folder});
        QVERIFY2(init.exitCode == 0, qPrintable(init.err));
        QVERIFY(init.out.contains(u"版本 %1"_s.arg(SchemaDefinition::CurrentVersion)));

        const Run info = smposctl({u"info"_s, folder});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));
        QVERIFY(info.out.contains(u"版本：%1\n"_s.arg(SchemaDefinition::CurrentVersion)));
        // Each count is matched with its newline, so a count of 1 cannot also match 10 or 12.
        QVERIFY(info.out.contains(u"客户：1\n"_s));
        QVERIFY(info.out.contains(u"单据明细：0\n"_s));

        const Run check = smposctl({u"check"_s, folder});
        QVERIFY2(check.exitCode == 0, qPrintable(check.err));
        QVERIFY(check.out.contains(u"检查通过"_s));

        // A second init leaves the shop's data alone.
        const Run again = smposctl({u"init"_s, folder});
        // Exit code 1 and the already-exists text on standard error are how the second init shows
        // its refusal.
        QCOMPARE(again.exitCode, 1);
        QVERIFY(again.err.contains(u"已经存在"_s));
    }

    void upgradeAnOldDatabase()
    {
        // TestShop(2) creates tables at schema version 2, which check rejects as out of date with
        // exit code 1.
        TestShop shop(2);
        const QString folder = programFolder(shop);
        QCOMPARE(smposctl({u"check"_s, folder}).exitCode, 1); // out of date

        const Run upgrade = smposctl({u"upgrade"_s, folder});
        QVERIFY2(upgrade.exitCode == 0, qPrintable(upgrade.err));
        QVERIFY(upgrade.out.contains(
            u"从版本 2 升级到版本 %1"_s.arg(SchemaDefinition::CurrentVersion)));
        QCOMPARE(smposctl({u"check"_s, folder}).exitCode, 0);
        // A second upgrade finds the schema current and says so on standard output.
        QVERIFY(smposctl({u"upgrade"_s, folder}).out.contains(u"无需升级"_s));
    }

    // init makes new shops only: an older one is neither upgraded nor touched.
    void initLeavesAnExistingShopAlone()
    {
        TestShop shop(2);
        const QString folder = programFolder(shop);
        const Run init = smposctl({u"init"_s, folder});
        QCOMPARE(init.exitCode, 1);
        QVERIFY2(init.err.contains(u"数据库已经存在"_s), qPrintable(init.err));
        // info still reporting version 2 shows that init neither upgraded nor rewrote the old
        // schema.
        const Run info = smposctl({u"info"_s, folder});
        QVERIFY2(info.out.contains(u"版本：2\n"_s), qPrintable(info.out + info.err));
    }

    void checkFindsMissingColumns()
    {
        TestShop shop;
        // Dropping a whole table makes check name it as missing; the expected text is built from
        // the same describe() the tool prints, so the comparison holds on both engines.
        shop.db().execute(u"drop table remind"_s);
        const QString folder = programFolder(shop);
        const Run check = smposctl({u"check"_s, folder});
        QCOMPARE(check.exitCode, 1);
        QCOMPARE(check.err, u"检查未通过：%1\n  缺少数据表 remind\n"_s.arg(
                                ConnectionSettings::fromProgramFolder(folder).describe()));
    }

    // Stock totals and day totals that a write around the triggers left
    // wrong: check names each and changes nothing; check --repair sets them to
    // the sums of the documents.
    void checkComparesTheTotalsWithTheDocuments()
    {
        TestShop shop;
        Database &db = shop.db();
        // One purchase document worth 50, so the triggers fill goods_stock and trans_day_total
        // from its lines.
        db.execute(u"insert into transinfo(transcode,transtype,transdate,transmoney) "
                   "values('CG1','采购入库','2026-12-12 09:00:00',50)"_s);
        // The lines give net sums of g1 10 - 3 = 7, g2 5 and g3 2.5, the figures check compares
        // the stored stock totals with.
        for (const auto &[goods, num] :
             {std::pair{u"g1"_s, 10.0}, {u"g1"_s, -3.0}, {u"g2"_s, 5.0}, {u"g3"_s, 2.5}}) {
            db.execute(u"insert into transdetail(transcode,goodsid,num) values('CG1',:g,:n)"_s,
                       {goods, num});
        }
        const QString folder = programFolder(shop);
        // Before the tampering, the totals kept by the triggers match the documents.
        QCOMPARE(smposctl({u"check"_s, folder}).exitCode, 0);

        // Each write breaks one case: g1 stored as 8 against 7, g2 with no stock row, g9 with a
        // stock row but no document lines, and the day total at 70 against 50.
        db.execute(u"update goods_stock set num=8 where goodsid='g1'"_s);
        db.execute(u"delete from goods_stock where goodsid='g2'"_s);
        db.execute(u"insert into goods_stock(goodsid,num) values('g9',4)"_s);
        db.execute(u"update trans_day_total set transmoney=70"_s);
        // Findings come in goods id order with the day total last, and a side that has no value is
        // printed as a word rather than 0.
        const QString findings = u"  商品 g1 的库存合计为 8，单据明细之和为 7\n"
                                 "  商品 g2 的库存合计为 无，单据明细之和为 5\n"
                                 "  商品 g9 的库存合计为 4，单据明细之和为 无\n"
                                 "  2026-12-12 采购入库 的单据日合计与单据不符\n"_s;
        const QString describe = ConnectionSettings::fromProgramFolder(folder).describe();
        const Run check = smposctl({u"check"_s, folder});
        QCOMPARE(check.exitCode, 1);
        QCOMPARE(check.err, u"检查未通过：%1\n"_s.arg(describe) + findings);
        // A plain check reports but must leave g1 at the tampered 8.
        QCOMPARE(db.query(u"select num from goods_stock where goodsid='g1'"_s).number(u"num"_s),
                 8.0);

        // --repair goes between check and the folder; it prints one line per correction and then
        // the passing line on standard output, exiting 0.
        const Run repair = smposctl({u"check"_s, u"--repair"_s, folder});
        QVERIFY2(repair.exitCode == 0, qPrintable(repair.err));
        QCOMPARE(repair.out, u"已修正商品 g1 的库存合计：8 改为 7\n"
                             "已修正商品 g2 的库存合计：无 改为 5\n"
                             "已修正商品 g9 的库存合计：4 改为 无\n"
                             "已重算 2026-12-12 采购入库 的单据日合计\n"
                             "检查通过：%1\n"_s.arg(describe));
        // The day total is recomputed from the one document, back to 50.
        QCOMPARE(db.query(u"select transmoney from trans_day_total"_s).number(u"transmoney"_s),
                 50.0);
        QStringList stock;
        for (const auto &row : db.query(u"select goodsid,num from goods_stock order by goodsid"_s))
            stock << u"%1 %2"_s.arg(row.text(u"goodsid"_s)).arg(row.number(u"num"_s));
        // g9 is deleted rather than set to 0, since no document line names it; g3 was never
        // touched and stays at 2.5.
        QCOMPARE(stock, (QStringList{u"g1 7"_s, u"g2 5"_s, u"g3 2.5"_s}));
        // A later check without --repair finds nothing left to report.
        QCOMPARE(smposctl({u"check"_s, folder}).exitCode, 0);
    }

    // Administrators who start the tool twice, or scripts on several tills,
    // run it at the same moment; the runs queue up and each sees the work of
    // the one before.
    void concurrentRunsQueueUp_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("tables");
        QTest::addColumn<QStringList>("outcomes");
        // Each outcome is an exit code, a space, then a fragment of the expected text; the runs
        // may finish in any order, so outcomes are matched by content and not by position.
        QTest::newRow("init of an empty database")
            << u"init"_s << 7 << false
            << QStringList{u"0 已建立数据库"_s, u"1 数据库已经存在"_s, u"1 数据库已经存在"_s};
        QTest::newRow("upgrade of an old database")
            << u"upgrade"_s << 2 << true
            << QStringList{u"0 从版本 2 升级到版本 %1"_s.arg(SchemaDefinition::CurrentVersion),
                           u"0 无需升级"_s, u"0 无需升级"_s};
    }

    void concurrentRunsQueueUp()
    {
        QFETCH(QString, command);
        QFETCH(int, version);
        QFETCH(bool, tables);
        QFETCH(QStringList, outcomes);
        TestShop shop(version, tables ? TestShop::Tables::Created : TestShop::Tables::None);
        const QString folder = programFolder(shop);

        // All three processes start before any is waited on, so their runs overlap.
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 3; ++i) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->start(QString::fromUtf8(SMPOSCTL_PATH), {command, folder});
        }
        for (const auto &run : runs)
            QVERIFY(run->waitForFinished(120000));
        for (const auto &run : runs) {
            QCOMPARE(run->exitStatus(), QProcess::NormalExit);
            const QString text = QString::fromUtf8(run->readAllStandardOutput()) +
                                 QString::fromUtf8(run->readAllStandardError());
            // For an outcome such as "1 fragment", section 0 gives the exit code 1 and section 1
            // onwards the fragment, searched for in standard output and error together.
            const auto expected =
                std::find_if(outcomes.begin(), outcomes.end(), [&](const QString &outcome) {
                    const QString code = outcome.section(u' ', 0, 0);
                    return code.toInt() == run->exitCode() &&
                           text.contains(outcome.section(u' ', 1));
                });
            QVERIFY2(expected != outcomes.end(),
                     qPrintable(u"%1: %2"_s.arg(run->exitCode()).arg(text)));
            // Erasing the matched outcome stops a second run from claiming it, so exactly one run
            // must have done the creating or upgrading.
            outcomes.erase(expected);
        }
        // After the queued runs, the database must be whole and at the current version.
        const Run check = smposctl({u"check"_s, folder});
        QVERIFY2(check.exitCode == 0, qPrintable(check.err));
    }

    // A backup or a file that another program has open is only looked at:
    // not a byte of it changes, and no journal files are left beside it.
    void infoAndCheckLeaveTheFileAlone()
    {
        if (TestShop::engine() != Engine::SQLite)
            QSKIP("the file's bytes are a SQLite matter");
        TestShop shop;
        // The copy sits in a fresh temporary folder, so any side file the tool left would show in
        // the folder listing.
        QTemporaryDir dir;
        const QString file = ProgramFolder::databaseFile(dir.path());
        DatabaseBackup::copyTo(shop.settings(), file);
        const QStringList entries = QDir(QFileInfo(file).path()).entryList(QDir::Files);
        // Reads the whole file; a file that cannot be opened gives an empty array, which the check
        // on before rules out.
        const auto bytes = [&file] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = bytes();
        QVERIFY(!before.isEmpty());

        // After each command both the bytes and the folder listing must equal what they were
        // before either command ran.
        for (const QString &command : {u"info"_s, u"check"_s}) {
            const Run run = smposctl({command, dir.path()});
            QVERIFY2(run.exitCode == 0, qPrintable(command + u": "_s + run.err));
            QVERIFY2(bytes() == before, qPrintable(command));
            QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files), entries);
        }
    }

    // A folder or file the program cannot write is named by info and check,
    // as at the program's start, not taken for a database of another program.
    void infoAndCheckNameWhatCannotBeWritten_data()
    {
        // QSKIP in a data function skips every row of the test.
        if (TestShop::engine() != Engine::SQLite)
            QSKIP("files and folders are a SQLite matter");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("says");
        for (const QString &command : {u"info"_s, u"check"_s}) {
            // Each command gets two rows: the folder holding the database made read-only, and only
            // the database file itself.
            QTest::addRow("%s, read-only data folder", qPrintable(command))
                << command << true << u"不能写入"_s;
            QTest::addRow("%s, read-only database file", qPrintable(command))
                << command << false << u"是只读的"_s;
        }
    }

    void infoAndCheckNameWhatCannotBeWritten()
    {
        QFETCH(QString, command);
        QFETCH(bool, folder);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString file = ProgramFolder::databaseFile(dir.path());
        {
            TestShop shop;
            DatabaseBackup::copyTo(shop.settings(), file);
        }
        // A row for the folder targets the directory holding the database file, otherwise the file
        // itself.
        const QString target = folder ? QFileInfo(file).absolutePath() : file;
        const Unwritable unwritable(target);
        // The test stops here if the target could still be written, since the rest would prove
        // nothing.
        QVERIFY2(unwritable.isUnwritable(), "the test could not make it read-only");

        const Run run = smposctl({command, dir.path()});
        QCOMPARE(run.exitCode, 1);
        // The message must hold the target path with native separators, a space and the row's
        // reason text.
        QVERIFY2(run.err.contains(QDir::toNativeSeparators(target) + u' ' + says),
                 qPrintable(run.err));
        // The tool must not take the unwritable database for one without this system's tables.
        QVERIFY2(!run.err.contains(u"没有本系统的数据表"_s), qPrintable(run.err));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Rows with exit code 2 are command lines the tool refuses, answered with its usage text;
        // rows with 1 are accepted commands whose database cannot be reached.
        QTest::newRow("no command") << QStringList{} << 2 << u"用法"_s;
        QTest::newRow("unknown command") << QStringList{u"explode"_s} << 2 << u"用法"_s;
        QTest::newRow("repair is an option of check")
            << QStringList{u"info"_s, u"--repair"_s} << 2 << u"用法"_s;
        QTest::newRow("repair without a database")
            << QStringList{u"check"_s, u"--repair"_s, u"/nonexistent/shop"_s} << 1
            << u"数据库文件不存在"_s;
        QTest::newRow("info without a database")
            << QStringList{u"info"_s, u"/nonexistent/shop"_s} << 1 << u"数据库文件不存在"_s;
        QTest::newRow("upgrade without a database")
            << QStringList{u"upgrade"_s, u"/nonexistent/shop"_s} << 1 << u"数据库文件不存在"_s;
        // import with no kind still gets a usage that shows the import goods form.
        QTest::newRow("import without a kind")
            << QStringList{u"import"_s} << 2 << u"import goods"_s;
        QTest::newRow("import of another kind")
            << QStringList{u"import"_s, u"suppliers"_s, u"book.xls"_s} << 2 << u"用法"_s;
        // import reports a missing database as a failed connection, unlike the missing-file
        // message of info, upgrade and check --repair.
        QTest::newRow("import without a database")
            << QStringList{u"import"_s, u"goods"_s, u"book.xls"_s, u"/nonexistent/shop"_s} << 1
            << u"连接数据库失败"_s;
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // No shop is made: every row names no folder or one that does not exist.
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
            // A database made without TestShop; switching to DELETE journal mode before the block
            // closes it leaves every page in the main file.
            Database db(ConnectionSettings::sqlite(file));
            db.open();
            SchemaBuilder::create(db);
            db.execute(u"PRAGMA journal_mode=DELETE"_s);
        }
        // Overwrite a stretch of pages in the middle of the file.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Taking pages as 4096 bytes, the file must be longer than eight of them so the three-page
        // stretch written from page 4 lies inside it and the header page is left alone.
        QVERIFY(f.size() > 8 * 4096);
        f.seek(4 * 4096);
        f.write(QByteArray(3 * 4096, '\x5a'));
        f.close();
        const Run check = smposctl({u"check"_s, dir.path()});
        // Only the exit code is compared, since the findings depend on what SQLite reports for the
        // damage.
        QCOMPARE(check.exitCode, 1);
    }

    // The import tool's import without its window: the message on standard
    // output and 0 after a success, on standard error and 1 after a failure.
    void importGoodsAndClients()
    {
        TestShop shop;
        const QString folder = programFolder(shop);
        // IMPORT_DATA_DIR comes from the build and holds the workbooks used below.
        const QString data = QStringLiteral(IMPORT_DATA_DIR);

        const Run goods = smposctl({u"import"_s, u"goods"_s, data + u"/goods.xls"_s, folder});
        QVERIFY2(goods.exitCode == 0, qPrintable(goods.err));
        // The whole message, its count and trailing newline included, is compared exactly.
        QCOMPARE(goods.out, u"导入成功!共导入3第记录\n"_s);

        const Run clients =
            smposctl({u"import"_s, u"clients"_s, data + u"/clients.xlsx"_s, folder});
        QVERIFY2(clients.exitCode == 0, qPrintable(clients.err));
        QCOMPARE(clients.out, u"导入成功!共导入2第记录\n"_s);

        const Run again = smposctl({u"import"_s, u"goods"_s, data + u"/goods.xlsx"_s, folder});
        // A second goods workbook adds no records, so the count in the message is 0.
        QCOMPARE(again.out, u"导入成功!共导入0第记录\n"_s);

        const Run wrongSheet =
            smposctl({u"import"_s, u"goods"_s, data + u"/other-sheet.xlsx"_s, folder});
        QCOMPARE(wrongSheet.exitCode, 1);
        // A failure writes only to standard error, ending with a number in brackets; standard
        // output stays empty.
        QCOMPARE(wrongSheet.err, u"错误：工作簿中没有名为 sheet1 的工作表(0)\n"_s);
        QVERIFY(wrongSheet.out.isEmpty());

        // An .xls with texts of 16,000 Chinese and 20,000 Latin characters,
        // empty texts and formulas goes in; a formula's error value is
        // refused with its row and column.
        const Run formulas =
            smposctl({u"import"_s, u"goods"_s, data + u"/goods-formulas.xls"_s, folder});
        QVERIFY2(formulas.exitCode == 0, qPrintable(formulas.err));
        QCOMPARE(formulas.out, u"导入成功!共导入3第记录\n"_s);
        const Run error =
            smposctl({u"import"_s, u"goods"_s, data + u"/goods-formula-error.xls"_s, folder});
        QCOMPARE(error.exitCode, 1);
        QCOMPARE(error.err, u"错误：第3行“售价1”列的单元格是错误值 #DIV/0!(1)\n"_s);

        // Counts through the test's own connection, to see what the imports really added.
        const auto count = [&shop](const QString &table) {
            return shop.db().query(u"select count(*) as n from %1"_s.arg(table)).integer(u"n"_s);
        };
        // goods.xls 3, the second goods workbook 0 and goods-formulas.xls 3 make 6; the refused
        // workbook adds none. The 3 clients are the 2 imported plus one row the shop already
        // holds.
        QCOMPARE(count(u"goodsinfo"_s), 6);
        QCOMPARE(count(u"clientinfo"_s), 3);
    }
};

// Builds a main that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestSmposctl)
#include "tst_smposctl.moc"
