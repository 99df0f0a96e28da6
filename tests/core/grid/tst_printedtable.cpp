/*
 * Tests PrintedTable, which turns laid-out report pages into rows of cells for export; each page
 * is a list of texts placed in millimetre rectangles. lines groups a page's texts into lines by
 * how much they share vertically, and orders them top to bottom and left to right. cell classifies
 * one printed text as Integer, Number, Text or Empty and gives numbers a display format that
 * prints them back unchanged. table joins the pages into a GridSnapshot with no column
 * definitions. The last test writes such a table with XlsxWriter and reads it back with
 * WorkbookReader.
 */
#include "core/grid/DisplayFormat.h"
#include "core/grid/PrintedTable.h"
#include "core/grid/XlsxWriter.h"
#include "core/import/WorkbookReader.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Page = PrintedTable::Page;
using Lines = QList<QStringList>;
using Kind = DisplayFormat::Kind;

// Registering Page and Kind as metatypes lets them serve as data-driven test columns read with
// QFETCH.
Q_DECLARE_METATYPE(smpos::PrintedTable::Page)
Q_DECLARE_METATYPE(smpos::DisplayFormat::Kind)

namespace {

// A text at x, y (millimetres), 5 mm high unless told.
PrintedTable::Text at(double x, double y, const QString &text, double height = 5, double width = 20)
{
    // Every text is 20 mm wide unless told otherwise. Only the vertical extent decides the lines
    // in these cases.
    return {QRectF(x, y, width, height), text};
}

Lines texts(const QList<Page> &lines)
{
    Lines out;
    for (const Page &line : lines) {
        QStringList row;
        for (const PrintedTable::Text &text : line)
            row << text.text;
        out << row;
    }
    return out;
}

} // namespace

