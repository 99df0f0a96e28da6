/*
 * Tests that WorkbookReader reads one worksheet whole from .xls and .xlsx files. The tests feed it
 * saved workbooks, workbooks built byte by byte with XlsBook and makeXlsxPackage, and damaged or
 * oversized files. Each slot reads through WorkbookReader::readSheet or XlsReader::readSheet and
 * checks cells through cellAt, which turns a reference such as "C5" into row and column indexes.
 * Failures are caught as AppError. Their text is checked for the expected Chinese reason and,
 * through speaksEnglish, for the absence of any English wording. The file-level helpers share no
 * state; each slot builds its own workbook in a fresh QTemporaryDir.
 */
#include "core/base/AppError.h"
#include "core/grid/CompoundFile.h"
#include "core/grid/XlsWriter.h"
#include "core/import/WorkbookReader.h"
#include "core/import/XlsReader.h"
#include "core/import/XlsxReader.h"

#include "XlsBook.h"
#include "XlsxPackage.h"

#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace Qt::StringLiterals;
using namespace smpos;

using Kind = SheetCell::Kind;

namespace {
// IMPORT_DATA_DIR is a macro the build must define; every fixture path is this directory, a slash
// and a file name.
const QString DataDir = QStringLiteral(IMPORT_DATA_DIR);

// The sheet name defaults to "sheet1", the name most failure cases look for.
QString failure(const QString &path, const QString &sheet = u"sheet1"_s)
{
    try {
        // The Sheet returned is dropped: only whether and how the read fails matters here.
        WorkbookReader::readSheet(path, sheet);
    } catch (const AppError &e) {
        return e.message();
    }
    // A marker text that holds none of the expected reasons, so a read that should have failed
    // makes the caller's contains check fail.
    return u"(no failure)"_s;
}

// Whether a failure text says anything in English, as the XML parser's and
// the file system's own texts would: the file's path, part names and the
// words XML, MB and Excel aside.
bool speaksEnglish(QString message, const QString &path)
{
    // The path is removed in native form because the reader's messages show it that way. A path of
    // Latin letters would otherwise count as English.
    message.remove(QDir::toNativeSeparators(path));
    // Part file names, the words XML, MB and Excel, .xls and .xlsx suffixes and "sheet1" may
    // appear in a Chinese message, so they are cut out before the check.
    static const QRegularExpression names(
        uR"([\w./]+\.(xml|rels)|\bXML\b|\bMB\b|\bExcel\b|\.xlsx?\b|\bsheet1\b)"_s);
    message.remove(names);
    // Any run of two or more Latin letters left after the removals counts as English. For example,
    // "无法读取文件：/tmp/x/book.xlsx（读取出错）" loses its path and keeps no Latin run, so the result is
    // false.
    static const QRegularExpression word(u"[A-Za-z]{2,}"_s);
    return message.contains(word);
}

// A bound local socket in dir, a name in the file system that opens as no
// file.
QString boundSocket(const QTemporaryDir &dir)
{
    // The name ends in .xlsx, so the file name alone does not mark the socket as something other
    // than a workbook.
    const QString path = dir.filePath(u"book.xlsx"_s);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zero-initialised, so the copied name stays terminated as long as it is shorter than
    // sun_path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // An empty result means no socket could be made: the socket call failed, or the encoded path
    // leaves no room for the terminating zero in sun_path.
    if (fd < 0 || name.size() >= qsizetype(sizeof address.sun_path))
        return QString();
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // Binding creates the socket's name in the file system, and the name stays in dir after the
    // descriptor is closed. The tests then open that path as a file.
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    // Callers check for emptiness; unopenedFile verifies it, and failures relies on QFile::exists.
    return bound ? path : QString();
}

// A deflated part of one piece of text, with its true size and checksum.
DeflatedPart deflated(const QByteArray &text)
{
    // One copy of text with no repeated middle and no tail, so the part's size and checksum are
    // those of text alone.
    return repeatedPart(text, {}, 0, {});
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // False when the file does not open or fewer bytes are written than given, so QVERIFY at the
    // callers catches a fixture that was not saved.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The cell at a reference such as "C5"; an empty cell past the end of its row.
SheetCell cellAt(const Sheet &sheet, const QString &reference)
{
    // Only single-letter columns A to Z are handled. For "C5", the column is 'C' - 'A' = 2 and the
    // row is 5 - 1 = 4.
    const int column = reference.at(0).unicode() - u'A';
    const int row = reference.mid(1).toInt() - 1;
    // Rows and rows are trimmed at their last cell, so a reference past either end stands for an
    // empty cell rather than an index error.
    if (row >= sheet.rows.size() || column >= sheet.rows.at(row).size())
        return SheetCell();
    return sheet.rows.at(row).at(column);
}

// A workbook with a cell of every kind the reader knows, for xlsCells.
void writeCellKinds(XlsBook &book)
{
    // Row and column are zero-based: (0, 0) is A1, which xlsCells expects to read as a shared
    // text.
    book.text(0, 0, u"商品编号"_s);
    {
        // A LABEL record built by hand carries its text inline, unlike the shared texts of
        // book.text; it lands at B1.
        QByteArray label = XlsBook::cellHead(0, 1, XlsBook::PlainXf);
        book.sheetRecord(XlsBook::Label, label + XlsBook::unicodeString(u"售价1"_s));
    }
    book.number(1, 0, 2.5);
    // The two low bits of an RK value are flags. With 0x02 the rest is a whole number, so 1001 <<
    // 2 | 0x02 reads as 1001 at B2.
    book.rk(1, 1, (1001u << 2) | 0x02);
    // 0x03 adds division by 100: 250 / 100 = 2.5 at C2.
    book.rk(1, 2, (250u << 2) | 0x03);
    book.rk(1, 3, 0x3FF80000u); // the top half of 1.5
    // -7 shifted left with the integer flag; xlsCells expects E2 to read as -7, so the value is
    // taken as signed.
    book.rk(1, 4, (quint32(-7) << 2) | 0x02);
    {
        QByteArray mulRk;
        // MULRK layout: the row (1), the first column (5), pairs of format index and RK value,
        // then the last column (7). This covers F2, G2 and H2.
        XlsBook::u16(mulRk, 1);
        XlsBook::u16(mulRk, 5);
        // The last value, 3025 with the divide-by-100 flag, reads as 30.25 at H2.
        for (const quint32 rk : {(10u << 2) | 0x02, (20u << 2) | 0x02, (3025u << 2) | 0x03}) {
            XlsBook::u16(mulRk, XlsBook::PlainXf);
            XlsBook::u32(mulRk, rk);
        }
        XlsBook::u16(mulRk, 7);
        book.sheetRecord(XlsBook::MulRk, mulRk);
    }
    // Row 2 holds BOOLERR and the four formula result kinds. xlsCells expects true at A3 and #N/A
    // at B3.
    book.boolErr(2, 0, 1, false);
    book.boolErr(2, 1, 0x2A, true);
    // C3, D3, E3 and F3 take a number, a text, false and #DIV/0! as saved results.
    book.formulaNumber(2, 2, 3);
    book.formulaText(2, 3, u"ABCD"_s);
    book.formulaBool(2, 4, false);
    book.formulaError(2, 5, 0x07);
    // A formula result in raw bytes; xlsCells expects G3 to read as an empty text.
    book.formula(2, 6, QByteArray("\x03\x00\x00\x00\x00\x00\xFF\xFF", 8));
    // Built-in format 14 makes the formula's number a date: H3 reads as 2024-03-01.
    book.formulaNumber(2, 7, 45352, book.addFormat(14));
    // A custom code with escaped dashes and a time part: 45352.5 reads as "2024-03-01 12:00:00".
    book.number(3, 0, 45352.5, book.addFormat(170, u"yyyy\\-mm\\-dd hh:mm"_s));
    // A custom format with a quoted currency text stays a number: 7.5 at B4.
    book.number(3, 1, 7.5, book.addFormat(171, u"0.00\" 元\""_s));
    // An empty shared text at C4 reads as an empty text cell, not as a blank.
    book.text(3, 2, QString());
    // A BLANK record at D4, followed by a text at E4, checks that reading goes on past it. Row
    // index 4 is left out entirely, so A5 is empty.
    book.sheetRecord(XlsBook::Blank, XlsBook::cellHead(3, 3, XlsBook::PlainXf));
    book.text(3, 4, u"空格之后"_s);
    // A shared formula's record stands between a formula and its text.
    book.formula(5, 0, QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8));
    // The SHRFMLA body is ten zero bytes; only its place between the formula and its STRING record
    // matters.
    book.sheetRecord(XlsBook::ShrFmla, QByteArray(10, '\0'));
    book.sheetRecord(XlsBook::String, XlsBook::unicodeString(u"共享公式"_s));
    // A chart inside the sheet is a stream of its own; its records are no cells.
    book.sheetRecord(XlsBook::Bof, QByteArray("\x00\x06\x20\x00", 4) + QByteArray(12, '\0'));
    book.number(5, 1, 99);
    // This EOF closes the chart's substream only; the records after it belong to the sheet again.
    book.sheetRecord(XlsBook::Eof, {});
    {
        QByteArray mulBlank;
        // MULBLANK: row 5, first column 2, two format indexes, last column 3. These blanks at C6
        // and D6 add no cells.
        XlsBook::u16(mulBlank, 5);
        XlsBook::u16(mulBlank, 2);
        XlsBook::u16(mulBlank, XlsBook::PlainXf);
        XlsBook::u16(mulBlank, XlsBook::PlainXf);
        XlsBook::u16(mulBlank, 3);
        book.sheetRecord(XlsBook::MulBlank, mulBlank);
    }
}
} // namespace

