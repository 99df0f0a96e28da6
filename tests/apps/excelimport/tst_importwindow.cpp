#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "ImportWindow.h"
#include "core/data/Database.h"
#include "gui/controls/LabeledEdit.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
const QString DataDir = QStringLiteral(IMPORT_DATA_DIR);
const QString SampleDir = QStringLiteral(IMPORT_SAMPLE_DIR);

int count(Database &db, const QString &table)
{
    return db.query(u"select count(*) as n from %1"_s.arg(table)).integer(u"n"_s);
}
} // namespace

// The import tool's window with scripted prompts on a test shop: captions,
// the file choice, the empty-path message, an import with its progress and
// busy state, and a failed import that leaves the window open for another
// file.
class TestImportWindow : public QObject
{
    Q_OBJECT

private:
    struct Fixture
    {
        TestShop shop;
        ScriptedPrompt prompt;
        ImportWindow window{shop.settings(), SampleDir};

        Fixture() { window.show(); }

        LabeledEdit *file() { return control<LabeledEdit>(window, u"LabeledEdit1"_s); }
        QPushButton *start() { return control<QPushButton>(window, u"Button2"_s); }

        // Starts the import of path and waits for its message.
        bool run(const QString &path)
        {
            file()->setText(path);
            QSignalSpy finished(&window, &ImportWindow::importFinished);
            start()->click();
            return finished.count() == 1 || finished.wait(60000);
        }
    };

private slots:
    void captions()
    {
        Fixture f;
        ImportWindow &w = f.window;
        QCOMPARE(w.objectName(), u"TForm1"_s);
        QCOMPARE(w.windowTitle(), u"商品、客户基础资料数据导入工具"_s);
        QCOMPARE(control<QLabel>(w, u"Label1"_s)->text(),
                 u"说明：导入格式请参照目录下面的EXCEL文件"_s);
        QCOMPARE(control<QGroupBox>(w, u"RadioGroup1"_s)->title(), u"导入选项"_s);
        const auto options =
            control<QGroupBox>(w, u"RadioGroup1"_s)->findChildren<QRadioButton *>();
        QCOMPARE(options.size(), 2);
        QCOMPARE(options.at(0)->text(), u"导入商品信息"_s);
        QCOMPARE(options.at(1)->text(), u"导入客户信息"_s);
        QVERIFY(options.at(0)->isChecked());
        QCOMPARE(control<QPushButton>(w, u"Button1"_s)->text(), u"浏览...."_s);
        QCOMPARE(f.start()->text(), u"开始导入"_s);
        QCOMPARE(control<QPushButton>(w, u"Button3"_s)->text(), u"关闭"_s);
        QVERIFY(control<QProgressBar>(w, u"Gauge1"_s)->parentWidget()->objectName() == u"Panel1"_s);
        QVERIFY(control<QLabel>(w, u"Panel2"_s)->text().isEmpty());

        // The caption follows the option; the file name stays.
        QCOMPARE(f.file()->caption(), u"请选择要导入的商品资料："_s);
        f.file()->setText(u"/tmp/book.xls"_s);
        options.at(1)->click();
        QCOMPARE(w.kind(), MasterDataImport::Kind::Clients);
        QCOMPARE(f.file()->caption(), u"请选择要导入的客户资料："_s);
        QCOMPARE(f.file()->text(), u"/tmp/book.xls"_s);
        options.at(0)->click();
        QCOMPARE(f.file()->caption(), u"请选择要导入的商品资料："_s);
    }

    // A chosen file replaces the path; a cancelled choice keeps it.
    void browse()
    {
        Fixture f;
        auto *button = control<QPushButton>(f.window, u"Button1"_s);
        f.prompt.fileNames.enqueue(DataDir + u"/goods.xls"_s);
        button->click();
        QCOMPARE(f.file()->text(), QDir::toNativeSeparators(DataDir + u"/goods.xls"_s));
        QCOMPARE(f.prompt.shown.last().kind, u"open"_s);
        QVERIFY(f.prompt.shown.last().text.contains(u"*.xls"_s));
        QVERIFY(f.prompt.shown.last().text.contains(u"*.xlsx"_s));

        button->click();
        QCOMPARE(f.file()->text(), QDir::toNativeSeparators(DataDir + u"/goods.xls"_s));
    }

