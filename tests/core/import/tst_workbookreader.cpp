#include "core/base/AppError.h"
#include "core/import/WorkbookReader.h"
#include "core/import/XlsxReader.h"

#include "XlsxPackage.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Kind = SheetCell::Kind;

namespace {
const QString DataDir = QStringLiteral(IMPORT_DATA_DIR);

QString failure(const QString &path, const QString &sheet = u"sheet1"_s)
{
    try {
        WorkbookReader::readSheet(path, sheet);
    } catch (const AppError &e) {
        return e.message();
    }
    return u"(no failure)"_s;
}
} // namespace

// Reading a worksheet whole from .xls and .xlsx workbooks: the workbooks
// LibreOffice wrote, packages made to the byte for the reader's rules, and
// files that are damaged or no workbook at all.
class TestWorkbookReader : public QObject
{
    Q_OBJECT

private slots:
    // The same goods sheet saved by LibreOffice in both formats reads the
    // same: titles, texts (Chinese, kept leading zeros aside), numbers,
    // empty cells, and no trailing rows.
    void libreOfficeGoods_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << u"goods.xls"_s;
        QTest::newRow("xlsx") << u"goods.xlsx"_s;
    }

    void libreOfficeGoods()
    {
        QFETCH(QString, file);
        const Sheet sheet = WorkbookReader::readSheet(DataDir + u'/' + file, u"sheet1"_s);
        QCOMPARE(sheet.name, u"sheet1"_s);
        QCOMPARE(sheet.rows.size(), 4);
        QCOMPARE(sheet.rows.at(0).at(0).text, u"商品品名"_s);
        QCOMPARE(sheet.rows.at(0).at(6).text, u"售价1"_s);

        const QList<SheetCell> &first = sheet.rows.at(1);
        QCOMPARE(first.at(0).kind, Kind::Text);
        QCOMPARE(first.at(0).text, u"可口可乐 500ml"_s);
        QCOMPARE(first.at(1).text, u"G001"_s);
        QCOMPARE(first.at(3).text, u"6901234500011"_s);
        QCOMPARE(first.at(5).kind, Kind::Number);
        QCOMPARE(first.at(5).number, 2.1);
        QCOMPARE(first.at(6).number, 3.0);
        QVERIFY(first.at(10).isBlank());

        const QList<SheetCell> &third = sheet.rows.at(3);
        QVERIFY(third.at(3).isBlank());
        QCOMPARE(third.at(11).text, u"75g"_s);
    }

    // A date LibreOffice recognised is a date cell in both formats and reads
    // as the stored date text.
    void libreOfficeDates_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << u"clients.xls"_s;
        QTest::newRow("xlsx") << u"clients.xlsx"_s;
    }

    void libreOfficeDates()
    {
        QFETCH(QString, file);
        const Sheet sheet = WorkbookReader::readSheet(DataDir + u'/' + file, u"Sheet1"_s);
        QCOMPARE(sheet.rows.size(), 3);
        QCOMPARE(sheet.rows.at(0).at(11).text, u"加入日期"_s);
        QCOMPARE(sheet.rows.at(1).at(11).kind, Kind::Date);
        QCOMPARE(sheet.rows.at(1).at(11).toText(), u"2024-03-01"_s);
        QCOMPARE(sheet.rows.at(2).at(11).toText(), u"2024-05-18"_s);
        QCOMPARE(sheet.rows.at(1).at(3).number, 120.0);
        QCOMPARE(sheet.rows.at(1).at(5).toText(), u"13800138000"_s);
    }

    // The cell kinds of the package format, cells without references,
    // rows left out, and the 1900 and 1904 date systems.
    void xlsxCells_data()
    {
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QString>("date");
        QTest::newRow("1900 system") << false << u"2024-03-01"_s;
        QTest::newRow("1904 system") << true << u"2028-03-02"_s;
    }

    void xlsxCells()
    {
        QFETCH(bool, date1904);
        QFETCH(QString, date);
        QTemporaryDir dir;
        const QString path = makeXlsxPackage(
            dir,
            R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c></row>)"
            R"(<row r="3"><c t="inlineStr"><is><t>内联</t></is></c><c t="str"><f>A1</f><v>公式</v></c>)"
            R"(<c t="b"><v>1</v></c><c s="1"><v>45352</v></c><c s="2"><v>45352.5</v></c>)"
            R"(<c s="3"><v>7.5</v></c><c t="e"><v>#N/A</v></c><c><v>1001</v></c><c r="K3"/></row>)"
            R"(<row r="5"><c r="A5" t="n"/></row>)",
            "SHEET1", date1904);
        const Sheet sheet = WorkbookReader::readSheet(path, u"sheet1"_s);
        QCOMPARE(sheet.name, u"SHEET1"_s);
        QCOMPARE(sheet.rows.size(), 3);
        QCOMPARE(sheet.rows.at(0).size(), 3);
        QCOMPARE(sheet.rows.at(0).at(0).text, u"商品编号"_s);
        QVERIFY(sheet.rows.at(0).at(1).isBlank());
        QCOMPARE(sheet.rows.at(0).at(2).text, u"售价1 "_s);
        QVERIFY(sheet.rows.at(1).isEmpty());

        const QList<SheetCell> &row = sheet.rows.at(2);
        QCOMPARE(row.size(), 8);
        QCOMPARE(row.at(0).text, u"内联"_s);
        QCOMPARE(row.at(1).text, u"公式"_s);
        QCOMPARE(row.at(2).number, 1.0);
        QCOMPARE(row.at(3).kind, Kind::Date);
        QCOMPARE(row.at(3).text, date);
        QCOMPARE(row.at(4).kind, Kind::Date);
        QCOMPARE(row.at(4).text, date + u" 12:00:00"_s);
        QCOMPARE(row.at(5).kind, Kind::Number);
        QCOMPARE(row.at(5).number, 7.5);
        QCOMPARE(row.at(6).text, u"#N/A"_s);
        QCOMPARE(row.at(7).toText(), u"1001"_s);
    }

    void dateFormats_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("date");
        QTest::newRow("general") << 0 << QString() << false;
        QTest::newRow("built-in m/d/yyyy") << 14 << QString() << true;
        QTest::newRow("built-in h:mm") << 20 << QString() << true;
        QTest::newRow("East Asian built-in") << 31 << QString() << true;
        QTest::newRow("two decimals") << 2 << QString() << false;
        QTest::newRow("ISO custom") << 166 << u"yyyy\\-mm\\-dd"_s << true;
        QTest::newRow("Chinese custom") << 170 << u"yyyy\"年\"m\"月\"d\"日\""_s << true;
        QTest::newRow("time custom") << 171 << u"hh:mm:ss"_s << true;
        QTest::newRow("General named") << 164 << u"General"_s << false;
        QTest::newRow("text") << 165 << u"@"_s << false;
        QTest::newRow("quoted letters") << 172 << u"0.00\" days\""_s << false;
        QTest::newRow("colour and condition") << 173 << u"[Red][<0]#,##0.00;#,##0.00"_s << false;
        QTest::newRow("escaped letter") << 174 << u"0\\d"_s << false;
    }

    void dateFormats()
    {
        QFETCH(int, id);
        QFETCH(QString, code);
        QFETCH(bool, date);
        QCOMPARE(XlsxReader::isDateFormat(id, code), date);
    }

    void serialDates_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QString>("text");
        QTest::newRow("a day") << 45352.0 << false << u"2024-03-01"_s;
        QTest::newRow("with time") << 45352.75 << false << u"2024-03-01 18:00:00"_s;
        QTest::newRow("rounded to the next day") << 45352.9999999 << false << u"2024-03-02"_s;
        QTest::newRow("before the missing leap day") << 59.0 << false << u"1900-02-28"_s;
        QTest::newRow("after the missing leap day") << 61.0 << false << u"1900-03-01"_s;
        QTest::newRow("time alone") << 0.5 << false << u"12:00:00"_s;
        QTest::newRow("1904 day") << 0.0 << true << u"1904-01-01"_s;
        QTest::newRow("negative") << -1.0 << false << u"-1"_s;
    }

    void serialDates()
    {
        QFETCH(double, serial);
        QFETCH(bool, date1904);
        QFETCH(QString, text);
        QCOMPARE(XlsxReader::serialDateText(serial, date1904), text);
    }

    void numberText_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1001.0 << u"1001"_s;
        QTest::newRow("barcode") << 6901234500011.0 << u"6901234500011"_s;
        QTest::newRow("decimal") << 2.1 << u"2.1"_s;
        QTest::newRow("negative") << -3.0 << u"-3"_s;
        QTest::newRow("huge") << 1e20 << u"1e+20"_s;
    }

    void numberText()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QCOMPARE(SheetCell::numberText(number), text);
    }

    // Every failure is an AppError whose text says what is wrong with which
    // file; none crashes or hands back part of a sheet.
    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << u"missing"_s << u"找不到文件"_s;
        QTest::newRow("empty file") << u"empty"_s << u"不是 Excel 工作簿"_s;
        QTest::newRow("text file") << u"text"_s << u"不是 Excel 工作簿"_s;
        QTest::newRow("truncated xls") << u"truncated xls"_s << u"工作簿已损坏"_s;
        QTest::newRow("compound header, garbage after") << u"garbage xls"_s << u"工作簿已损坏"_s;
        QTest::newRow("truncated xlsx") << u"truncated xlsx"_s << u"工作簿已损坏"_s;
        QTest::newRow("broken sheet XML") << u"broken xml"_s << u"xl/worksheets/data.xml"_s;
        QTest::newRow("shared text out of range") << u"bad index"_s << u"无法识别"_s;
        QTest::newRow("rows out of order") << u"row order"_s << u"无法识别"_s;
        QTest::newRow("column past XFD") << u"far column"_s << u"无法识别"_s;
        QTest::newRow("xls without the sheet") << u"no sheet xls"_s << u"没有名为 商品 的工作表"_s;
        QTest::newRow("xlsx without sheet1") << u"no sheet xlsx"_s << u"没有名为 sheet1 的工作表"_s;
    }

    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QString path = dir.filePath(u"book.xls"_s);
        const auto write = [&](const QByteArray &bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        const auto fixture = [](const QString &name) {
            QFile file(DataDir + u'/' + name);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QString sheet = u"sheet1"_s;
        if (kind == u"empty"_s)
            write({});
        else if (kind == u"text"_s)
            write("商品编号,商品品名\n1,可乐\n");
        else if (kind == u"truncated xls"_s)
            write(fixture(u"goods.xls"_s).left(1536));
        else if (kind == u"garbage xls"_s)
            write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(4096, '\x7f'));
        else if (kind == u"truncated xlsx"_s)
            write(fixture(u"goods.xlsx"_s).left(2000));
        else if (kind == u"broken xml"_s)
            path = makeXlsxPackage(dir, {}, "sheet1", false, "<worksheet><sheetData><row r=\"1\">");
        else if (kind == u"bad index"_s)
            path = makeXlsxPackage(dir, R"(<row r="1"><c r="A1" t="s"><v>7</v></c></row>)");
        else if (kind == u"row order"_s)
            path = makeXlsxPackage(dir, R"(<row r="4"/><row r="2"/>)");
        else if (kind == u"far column"_s)
            path = makeXlsxPackage(dir, R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)");
        else if (kind == u"no sheet xls"_s) {
            path = DataDir + u"/goods.xls"_s;
            sheet = u"商品"_s;
        } else if (kind == u"no sheet xlsx"_s)
            path = DataDir + u"/other-sheet.xlsx"_s;
        QVERIFY2(QFile::exists(path) || kind == u"missing"_s, qPrintable(path));

        const QString message = failure(path, sheet);
        QVERIFY2(message.contains(expected), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestWorkbookReader)
#include "tst_workbookreader.moc"