// Registers SheetCell::Kind with the meta-type system so QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(SheetCell::Kind)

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
        // Each row names a fixture in DataDir, and the slot below runs once per format.
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << u"goods.xls"_s;
        QTest::newRow("xlsx") << u"goods.xlsx"_s;
    }

    void libreOfficeGoods()
    {
        QFETCH(QString, file);
        // Rows are lists of cells indexed from zero: at(0).at(6) is G1.
        const Sheet sheet = WorkbookReader::readSheet(DataDir + u'/' + file, u"sheet1"_s);
        QCOMPARE(sheet.name, u"sheet1"_s);
        // Four rows: one of titles and three of goods. Trailing empty rows would make this larger.
        QCOMPARE(sheet.rows.size(), 4);
        QCOMPARE(sheet.rows.at(0).at(0).text, u"商品品名"_s);
        QCOMPARE(sheet.rows.at(0).at(6).text, u"售价1"_s);

        const QList<SheetCell> &first = sheet.rows.at(1);
        QCOMPARE(first.at(0).kind, Kind::Text);
        QCOMPARE(first.at(0).text, u"可口可乐 500ml"_s);
        QCOMPARE(first.at(1).text, u"G001"_s);
        // A barcode stays a text with every digit, not a number.
        QCOMPARE(first.at(3).text, u"6901234500011"_s);
        QCOMPARE(first.at(5).kind, Kind::Number);
        QCOMPARE(first.at(5).number, 2.1);
        QCOMPARE(first.at(6).number, 3.0);
        // A cell within the row's width that holds nothing reads as blank.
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
        // The sheet is asked for as "Sheet1", while other slots ask for "sheet1"; the lookup must
        // match both.
        const Sheet sheet = WorkbookReader::readSheet(DataDir + u'/' + file, u"Sheet1"_s);
        QCOMPARE(sheet.rows.size(), 3);
        QCOMPARE(sheet.rows.at(0).at(11).text, u"加入日期"_s);
        // Column L (index 11) holds the join dates, which read with the Date kind and an ISO text.
        QCOMPARE(sheet.rows.at(1).at(11).kind, Kind::Date);
        QCOMPARE(sheet.rows.at(1).at(11).toText(), u"2024-03-01"_s);
        QCOMPARE(sheet.rows.at(2).at(11).toText(), u"2024-05-18"_s);
        QCOMPARE(sheet.rows.at(1).at(3).number, 120.0);
        // A phone number of eleven digits reads as text with all its digits.
        QCOMPARE(sheet.rows.at(1).at(5).toText(), u"13800138000"_s);
    }

    // Shop sheets whose cells are formulas, LibreOffice's .xls and .xlsx:
    // each cell reads as the result the workbook saved, a text as long as
    // several .xls records reads whole, and an empty text is an empty cell.
    void libreOfficeFormulas_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << u"goods-formulas.xls"_s;
        QTest::newRow("xlsx") << u"goods-formulas.xlsx"_s;
    }

    void libreOfficeFormulas()
    {
        QFETCH(QString, file);
        // Each formula cell reads as its saved result; no formula is evaluated.
        const Sheet sheet = WorkbookReader::readSheet(DataDir + u'/' + file, u"sheet1"_s);
        QCOMPARE(sheet.rows.size(), 4);
        // LibreOffice writes 售价1 in two runs of two fonts.
        QCOMPARE(sheet.rows.at(0).at(6).text, u"售价1"_s);
        QCOMPARE(cellAt(sheet, u"C2"_s).kind, Kind::Text);
        QCOMPARE(cellAt(sheet, u"C2"_s).text, u"ABCD"_s);
        QCOMPARE(cellAt(sheet, u"G2"_s).kind, Kind::Number);
        QCOMPARE(cellAt(sheet, u"G2"_s).number, 3.0);
        QCOMPARE(cellAt(sheet, u"H2"_s).number, 3.0);
        QCOMPARE(cellAt(sheet, u"K2"_s).kind, Kind::Boolean);
        QCOMPARE(cellAt(sheet, u"K2"_s).toText(), u"TRUE"_s);
        QVERIFY(cellAt(sheet, u"D2"_s).isBlank());
        QCOMPARE(cellAt(sheet, u"A3"_s).text, u"F2"_s);
        QCOMPARE(cellAt(sheet, u"C3"_s).text, u"长备注的商品"_s);
        QCOMPARE(cellAt(sheet, u"E3"_s).text, u"盒"_s);
        // 16,000 characters is longer than one .xls record, so the text must be joined across its
        // continuation records.
        QCOMPARE(cellAt(sheet, u"K3"_s).text, QString(16000, u'长'));
        QCOMPARE(cellAt(sheet, u"J3"_s).number, 3.7);
        QCOMPARE(cellAt(sheet, u"A4"_s).text, u"F3"_s);
        QCOMPARE(cellAt(sheet, u"K4"_s).text, QString(20000, u'x'));
        QCOMPARE(cellAt(sheet, u"J4"_s).number, 3.6);
    }

    // The same sheet saved in both formats, where G3's formula saved a division-by-zero error.
    void libreOfficeFormulaError_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << u"goods-formula-error.xls"_s;
        QTest::newRow("xlsx") << u"goods-formula-error.xlsx"_s;
    }

    void libreOfficeFormulaError()
    {
        QFETCH(QString, file);
        const Sheet sheet = WorkbookReader::readSheet(DataDir + u'/' + file, u"sheet1"_s);
        // An error result reads with the Error kind and its error text, while the next cell up
        // keeps its number.
        QCOMPARE(cellAt(sheet, u"G3"_s).kind, Kind::Error);
        QCOMPARE(cellAt(sheet, u"G3"_s).text, u"#DIV/0!"_s);
        QCOMPARE(cellAt(sheet, u"G2"_s).number, 3.0);
    }

    // Every kind of cell record of an .xls, in one workbook written record
    // by record: numbers (NUMBER, the four forms of RK, MULRK), texts
    // (LABELSST, LABEL), true, false and error values (BOOLERR), the four
    // kinds of formula results, numbers in date formats, empty cells, and
    // records that are no cells of the sheet.
    void xlsCells_data()
    {
        // Each row names one cell written by writeCellKinds, with the kind, text and number it
        // should read as.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<SheetCell::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("shared text") << u"A1"_s << Kind::Text << u"商品编号"_s << 0.0;
        QTest::newRow("text of its own") << u"B1"_s << Kind::Text << u"售价1"_s << 0.0;
        QTest::newRow("number") << u"A2"_s << Kind::Number << QString() << 2.5;
        QTest::newRow("RK whole number") << u"B2"_s << Kind::Number << QString() << 1001.0;
        QTest::newRow("RK hundredths") << u"C2"_s << Kind::Number << QString() << 2.5;
        QTest::newRow("RK top of a double") << u"D2"_s << Kind::Number << QString() << 1.5;
        QTest::newRow("RK negative") << u"E2"_s << Kind::Number << QString() << -7.0;
        QTest::newRow("MULRK first") << u"F2"_s << Kind::Number << QString() << 10.0;
        // H2 is the MULRK's third value, 3025 / 100.
        QTest::newRow("MULRK last") << u"H2"_s << Kind::Number << QString() << 30.25;
        QTest::newRow("true") << u"A3"_s << Kind::Boolean << u"TRUE"_s << 1.0;
        QTest::newRow("typed error") << u"B3"_s << Kind::Error << u"#N/A"_s << 0.0;
        QTest::newRow("formula number") << u"C3"_s << Kind::Number << QString() << 3.0;
        QTest::newRow("formula text") << u"D3"_s << Kind::Text << u"ABCD"_s << 0.0;
        QTest::newRow("formula false") << u"E3"_s << Kind::Boolean << u"FALSE"_s << 0.0;
        QTest::newRow("formula error") << u"F3"_s << Kind::Error << u"#DIV/0!"_s << 0.0;
        // The formula's result is an empty text. It still reads with the Text kind, and the text
        // is empty.
        QTest::newRow("formula empty text") << u"G3"_s << Kind::Text << QString() << 0.0;
        QTest::newRow("formula date") << u"H3"_s << Kind::Date << u"2024-03-01"_s << 0.0;
        QTest::newRow("custom date and time")
            << u"A4"_s << Kind::Date << u"2024-03-01 12:00:00"_s << 0.0;
        QTest::newRow("custom number format") << u"B4"_s << Kind::Number << QString() << 7.5;
        QTest::newRow("empty shared text") << u"C4"_s << Kind::Text << QString() << 0.0;
        QTest::newRow("blank") << u"D4"_s << Kind::Empty << QString() << 0.0;
        QTest::newRow("after a blank") << u"E4"_s << Kind::Text << u"空格之后"_s << 0.0;
        // Row index 4 was never written; cellAt gives an empty cell past the end of rows.
        QTest::newRow("row left out") << u"A5"_s << Kind::Empty << QString() << 0.0;
        QTest::newRow("shared formula text") << u"A6"_s << Kind::Text << u"共享公式"_s << 0.0;
        // The number written inside the chart's substream must not appear as B6.
        QTest::newRow("a chart's record") << u"B6"_s << Kind::Empty << QString() << 0.0;
    }

    void xlsCells()
    {
        QFETCH(QString, cell);
        QFETCH(SheetCell::Kind, kind);
        QFETCH(QString, text);
        QFETCH(double, number);
        XlsBook book;
        // The workbook is built again for every data row, since each row checks one cell.
        writeCellKinds(book);
        QTemporaryDir dir;
        // Asked for as "Sheet1"; the name read back is "sheet1", so the lookup ignores case and
        // the name kept is the workbook's own.
        const Sheet sheet = WorkbookReader::readSheet(book.save(dir), u"Sheet1"_s);
        QCOMPARE(sheet.name, u"sheet1"_s);
        // Six rows: the last written cell row is index 5, and the MULBLANK there adds nothing
        // beyond it.
        QCOMPARE(sheet.rows.size(), 6);
        const SheetCell read = cellAt(sheet, cell);
        QCOMPARE(read.kind, kind);
        // The number is checked only for numbers and booleans. The text is checked for every kind
        // but Number, whose text is empty in the table anyway.
        if (kind == Kind::Number || kind == Kind::Boolean)
            QCOMPARE(read.number, number);
        if (kind != Kind::Number)
            QCOMPARE(read.text, text);
    }

    // Some programs save no result with a formula and write 0 in its place.
    // Where the formula can only give a text, that 0 is known to be no
    // result; where it may give a number, the number is what there is.
    void xlsFormulaWithoutResult_data()
    {
        // Each row gives a formula's token bytes and whether the formula can only give a text.
        QTest::addColumn<QByteArray>("tokens");
        QTest::addColumn<bool>("text");
        QTest::newRow("=\"AB\"&\"CD\"") << QByteArray("\x17\x02\x00"
                                                      "AB"
                                                      "\x17\x02\x00"
                                                      "CD"
                                                      "\x08",
                                                      11)
                                        << true;
        // The tokens in these rows are taken as they stand; only the expected kind matters here.
        QTest::newRow("=\"商品\"") << QByteArray("\x17\x02\x01\x46\x55\xC1\x54", 7) << true;
        QTest::newRow("=LEFT(A1,2)")
            << QByteArray("\x44\x00\x00\x00\x00\x1E\x02\x00\x41\x73\x00", 11) << true;
        QTest::newRow("=CONCATENATE(A1,\"x\") with a space")
            << QByteArray("\x24\x00\x00\x00\x00\x19\x40\x00\x01\x17\x01\x00x\x42\x02\x50\x01", 17)
            << true;
        QTest::newRow("=(A1&\"x\")")
            << QByteArray("\x44\x00\x00\x00\x00\x17\x01\x00x\x08\x15", 11) << true;
        QTest::newRow("=1+2") << QByteArray("\x1E\x01\x00\x1E\x02\x00\x03", 7) << false;
        QTest::newRow("=LEN(\"AB\")") << QByteArray("\x17\x02\x00"
                                                    "AB"
                                                    "\x41\x20\x00",
                                                    8)
                                      << false;
        QTest::newRow("=IF(A1,\"a\",\"b\")")
            << QByteArray("\x44\x00\x00\x00\x00\x19\x02\x07\x00\x17\x01\x00"
                          "a"
                          "\x19\x08\x07\x00\x17\x01\x00"
                          "b"
                          "\x19\x08\x03\x00\x42\x03\x01\x00",
                          29)
            << false;
        // A token claims more text than the bytes hold. The reader must not read past them and
        // falls back to taking the 0 as a number.
        QTest::newRow("cut short") << QByteArray("\x17\x09\x00"
                                                 "AB",
                                                 5)
                                   << false;
    }

    void xlsFormulaWithoutResult()
    {
        QFETCH(QByteArray, tokens);
        QFETCH(bool, text);
        XlsBook book;
        QByteArray zero;
        // The saved result is the double 0, which stands in for a missing result.
        XlsBook::f64(zero, 0);
        book.formula(0, 0, zero, XlsBook::PlainXf, tokens);
        // A cell after the formula checks that reading goes on normally.
        book.text(0, 1, u"后"_s);
        QTemporaryDir dir;
        const Sheet sheet = WorkbookReader::readSheet(book.save(dir), u"sheet1"_s);
        // A text-only formula's 0 becomes NoResult; any other formula's 0 is kept as the number 0.
        QCOMPARE(cellAt(sheet, u"A1"_s).kind, text ? Kind::NoResult : Kind::Number);
        QCOMPARE(cellAt(sheet, u"B1"_s).text, u"后"_s);
    }

    // The workbook's 1900 or 1904 date system, as for .xlsx.
    void xlsDateSystems_data()
    {
        // The same serial 45352 reads four years and a day later in the 1904 system, whose day
        // zero is 1904-01-01.
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QString>("date");
        QTest::newRow("1900 system") << false << u"2024-03-01"_s;
        QTest::newRow("1904 system") << true << u"2028-03-02"_s;
    }

    void xlsDateSystems()
    {
        QFETCH(bool, date1904);
        QFETCH(QString, date);
        XlsBook book;
        book.setDate1904(date1904);
        // Built-in format 14 marks the number as a date.
        book.number(0, 0, 45352, book.addFormat(14));
        QTemporaryDir dir;
        const Sheet sheet = WorkbookReader::readSheet(book.save(dir), u"sheet1"_s);
        QCOMPARE(cellAt(sheet, u"A1"_s).kind, Kind::Date);
        QCOMPARE(cellAt(sheet, u"A1"_s).text, date);
    }

    // Texts longer than one record go on in CONTINUE records, shared texts
    // and formula results alike; each reads whole, and so do the cells after
    // it, whatever the record size, the width of the characters in each
    // record and the formatting runs and phonetic data behind them.
    void longTexts_data()
    {
        // recordLimit is the largest record body the writer produces. narrow lets continuation
        // records switch to one byte per character where the text allows. runs and phonetic add
        // formatting runs and phonetic data behind the long shared text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("recordLimit");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("phonetic");
        const QString chinese(16000, u'长');
        // 8224 is the longest record body the writer is set to here; 16,000 two-byte characters
        // need several records.
        QTest::newRow("16,000 Chinese") << chinese << 8224 << false << 0 << 0;
        QTest::newRow("32,767 Chinese, Excel's longest")
            << QString(32767, u'品') << 8224 << false << 0 << 0;
        QTest::newRow("8,300 Chinese") << QString(8300, u'中') << 8224 << false << 0 << 0;
        QTest::newRow("20,000 Latin") << QString(20000, u'x') << 8224 << false << 0 << 0;
        QTest::newRow("65,535 Latin, a record's longest")
            << QString(65535, u'y') << 8224 << false << 0 << 0;
        QTest::newRow("Latin, then Chinese, narrow where it can")
            << QString(9000, u'a') + QString(9000, u'中') + QString(9000, u'b') << 8224 << true << 0
            << 0;
        QTest::newRow("runs and phonetic data across records")
            << chinese << 8224 << false << 700 << 5000;
        // Records of 61 bytes force many small continuations, with a width change where "abc"
        // follows the Chinese characters.
        QTest::newRow("small records") << QString(700, u'货') + u"abc"_s << 61 << true << 3 << 90;
    }

    void longTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, recordLimit);
        QFETCH(bool, narrow);
        QFETCH(int, runs);
        QFETCH(int, phonetic);
        XlsBook book;
        book.recordLimit = recordLimit;
        book.narrowContinuations = narrow;
        // Row 0: a short text, the long text and another short text, all shared, so the texts
        // after the long one must also read correctly.
        for (const auto &[column, shared] : {std::pair{0, u"前"_s}, {1, text}, {2, u"后"_s}}) {
            QByteArray cell = XlsBook::cellHead(0, column, XlsBook::PlainXf);
            XlsBook::u32(
                cell, book.addString(shared, column == 1 ? runs : 0, column == 1 ? phonetic : 0));
            book.sheetRecord(XlsBook::LabelSst, cell);
        }
        // The same long text as a formula result, which goes in a STRING record and its
        // continuations, then a text after it.
        book.formulaText(1, 0, text);
        book.text(1, 1, u"尾"_s);
        QTemporaryDir dir;
        const Sheet sheet = WorkbookReader::readSheet(book.save(dir), u"sheet1"_s);
        QCOMPARE(cellAt(sheet, u"A1"_s).text, u"前"_s);
        const QString shared = cellAt(sheet, u"B1"_s).text;
        // The sizes are compared first, so a mismatch reports two lengths. The full comparison
        // uses QVERIFY, which prints neither text.
        QCOMPARE(shared.size(), text.size());
        QVERIFY(shared == text);
        QCOMPARE(cellAt(sheet, u"C1"_s).text, u"后"_s);
        const QString result = cellAt(sheet, u"A2"_s).text;
        QCOMPARE(result.size(), text.size());
        QVERIFY(result == text);
        QCOMPARE(cellAt(sheet, u"B2"_s).text, u"尾"_s);
    }

    // What the program's own grid export writes reads back as it was: long
    // texts, whole and fractional numbers, empty cells.
    void gridExportReadsBack()
    {
        GridSnapshot grid;
        // Three titled columns; the second number in each entry is taken as it stands.
        grid.columns = {{u"商品品名"_s, 0}, {u"售价1"_s, 0}, {u"备注"_s, 0}};
        using DK = DisplayFormat::Kind;
        // A text cell; its number is 0.
        const auto text = [](const QString &t) { return GridSnapshot::Cell{DK::Text, t, 0, {}}; };
        const auto number = [](double n, DK kind) {
            // A number cell whose display text is the number itself, with the given display kind.
            return GridSnapshot::Cell{kind, QString::number(n), n, {}};
        };
        // Texts longer than one record, a fraction, whole numbers including one beyond 32 bits, an
        // empty cell and an empty text.
        grid.rows = {{text(QString(16000, u'长')), number(3.5, DK::Number), text(u"冷藏"_s)},
                     {text(u"x"_s.repeated(20000)), number(1001, DK::Integer), {}},
                     {text(u"尾"_s), number(12345678901.0, DK::Integer), text(QString())}};
        QTemporaryDir dir;
        const QString path = dir.filePath(u"export.xls"_s);
        // The writer returns the whole .xls file as bytes, which are saved and then read like any
        // other workbook.
        QVERIFY(writeFile(path, XlsWriter::workbook(grid)));
        const Sheet sheet = WorkbookReader::readSheet(path, u"sheet1"_s);
        // Four rows: the titles written by the export, then the three grid rows.
        QCOMPARE(sheet.rows.size(), 4);
        QCOMPARE(cellAt(sheet, u"B1"_s).text, u"售价1"_s);
        QVERIFY(cellAt(sheet, u"A2"_s).text == QString(16000, u'长'));
        QCOMPARE(cellAt(sheet, u"B2"_s).number, 3.5);
        QCOMPARE(cellAt(sheet, u"C2"_s).text, u"冷藏"_s);
        QVERIFY(cellAt(sheet, u"A3"_s).text == u"x"_s.repeated(20000));
        QCOMPARE(cellAt(sheet, u"B3"_s).number, 1001.0);
        // The empty text at C4 would read as an empty text; the empty cell at C3 reads as blank.
        QVERIFY(cellAt(sheet, u"C3"_s).isBlank());
        // 12345678901 reads back as a whole number, with no exponent or decimal point.
        QCOMPARE(cellAt(sheet, u"B4"_s).toText(), u"12345678901"_s);
    }

    // The compound files other programs write: the workbook stream in the
    // mini stream when it is small, and sectors of 4096 bytes.
    void compoundFiles_data()
    {
        // sectorShift is the log2 of the sector size: 9 gives 512 bytes and 12 gives 4096. padding
        // adds a long text to push the stream past 4096 bytes.
        QTest::addColumn<int>("sectorShift");
        QTest::addColumn<int>("padding");
        QTest::newRow("mini stream") << 9 << 0;
        QTest::newRow("4096-byte sectors") << 12 << 6000;
        QTest::newRow("4096-byte sectors, mini stream") << 12 << 0;
        QTest::newRow("512-byte sectors") << 9 << 6000;
    }

    void compoundFiles()
    {
        QFETCH(int, sectorShift);
        QFETCH(int, padding);
        XlsBook book;
        book.text(0, 0, u"商品编号"_s);
        book.number(1, 0, 42);
        if (padding)
            book.text(2, 0, QString(padding, u'z'));
        const QByteArray stream = book.stream();
        // Only the unpadded streams stay under 4096 bytes, so only they go into the compound
        // file's mini stream.
        QCOMPARE(stream.size() < 4096, padding == 0);
        // The helper returns an empty array when it cannot lay the stream out.
        const QByteArray file = compoundFile(u"Workbook"_s, stream, sectorShift);
        QVERIFY(!file.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"small.xls"_s);
        QVERIFY(writeFile(path, file));
        const Sheet sheet = WorkbookReader::readSheet(path, u"sheet1"_s);
        QCOMPARE(cellAt(sheet, u"A1"_s).text, u"商品编号"_s);
        QCOMPARE(cellAt(sheet, u"A2"_s).number, 42.0);
        // The padding text must read whole. With no padding A3 is past the rows and reads as
        // empty, whose size is 0.
        QCOMPARE(cellAt(sheet, u"A3"_s).text.size(), padding);
    }

    // Excel 5 and 95 workbooks: the stream is named Book, texts are bytes
    // in the workbook's code page and there are no shared texts.
    void excel95_data()
    {
        // Each code page comes with a text's bytes in that page and the text they must read as.
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("Simplified Chinese") << 936 << QByteArray("\xC9\xCC\xC6\xB7") << u"商品"_s;
        QTest::newRow("Western") << 1252 << QByteArray("Caf\xE9") << u"Café"_s;
    }

    void excel95()
    {
        QFETCH(int, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        XlsBook book;
        // BIFF5, where the stream is named Book and texts are not shared.
        book.biffVersion = 0x0500;
        book.codePage = quint16(codePage);
        QByteArray label = XlsBook::cellHead(0, 0, XlsBook::PlainXf);
        // A BIFF5 LABEL gives a 16-bit byte count and the raw bytes, with no flags byte.
        XlsBook::u16(label, quint16(bytes.size()));
        book.sheetRecord(XlsBook::Label, label + bytes);
        // A custom date format and a formula check that BIFF5 formats and formula results read as
        // they do in BIFF8.
        book.number(0, 1, 45352, book.addFormat(170, u"yyyy-mm-dd"_s));
        book.formulaNumber(0, 2, 4);
        QTemporaryDir dir;
        const Sheet sheet = WorkbookReader::readSheet(book.save(dir), u"sheet1"_s);
        QCOMPARE(cellAt(sheet, u"A1"_s).text, text);
        QCOMPARE(cellAt(sheet, u"B1"_s).text, u"2024-03-01"_s);
        QCOMPARE(cellAt(sheet, u"C1"_s).number, 4.0);
    }

    // The cell kinds of the package format, cells without references,
    // rows left out, and the 1900 and 1904 date systems.
    void xlsxCells_data()
    {
        // The same package is made with either date system, changing only the dates read.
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
        // The rows mix referenced cells with cells that have no r attribute. Those take the next
        // column after the previous cell, so row 3 runs from A3 to H3, then an empty K3.
        const QString path = makeXlsxPackage(
            dir,
            R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c></row>)"
            R"(<row r="3"><c t="inlineStr"><is><t>内联</t></is></c><c t="str"><f>A1</f><v>公式</v></c>)"
            R"(<c t="b"><v>1</v></c><c s="1"><v>45352</v></c><c s="2"><v>45352.5</v></c>)"
            R"(<c s="3"><v>7.5</v></c><c t="e"><v>#N/A</v></c><c><v>1001</v></c><c r="K3"/></row>)"
            R"(<row r="5"><c r="A5" t="n"/></row>)",
            "SHEET1", date1904);
        // Asked for as "sheet1" while the package names it "SHEET1"; the name kept is the
        // package's.
        const Sheet sheet = WorkbookReader::readSheet(path, u"sheet1"_s);
        QCOMPARE(sheet.name, u"SHEET1"_s);
        // Row 5 holds only an empty cell, so it is trimmed and three rows remain.
        QCOMPARE(sheet.rows.size(), 3);
        // Row 1 has A1 and C1, with B1 blank between them.
        QCOMPARE(sheet.rows.at(0).size(), 3);
        QCOMPARE(sheet.rows.at(0).at(0).text, u"商品编号"_s);
        QVERIFY(sheet.rows.at(0).at(1).isBlank());
        // The trailing space of the shared text is kept.
        QCOMPARE(sheet.rows.at(0).at(2).text, u"售价1 "_s);
        // Row 2 is left out of the XML and reads as a row of no cells.
        QVERIFY(sheet.rows.at(1).isEmpty());

        const QList<SheetCell> &row = sheet.rows.at(2);
        // Eight cells: the empty K3 at the end does not widen the row.
        QCOMPARE(row.size(), 8);
        QCOMPARE(row.at(0).text, u"内联"_s);
        QCOMPARE(row.at(1).text, u"公式"_s);
        QCOMPARE(row.at(2).kind, Kind::Boolean);
        QCOMPARE(row.at(2).toText(), u"TRUE"_s);
        // The expectations show styles 1 and 2 reading as dates, with a time appended for the half
        // day, and style 3 as a plain number.
        QCOMPARE(row.at(3).kind, Kind::Date);
        QCOMPARE(row.at(3).text, date);
        QCOMPARE(row.at(4).kind, Kind::Date);
        QCOMPARE(row.at(4).text, date + u" 12:00:00"_s);
        QCOMPARE(row.at(5).kind, Kind::Number);
        QCOMPARE(row.at(5).number, 7.5);
        QCOMPARE(row.at(6).kind, Kind::Error);
        QCOMPARE(row.at(6).text, u"#N/A"_s);
        // A cell with no type attribute is a number; 1001 prints with no decimal point.
        QCOMPARE(row.at(7).toText(), u"1001"_s);
    }

    void dateFormats_data()
    {
        // A built-in format id with an empty code, or a custom id with its format code, and
        // whether it shows a date.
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
        // "General", "@", quoted texts, bracketed colour and condition sections, and a
        // backslash-escaped d must not count as date letters, though some contain d, y or s.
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
        // The static check is called directly, with no workbook.
        QCOMPARE(XlsxReader::isDateFormat(id, code), date);
    }

    void serialDates_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QString>("text");
        // In the 1900 system, serial 45352 is 2024-03-01; a fraction of 0.75 adds 18:00:00.
        QTest::newRow("a day") << 45352.0 << false << u"2024-03-01"_s;
        QTest::newRow("with time") << 45352.75 << false << u"2024-03-01 18:00:00"_s;
        // A time within a rounding step of midnight rounds up into the next day instead of
        // printing 23:59:59.
        QTest::newRow("rounded to the next day") << 45352.9999999 << false << u"2024-03-02"_s;
        // Serial 60 is the 1900 system's 29 February, a day that did not exist. Serials 59 and 61
        // land on 28 February and 1 March.
        QTest::newRow("before the missing leap day") << 59.0 << false << u"1900-02-28"_s;
        QTest::newRow("after the missing leap day") << 61.0 << false << u"1900-03-01"_s;
        // A serial below one day prints as a time alone.
        QTest::newRow("time alone") << 0.5 << false << u"12:00:00"_s;
        QTest::newRow("1904 day") << 0.0 << true << u"1904-01-01"_s;
        // A negative serial is no date and prints as the number.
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
        // A thirteen-digit barcode prints in full, not in exponent form; only far larger values
        // such as 1e20 do.
        QTest::newRow("barcode") << 6901234500011.0 << u"6901234500011"_s;
        QTest::newRow("decimal") << 2.1 << u"2.1"_s;
        QTest::newRow("negative") << -3.0 << u"-3"_s;
        QTest::newRow("huge") << 1e20 << u"1e+20"_s;
    }

    void numberText()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        // SheetCell::numberText is static and is tested with no sheet.
        QCOMPARE(SheetCell::numberText(number), text);
    }

    // Every failure is an AppError whose text says in Chinese what is wrong
    // with which file, where; none crashes or hands back part of a sheet.
    void failures_data()
    {
        // kind chooses how the file is made below; expected is a part of the message that must
        // appear.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << u"missing"_s << u"找不到文件"_s;
        QTest::newRow("empty file") << u"empty"_s << u"不是 Excel 工作簿"_s;
        QTest::newRow("text file") << u"text"_s << u"不是 Excel 工作簿"_s;
        QTest::newRow("socket") << u"socket"_s << u"不是 Excel 工作簿"_s;
        QTest::newRow("truncated xls") << u"truncated xls"_s << u"工作簿已损坏"_s;
        QTest::newRow("compound header, garbage after") << u"garbage xls"_s << u"工作簿已损坏"_s;
        QTest::newRow("truncated xlsx") << u"truncated xlsx"_s << u"工作簿已损坏"_s;
        QTest::newRow("sheet XML cut off")
            << u"broken xml"_s << u"（xl/worksheets/data.xml 第 1 行：XML 不完整，到此中断）"_s;
        QTest::newRow("sheet XML with crossed tags")
            << u"crossed tags"_s << u"（xl/worksheets/data.xml 第 2 行第 22 列：XML 格式有误）"_s;
        QTest::newRow("entity expanding without end")
            << u"entities"_s << u"（xl/worksheets/data.xml 第 1 行第 259 列：XML 格式有误）"_s;
        QTest::newRow("unknown text encoding")
            << u"encoding"_s << u"（xl/worksheets/data.xml 第 1 行第 47 列：XML 格式有误）"_s;
        QTest::newRow("element inside a value")
            << u"element in value"_s
            << u"（xl/worksheets/data.xml 第 1 行：XML 中有不应出现的元素）"_s;
        QTest::newRow("shared texts cut off")
            << u"broken shared texts"_s
            << u"（xl/sharedStrings.xml 第 1 行：XML 不完整，到此中断）"_s;
        QTest::newRow("part failing its checksum")
            << u"checksum"_s << u"（xl/worksheets/data.xml：校验和不符）"_s;
        // These cases only need the general "cannot recognise" wording.
        QTest::newRow("shared text out of range") << u"bad index"_s << u"无法识别"_s;
        QTest::newRow("rows out of order") << u"row order"_s << u"无法识别"_s;
        QTest::newRow("column past XFD") << u"far column"_s << u"无法识别"_s;
        // A row after row 1048576, the last row a sheet can have, is refused with the limit named.
        QTest::newRow("rows past the last")
            << u"far row"_s << u"（工作表 sheet1 超出了 1048576 行）"_s;
        QTest::newRow("xls without the sheet") << u"no sheet xls"_s << u"没有名为 商品 的工作表"_s;
        QTest::newRow("xlsx without sheet1") << u"no sheet xlsx"_s << u"没有名为 sheet1 的工作表"_s;
    }

    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // The default path, which "missing" never writes. Other kinds either write bytes to it or
        // replace it with another path.
        QString path = dir.filePath(u"book.xls"_s);
        const auto write = [&](const QByteArray &bytes) {
            QFile file(path);
            // QVERIFY inside the lambda returns from the lambda only; the later exists check still
            // catches a file that was not written.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        const auto fixture = [](const QString &name) {
            QFile file(DataDir + u'/' + name);
            // An empty array when the fixture is missing, so the truncations below then write an
            // empty file.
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
        else if (kind == u"socket"_s)
            path = boundSocket(dir);
        else if (kind == u"broken xml"_s)
            path = makeXlsxPackage(dir, {}, "sheet1", false, "<worksheet><sheetData><row r=\"1\">");
        else if (kind == u"crossed tags"_s)
            path = makeXlsxPackage(dir, {}, "sheet1", false,
                                   "<worksheet><sheetData>\n<row r=\"1\"><c><v>1</c></v></row>"
                                   "</sheetData></worksheet>");
        else if (kind == u"entities"_s)
            path = makeXlsxPackage(
                dir, {}, "sheet1", false,
                R"(<?xml version="1.0"?><!DOCTYPE w [<!ENTITY a "aaaaaaaaaa">)"
                R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">)"
                R"(<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]><worksheet><sheetData><row r="1">)"
                R"(<c r="A1" t="inlineStr"><is><t>&d;</t></is></c></row></sheetData></worksheet>)");
        else if (kind == u"encoding"_s)
            path =
                makeXlsxPackage(dir, {}, "sheet1", false,
                                R"(<?xml version="1.0" encoding="x-no-such-code"?><worksheet/>)");
        else if (kind == u"element in value"_s)
            path = makeXlsxPackage(dir, R"(<row r="1"><c r="A1"><v>1<b/></v></c></row>)");
        else if (kind == u"broken shared texts"_s)
            path = makeXlsxPackage(dir, R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)",
                                   "sheet1", false, {},
                                   {{u"xl/sharedStrings.xml"_s, deflated("<sst><si><t>商品")}});
        else if (kind == u"checksum"_s) {
            DeflatedPart sheetPart = deflated("<worksheet><sheetData/></worksheet>");
            // Flipping the lowest bit keeps the part's bytes as they are but makes the stored
            // checksum disagree with them.
            sheetPart.crc ^= 1;
            path = makeXlsxPackage(dir, {}, "sheet1", false, {},
                                   {{u"xl/worksheets/data.xml"_s, sheetPart}});
        } else if (kind == u"bad index"_s)
            path = makeXlsxPackage(dir, R"(<row r="1"><c r="A1" t="s"><v>7</v></c></row>)");
        else if (kind == u"row order"_s)
            path = makeXlsxPackage(dir, R"(<row r="4"/><row r="2"/>)");
        else if (kind == u"far row"_s)
            path = makeXlsxPackage(dir,
                                   R"(<row r="1048576"><c r="A1048576"><v>1</v></c></row><row/>)");
        else if (kind == u"far column"_s)
            path = makeXlsxPackage(dir, R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)");
        else if (kind == u"no sheet xls"_s) {
            path = DataDir + u"/goods.xls"_s;
            // goods.xls holds no sheet named 商品, so the lookup fails with that name.
            sheet = u"商品"_s;
        } else if (kind == u"no sheet xlsx"_s)
            path = DataDir + u"/other-sheet.xlsx"_s;
        // Guards the setup: every kind but "missing" must leave a file at path, including the
        // socket.
        QVERIFY2(QFile::exists(path) || kind == u"missing"_s, qPrintable(path));

        const QString message = failure(path, sheet);
        QVERIFY2(message.contains(expected), qPrintable(message));
        // Besides holding the reason, the message may say nothing in English apart from names.
        QVERIFY2(!speaksEnglish(message, path), qPrintable(message));
    }

    // A file that will not open is named with the reason in words, not in
    // the system's English.
    void unopenedFile()
    {
        QTemporaryDir dir;
        // A name that exists but does not open as a file.
        const QString path = boundSocket(dir);
        QVERIFY(!path.isEmpty());
        QString message;
        try {
            // XlsReader directly, so the open failure comes from the .xls reader itself.
            XlsReader::readSheet(path, u"sheet1"_s);
        } catch (const AppError &e) {
            message = e.message();
        }
        // The whole message is compared: the native path and the read error in Chinese, with no
        // system text.
        QCOMPARE(message, u"无法读取文件：%1（读取出错）"_s.arg(QDir::toNativeSeparators(path)));
    }

    // A workbook that would take more memory than any shop's sheet needs is
    // refused before it does, with the part named: .xlsx parts larger than
    // the limit (refused on their directory entry, before they inflate) or
    // holding more than their entry says (inflated no further than it
    // says), sheets of a few cells far to the right on many rows, which
    // would fill every place before them, and .xls files past the limit.
    void oversized_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        // The count includes the empty places before each row's last cell, so a few cells far to
        // the right can pass the limit.
        const QString manyCells =
            u"工作簿过大，无法导入：%1（工作表 sheet1 的单元格超过 5000000 个（含各行最后一个"
            "单元格之前的空单元格））"_s;
        QTest::newRow("sheet inflating past the limit")
            << u"sheet bomb"_s
            << u"工作簿过大，无法导入：%1（xl/worksheets/data.xml 解压后超过 128 MB）"_s;
        QTest::newRow("shared texts inflating past the limit")
            << u"shared texts bomb"_s
            << u"工作簿过大，无法导入：%1（xl/sharedStrings.xml 解压后超过 128 MB）"_s;
        QTest::newRow("part holding gigabytes more than its entry says")
            << u"lying entry"_s
            << u"工作簿已损坏，无法读取：%1（xl/worksheets/data.xml：校验和不符）"_s;
        QTest::newRow("xlsx cells far to the right") << u"far xlsx"_s << manyCells;
        QTest::newRow("xls cells far to the right") << u"far xls"_s << manyCells;
        QTest::newRow("xls file past the limit")
            << u"large xls"_s << u"工作簿过大，无法导入：%1（文件超过 128 MB）"_s;
    }

    void oversized()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QString path;
        // A mebibyte of XML comments: whatever inflates from it, the reader
        // keeps nothing of it.
        QByteArray comments;
        // Each comment is 4 + 1017 + 3 = 1024 bytes, and the loop stops after 1024 of them, at
        // exactly 1,048,576 bytes.
        while (comments.size() < 1024 * 1024)
            comments += "<!--" + QByteArray(1017, 'x') + "-->";
        const QByteArray sheetHead = "<worksheet><sheetData>";
        const QByteArray sheetTail = "</sheetData></worksheet>";
        if (kind == u"sheet bomb"_s) {
            // 129 repeats of the mebibyte, plus head and tail, inflate past the 128 MB limit.
            path = makeXlsxPackage(
                dir, {}, "sheet1", false, {},
                {{u"xl/worksheets/data.xml"_s, repeatedPart(sheetHead, comments, 129, sheetTail)}});
        } else if (kind == u"shared texts bomb"_s) {
            path = makeXlsxPackage(
                dir, {}, "sheet1", false, {},
                {{u"xl/sharedStrings.xml"_s, repeatedPart("<sst>", comments, 129, "</sst>")}});
        } else if (kind == u"lying entry"_s) {
            // Four gigabytes behind an entry of 64 KB.
            DeflatedPart bomb = repeatedPart(sheetHead, comments, 4096, sheetTail);
            // The entry claims 64 KiB, so the reader, inflating no further, finds bytes that do
            // not match the checksum.
            bomb.size = 64 * 1024;
            path = makeXlsxPackage(dir, {}, "sheet1", false, {},
                                   {{u"xl/worksheets/data.xml"_s, bomb}});
        } else if (kind == u"far xlsx"_s) {
            QByteArray rows;
            // XFD is column 16384, so 310 rows would fill 310 × 16384 = 5,079,040 places, past
            // 5,000,000.
            for (int r = 1; r <= 310; ++r)
                rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" +
                        QByteArray::number(r) + "\"><v>1</v></c></row>";
            path = makeXlsxPackage(dir, rows);
        } else {
            XlsBook book;
            book.text(0, 0, u"商品编号"_s);
            if (kind == u"far xls"_s) {
                // Column index 255 is the last of an .xls sheet's 256. Across 20,000 rows that
                // fills 20,000 × 256 = 5,120,000 places.
                for (int r = 1; r <= 20000; ++r)
                    book.number(r, 255, r);
            }
            path = book.save(dir);
            if (kind == u"large xls"_s)
                QVERIFY(QFile::resize(path, 128LL * 1024 * 1024 + 1));
        }
        // The whole message is compared, with the native path filled in.
        QCOMPARE(failure(path), expected.arg(QDir::toNativeSeparators(path)));
    }

    // An .xls damaged in its container or its records fails with the reason
    // named, and never reads beyond what the file holds.
    void damagedXls_data()
    {
        // damage chooses how the workbook below is broken; expected is the whole message with %1
        // for the path.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shared text longer than its records")
            << u"short text"_s << u"工作簿已损坏，无法读取：%1（文字不完整）"_s;
        QTest::newRow("shared text that is not there")
            << u"text index"_s << u"工作簿已损坏，无法读取：%1（单元格 A2 的文字不存在）"_s;
        QTest::newRow("formula text never given")
            << u"no formula text"_s << u"工作簿已损坏，无法读取：%1（单元格 B2 的公式结果缺失）"_s;
        QTest::newRow("formula text cut off by the sheet's end")
            << u"formula at the end"_s
            << u"工作簿已损坏，无法读取：%1（单元格 C3 的公式结果缺失）"_s;
        QTest::newRow("unknown formula result")
            << u"odd formula result"_s
            << u"工作簿已损坏，无法读取：%1（单元格 A1 的公式结果无法识别）"_s;
        QTest::newRow("cell past the last column")
            << u"far column"_s
            << u"工作簿已损坏，无法读取：%1（单元格 KO1 超出了工作表的 256 列）"_s;
        QTest::newRow("sheet without its end")
            << u"cut sheet"_s << u"工作簿已损坏，无法读取：%1（工作表 sheet1 不完整）"_s;
        QTest::newRow("sheet list pointing past the stream")
            << u"sheet offset"_s << u"工作簿已损坏，无法读取：%1（找不到工作表 sheet1 的内容）"_s;
        QTest::newRow("no workbook stream")
            << u"other stream"_s << u"工作簿已损坏，无法读取：%1（其中没有工作簿数据）"_s;
        QTest::newRow("sector chain in a loop")
            << u"chain loop"_s << u"工作簿已损坏，无法读取：%1（扇区链损坏）"_s;
        QTest::newRow("stream larger than the file")
            << u"stream size"_s << u"工作簿已损坏，无法读取：%1（数据流超出文件末尾）"_s;
        QTest::newRow("sectors past the file's end")
            << u"cut file"_s << u"工作簿已损坏，无法读取：%1（数据超出文件末尾）"_s;
        QTest::newRow("password") << u"password"_s << u"工作簿设有密码，无法读取：%1"_s;
        QTest::newRow("Excel 4")
            << u"Excel 4"_s
            << u"工作簿是本系统不能读取的早期 Excel 版本，请在 Excel 中另存为“Excel 97-2003 "
               "工作簿(*.xls)”或 .xlsx 后再导入：%1"_s;
    }

    void damagedXls()
    {
        QFETCH(QString, damage);
        QFETCH(QString, expected);
        XlsBook book;
        // Every case starts from a workbook with one text at A1.
        book.text(0, 0, u"商品编号"_s);
        QByteArray file;
        if (damage == u"short text"_s) {
            QByteArray sst;
            // An SST claiming one text, 100 characters long in one-byte form, followed by only
            // three characters.
            XlsBook::u32(sst, 1);
            XlsBook::u32(sst, 1);
            XlsBook::u16(sst, 100);
            XlsBook::u8(sst, 0);
            sst += "abc";
            book.globalsRecord(XlsBook::Sst, sst);
        } else if (damage == u"text index"_s) {
            QByteArray cell = XlsBook::cellHead(1, 0, XlsBook::PlainXf);
            // Shared text index 5, past the texts the workbook holds.
            XlsBook::u32(cell, 5);
            book.sheetRecord(XlsBook::LabelSst, cell);
        } else if (damage == u"no formula text"_s) {
            // The formula's result says a text follows, but the next record is a NUMBER, not a
            // STRING.
            book.formula(1, 1, QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8));
            book.number(1, 2, 3);
        } else if (damage == u"formula at the end"_s) {
            // The same formula as the sheet's last cell, so the sheet ends before any text.
            book.formula(2, 2, QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8));
        } else if (damage == u"odd formula result"_s) {
            // The result bytes are of a form the reader does not recognise.
            book.formula(0, 0, QByteArray("\x09\x00\x00\x00\x00\x00\xFF\xFF", 8));
        } else if (damage == u"far column"_s) {
            book.number(0, 300, 1);
        } else if (damage == u"cut sheet"_s) {
            book.number(1, 0, 1);
            QByteArray stream = book.stream();
            // The EOF record is 4 bytes, a type and a zero length, so the sheet stops without its
            // end.
            stream.chop(4); // the sheet's EOF
            file = compoundFile(u"Workbook"_s, stream);
        } else if (damage == u"sheet offset"_s) {
            QByteArray sheet;
            // The sheet's offset in the stream is far past the stream's end.
            XlsBook::u32(sheet, 0x00FFFFFF);
            XlsBook::u16(sheet, 0);
            XlsBook::u8(sheet, 6);
            // mid(2) drops the helper's first two bytes; the name's length here is the single byte
            // 6 written above.
            sheet += XlsBook::unicodeString(u"sheet1"_s).mid(2);
            book.globalsRecord(XlsBook::BoundSheet, sheet);
        } else if (damage == u"other stream"_s) {
            // A compound file whose only stream is named Worksheet, so no workbook stream is
            // found.
            file = CompoundFile::withStream(u"Worksheet"_s, book.stream());
        } else if (damage == u"chain loop"_s || damage == u"stream size"_s ||
                   damage == u"cut file"_s) {
            // The writer's layout: the header, the stream's sectors, one
            // directory sector, one allocation table sector.
            file = book.file();
            // Three sectors are not stream sectors: the header, the directory and the allocation
            // table. With 8 stream sectors the file is 11 × 512 = 5632 bytes, the directory is at
            // 4608 and the table at 5120.
            const qsizetype streamSectors = file.size() / 512 - 3;
            const qsizetype directory = 512 * (1 + streamSectors);
            const qsizetype fat = directory + 512;
            if (damage == u"chain loop"_s)
                qToLittleEndian(quint32(streamSectors - 2),
                                file.data() + fat + 4 * (streamSectors - 1));
            else if (damage == u"stream size"_s)
                qToLittleEndian(quint32(0x7FFFFFFF), file.data() + directory + 128 + 120);
            else
                file.truncate(512 * 4);
        } else if (damage == u"password"_s) {
            // A FILEPASS record marks the workbook as protected by a password; its 54 bytes are
            // filler.
            book.globalsRecord(XlsBook::FilePass, QByteArray(54, '\x11'));
        } else if (damage == u"Excel 4"_s) {
            // BIFF version 0x0400 is refused with advice to save in a newer format.
            book.biffVersion = 0x0400;
        }
        // Cases that built their own file keep it; the others write the book as it now stands.
        if (file.isEmpty())
            file = book.file();
        QTemporaryDir dir;
        const QString path = dir.filePath(u"damaged.xls"_s);
        QVERIFY(writeFile(path, file));
        QCOMPARE(failure(path), expected.arg(QDir::toNativeSeparators(path)));
    }

    // Whatever byte of an .xls is wrong, and wherever the file is cut off,
    // reading gives the sheet or a reason in words: the program goes on.
    // The workbook has the parts most likely to break a reader: a text over
    // several CONTINUE records, formulas with their texts, dates, MULRK.
    void damagedBytesNeverCrash()
    {
        XlsBook book;
        // Records of at most 300 bytes, so the long texts below run over several CONTINUE records.
        book.recordLimit = 300;
        writeCellKinds(book);
        book.text(6, 0, QString(400, u'长') + QString(200, u'x'));
        book.formulaText(6, 1, QString(350, u'品'));
        // The whole file, which every flipped byte and cut below starts from.
        const QByteArray whole = book.file();
        // The writer pads the stream to whole sectors of at least 4096
        // bytes; flipping a byte of that padding, after the sheet's end,
        // would only read the sheet again.
        const qsizetype streamSize = book.stream().size();
        // The file offset where the stream's bytes end, after the 512-byte header.
        const qsizetype padding = 512 + streamSize;
        // The end of the stream's sectors, at least 4096 bytes and rounded up to 512. A 5000-byte
        // stream ends at 5512 and its sectors end at 512 + 5120 = 5632.
        const qsizetype sectorsEnd = 512 + qMax<qsizetype>(4096, (streamSize + 511) / 512 * 512);
        // The reader is given the bytes directly; the path only names the file in messages.
        const QString path = u"/tmp/damaged.xls"_s;
        int read = 0;
        int refused = 0;
        // Returns false only when the failure's text does not begin with 工作簿, the start of every
        // workbook reason; such a message is printed.
        const auto tryRead = [&](const QByteArray &bytes) {
            try {
                XlsReader::readSheet(path, bytes, u"sheet1"_s);
                ++read;
            } catch (const AppError &e) {
                if (!e.message().startsWith(u"工作簿"_s)) {
                    qWarning().noquote() << e.message();
                    return false;
                }
                ++refused;
            }
            return true;
        };
        // The undamaged file must read.
        QVERIFY(tryRead(whole));
        QCOMPARE(read, 1);
        for (qsizetype at = 0; at < whole.size(); ++at) {
            // Jumps over the padding after the stream, since flipping it would only read the sheet
            // again.
            if (at == padding)
                at = sectorsEnd;
            QByteArray bytes = whole;
            // Every byte outside that padding is inverted once, each time on a fresh copy.
            bytes[at] = char(~bytes.at(at));
            QVERIFY2(tryRead(bytes), qPrintable(u"byte %1 flipped"_s.arg(at)));
        }
        // Cuts every 7 bytes, from an empty file up to one byte short of the whole.
        for (qsizetype size = 0; size < whole.size(); size += 7)
            QVERIFY2(tryRead(whole.left(size)), qPrintable(u"cut at %1"_s.arg(size)));
        // Flipped bytes in unused space change nothing; the others are
        // refused.
        QVERIFY(read > 1);
        // At least one damaged file must be refused with a reason rather than read.
        QVERIFY(refused > 0);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestWorkbookReader)
#include "tst_workbookreader.moc"