    void emptyPath()
    {
        Fixture f;
        f.file()->setText(u"   "_s);
        f.start()->click();
        QCOMPARE(f.prompt.shown.size(), 1);
        QCOMPARE(f.prompt.shown.first().text, u"请选择要导入的文件！"_s);
        QCOMPARE(f.prompt.shown.first().title, u"系统提示"_s);
        QCOMPARE(f.prompt.shown.first().icon, Prompt::Icon::Error);
        QVERIFY(!f.window.isBusy());
        QVERIFY(f.start()->isEnabled());
        QVERIFY(f.window.isVisible());
    }

    // While the job runs the button is off and the window refuses to close;
    // the success message ends the window, with the gauge full and the last
    // row's line shown.
    void importGoods_data()
    {
        QTest::addColumn<bool>("clients");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::newRow("goods xlsx") << false << DataDir + u"/goods.xlsx"_s << u"goodsinfo"_s << 3;
        QTest::newRow("shipped goods sample")
            << false << SampleDir + u"/商品资料导入格式.xls"_s << u"goodsinfo"_s << 4;
        QTest::newRow("shipped clients sample")
            << true << SampleDir + u"/客户资料导入格式.xls"_s << u"clientinfo"_s << 2;
    }

    void importGoods()
    {
        QFETCH(bool, clients);
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(int, rows);
        Fixture f;
        const int before = count(f.shop.db(), table);
        if (clients)
            control<QRadioButton>(f.window, u"RadioGroup1Clients"_s)->click();
        f.file()->setText(file);
        QSignalSpy finished(&f.window, &ImportWindow::importFinished);
        f.start()->click();

        // The finish is delivered through the event loop, so the window is
        // still busy here whatever the job's speed.
        QVERIFY(f.window.isBusy());
        QVERIFY(!f.start()->isEnabled());
        QVERIFY(!f.window.close());
        f.window.reject();
        QVERIFY(f.window.isVisible());

        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(f.prompt.lastText(), u"导入成功!共导入%1第记录"_s.arg(rows));
        QCOMPARE(count(f.shop.db(), table), before + rows);
        auto *gauge = control<QProgressBar>(f.window, u"Gauge1"_s);
        QCOMPARE(gauge->maximum(), rows);
        QCOMPARE(gauge->value(), rows);
        QCOMPARE(control<QLabel>(f.window, u"Panel2"_s)->text(),
                 u"共%1条记录，正在导入第%1条记录..."_s.arg(rows));
        QVERIFY(!f.window.isVisible());
        QCOMPARE(f.window.result(), int(QDialog::Accepted));
    }

    // A failed import says why with the rolled-back count and keeps the
    // window open; the next file goes in.
    void failureKeepsWindowOpen()
    {
        Fixture f;
        QTemporaryDir dir;
        const QString broken = dir.filePath(u"broken.xlsx"_s);
        QFile out(broken);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("PK\x03\x04 not really a workbook");
        out.close();

        QVERIFY(f.run(broken));
        QVERIFY2(f.prompt.lastText().startsWith(u"错误：工作簿已损坏"_s),
                 qPrintable(f.prompt.lastText()));
        QVERIFY(f.prompt.lastText().endsWith(u"(0)"_s));
        QCOMPARE(f.prompt.shown.last().icon, Prompt::Icon::Error);
        QVERIFY(f.window.isVisible());
        QVERIFY(f.start()->isEnabled());
        QVERIFY(!f.window.isBusy());
        // The gauge stands still and empty, not running on as if busy.
        auto *gauge = control<QProgressBar>(f.window, u"Gauge1"_s);
        QVERIFY(gauge->maximum() > gauge->minimum());
        QCOMPARE(gauge->value(), gauge->minimum());

        // The goods workbook read as clients lacks the client columns.
        control<QRadioButton>(f.window, u"RadioGroup1Clients"_s)->click();
        QVERIFY(f.run(DataDir + u"/goods.xls"_s));
        QVERIFY2(f.prompt.lastText().contains(u"缺少列：客户编号"_s),
                 qPrintable(f.prompt.lastText()));
        QVERIFY(f.window.isVisible());
        QCOMPARE(count(f.shop.db(), u"clientinfo"_s), 1);

        control<QRadioButton>(f.window, u"RadioGroup1Goods"_s)->click();
        QVERIFY(f.run(DataDir + u"/goods.xls"_s));
        QCOMPARE(f.prompt.lastText(), u"导入成功!共导入3第记录"_s);
        QCOMPARE(count(f.shop.db(), u"goodsinfo"_s), 3);
        QVERIFY(!f.window.isVisible());
    }
};

QTEST_MAIN(TestImportWindow)
#include "tst_importwindow.moc"