// A report's laid-out pages read back as rows of cells, for its workbook.
class TestPrintedTable : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<Lines>("expected");

        // The texts are given out of order and come back sorted by x.
        QTest::newRow("one line, left to right")
            << Page{at(60, 10, u"金额"_s), at(0, 10, u"品名"_s), at(30, 10, u"数量"_s)}
            << Lines{{u"品名"_s, u"数量"_s, u"金额"_s}};
        // The line at y 15 comes before the one at y 20, whatever the input order.
        QTest::newRow("lines top to bottom") << Page{at(0, 20, u"香蕉"_s), at(30, 15, u"2"_s),
                                                     at(0, 15, u"苹果"_s), at(30, 20, u"1"_s)}
                                             << Lines{{u"苹果"_s, u"2"_s}, {u"香蕉"_s, u"1"_s}};
        // a spans 0 to 5 mm and b starts at 5 mm. Edges that only touch share no height, so the
        // texts stay on separate lines.
        QTest::newRow("touching lines stay apart")
            << Page{at(0, 0, u"a"_s), at(30, 5, u"b"_s)} << Lines{{u"a"_s}, {u"b"_s}};
        // A name grown over three lines keeps its quantity; the next row
        // starts below it.
        QTest::newRow("grown text stays on its line")
            << Page{at(0, 10, u"很长的商品名称"_s, 15), at(30, 10, u"3"_s), at(0, 25, u"下一行"_s)}
            << Lines{{u"很长的商品名称"_s, u"3"_s}, {u"下一行"_s}};
        // The small texts at 2 to 6 mm lie wholly within the title's 0 to 8 mm, so all three form
        // one line.
        QTest::newRow("tall title beside small texts")
            << Page{at(0, 2, u"单号："_s, 4), at(60, 0, u"采购单"_s, 8), at(120, 2, u"日期："_s, 4)}
            << Lines{{u"单号："_s, u"采购单"_s, u"日期："_s}};
        // b spans 1 to 6 mm and shares 4 of its 5 mm with a, so it joins a's line.
        QTest::newRow("slightly lower text joins")
            << Page{at(0, 0, u"a"_s), at(30, 1, u"b"_s)} << Lines{{u"a"_s, u"b"_s}};
        // b spans 3 to 8 mm and shares only 2 of 5 mm with a, which is less than half, so it
        // starts its own line.
        QTest::newRow("less than half shared stays apart")
            << Page{at(0, 0, u"a"_s), at(30, 3, u"b"_s)} << Lines{{u"a"_s}, {u"b"_s}};
        QTest::newRow("empty page") << Page{} << Lines{};
    }

    void lines()
    {
        QFETCH(Page, page);
        QFETCH(Lines, expected);
        QCOMPARE(texts(PrintedTable::lines(page)), expected);
    }

    void cells_data()
    {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<double>("number");

        // A number without decimals is an Integer.
        QTest::newRow("whole number") << u"12"_s << Kind::Integer << 12.0;
        QTest::newRow("negative decimals") << u"-3.5"_s << Kind::Number << -3.5;
        QTest::newRow("zero and decimals") << u"0.50"_s << Kind::Number << 0.5;
        // Commas are accepted only as groups of three digits, as the broken grouping row below
        // shows.
        QTest::newRow("grouped") << u"1,234.50"_s << Kind::Number << 1234.5;
        QTest::newRow("grouped whole") << u"12,345,678"_s << Kind::Integer << 12345678.0;
        // Both the full-width and the half-width currency sign are accepted before the number.
        QTest::newRow("money") << u"￥12.50"_s << Kind::Number << 12.5;
        QTest::newRow("money, half-width sign") << u"¥8"_s << Kind::Integer << 8.0;
        // A minus is accepted either before or after the currency sign, but not both.
        QTest::newRow("money, minus first") << u"-￥3.00"_s << Kind::Number << -3.0;
        QTest::newRow("money, minus after the sign") << u"￥-3.00"_s << Kind::Number << -3.0;
        QTest::newRow("grouped money") << u"￥1,234,567.89"_s << Kind::Number << 1234567.89;
        // Ten digits still read as a number. The eleven- and thirteen-digit texts below stay Text,
        // as does a code with a leading zero.
        QTest::newRow("ten digits") << u"1234567890"_s << Kind::Integer << 1234567890.0;

        QTest::newRow("goods code with a leading zero") << u"0012"_s << Kind::Text << 0.0;
        QTest::newRow("barcode") << u"6901234567892"_s << Kind::Text << 0.0;
        QTest::newRow("telephone") << u"13812345678"_s << Kind::Text << 0.0;
        QTest::newRow("date") << u"2025-05-01"_s << Kind::Text << 0.0;
        // Any text left over after the number makes the whole cell Text.
        QTest::newRow("unit after the number") << u"12.50元"_s << Kind::Text << 0.0;
        QTest::newRow("page number") << u"第1页"_s << Kind::Text << 0.0;
        QTest::newRow("currency sign alone") << u"￥"_s << Kind::Text << 0.0;
        QTest::newRow("broken grouping") << u"1,23"_s << Kind::Text << 0.0;
        QTest::newRow("two minus signs") << u"-￥-3"_s << Kind::Text << 0.0;
        // A plus sign and a minus zero both give Text.
        QTest::newRow("plus sign") << u"+5"_s << Kind::Text << 0.0;
        QTest::newRow("two points") << u"1.2.3"_s << Kind::Text << 0.0;
        QTest::newRow("minus zero") << u"-0"_s << Kind::Text << 0.0;
        // A null or all-blank text is Empty.
        QTest::newRow("nothing") << QString() << Kind::Empty << 0.0;
        QTest::newRow("blanks") << u"  "_s << Kind::Empty << 0.0;
    }

    void cells()
    {
        QFETCH(QString, printed);
        QFETCH(Kind, kind);
        QFETCH(double, number);
        const GridSnapshot::Cell cell = PrintedTable::cell(printed);
        QCOMPARE(cell.kind, kind);
        // The cell keeps the printed text exactly for these rows, none of which has blanks around
        // it.
        QCOMPARE(cell.text, printed);
        if (kind == Kind::Integer || kind == Kind::Number) {
            QCOMPARE(cell.number, number);
            // Its display format prints it as the paper did.
            QCOMPARE(DisplayFormat::number(cell.number, cell.format), printed);
        } else {
            // Text and empty cells carry no format.
            QVERIFY(cell.format.isEmpty());
        }
    }

    void blanksAroundANumber()
    {
        // Blanks around a number are dropped from the cell's text as well as from its value.
        const GridSnapshot::Cell cell = PrintedTable::cell(u" 7 "_s);
        QCOMPARE(cell.kind, Kind::Integer);
        QCOMPARE(cell.number, 7.0);
        QCOMPARE(cell.text, u"7"_s);
    }

    // Pages follow one another; a line of empty texts is left out, an empty
    // text between others keeps its cell.
    void tableOfPages()
    {
        // Page one has a title line, a line with an empty middle text, and a line of only empty or
        // blank texts at y 20, which is dropped. Page two repeats the title.
        const QList<Page> pages{
            {at(0, 0, u"采购单"_s, 8), at(0, 10, u"苹果"_s), at(30, 10, QString()),
             at(60, 10, u"￥12.50"_s), at(0, 20, QString()), at(30, 20, u" "_s)},
            {at(0, 0, u"采购单"_s, 8), at(0, 10, u"合计"_s), at(60, 10, u"3"_s)},
        };
        // A table built from pages has no column definitions, so it has no titles and no footer.
        const GridSnapshot grid = PrintedTable::table(pages);
        QCOMPARE(grid.columnCount(), 0);
        QVERIFY(!grid.hasFooter());
        QStringList rows;
        for (const QList<GridSnapshot::Cell> &row : grid.rows) {
            QStringList cells;
            for (const GridSnapshot::Cell &cell : row)
                cells << cell.text;
            rows << cells.join(u'|');
        }
        // The empty middle text keeps its cell between 苹果 and ￥12.50. The title appears once for
        // each page.
        QCOMPARE(rows, (QStringList{u"采购单"_s, u"苹果||￥12.50"_s, u"采购单"_s, u"合计|3"_s}));
        QCOMPARE(grid.rows[1][2].kind, Kind::Number);
        QCOMPARE(grid.rows[3][1].kind, Kind::Integer);
    }

    // Written as a workbook, the first printed line is the sheet's first row
    // and numbers are stored as numbers.
    void workbookStartsWithTheFirstLine()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(u"report.xlsx"_s);
        // One page holding a title line and a goods line with a quantity and an amount.
        XlsxWriter::write(PrintedTable::table({{at(0, 0, u"采购单"_s), at(0, 10, u"苹果"_s),
                                                at(30, 10, u"2"_s), at(60, 10, u"￥12.50"_s)}}),
                          file);
        // The sheet read back starts with the title, so nothing is written above the first printed
        // line.
        const Sheet sheet = WorkbookReader::readSheet(file, u"sheet1"_s);
        QCOMPARE(sheet.rows.size(), 2);
        QCOMPARE(sheet.rows[0].size(), 1);
        QCOMPARE(sheet.rows[0][0].text, u"采购单"_s);
        QCOMPARE(sheet.rows[1].size(), 3);
        QCOMPARE(sheet.rows[1][0].text, u"苹果"_s);
        QCOMPARE(sheet.rows[1][1].kind, SheetCell::Kind::Number);
        QCOMPARE(sheet.rows[1][1].number, 2.0);
        // The money text is stored as the number 12.5, not as its printed form.
        QCOMPARE(sheet.rows[1][2].kind, SheetCell::Kind::Number);
        QCOMPARE(sheet.rows[1][2].number, 12.5);
    }
};

QTEST_GUILESS_MAIN(TestPrintedTable)
#include "tst_printedtable.moc"
