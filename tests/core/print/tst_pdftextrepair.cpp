/*
 * Tests PdfTextRepair, which rewrites ToUnicode CMaps so that CJK radical code points map to their
 * ideographs. ideographOf is checked code point by code point. repairCMap is checked on CMap text
 * built from a fixed head and tail around the mapping sections. repairFile is checked on small
 * PDFs written into a temporary directory. File tests read the extracted text with the external
 * pdftotext tool before and after repair, so that tool must be on the path; m_dir must be valid
 * before any file test runs, which initTestCase checks.
 */
#include "core/base/AppError.h"
#include "core/print/PdfTextRepair.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

// Shared prefix of every test CMap: the codespace is 0000 to FFFF, so each source code in the
// mapping sections is four hex digits.
const QByteArray CMapHead =
    "/CIDInit /ProcSet findresource begin\n"
    "12 dict begin\n"
    "begincmap\n"
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
    "/CMapName /Adobe-Identity-UCS def\n"
    "/CMapType 2 def\n"
    "1 begincodespacerange\n"
    "<0000> <FFFF>\n"
    "endcodespacerange\n";
// Mappings are spliced between CMapHead and this tail, and the repairCMap tests compare whole
// texts, so head and tail must stay byte-identical between input and expectation.
const QByteArray CMapTail = "\nendcmap\n"
                            "CMapName currentdict /CMap defineresource pop\n"
                            "end\n"
                            "end\n";

// A one-page PDF that shows the glyphs 1, 2, 3 of a font whose ToUnicode
// map is the given one, as Qt writes a font subset (without the font
// program, which text extraction does not need).
QByteArray pdfWithMap(const QByteArray &mappings)
{
    const QByteArray cmap = CMapHead + mappings + CMapTail;
    // Shows the codes 0001, 0002 and 0003 as one hex string; with Identity-H each two-byte code is
    // a glyph id, so the ToUnicode entries for 0001 to 0003 decide the extracted text.
    const QByteArray content = "BT /F1 24 Tf 72 700 Td <000100020003> Tj ET";
    // Object n of the file is objects[n-1], and the references such as 2 0 R, 5 0 R, 7 0 R and 9 0
    // R depend on this order, so entries must not be reordered; objects 5 and 9 both point at
    // ToUnicode object 7.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
        "/Resources << /Font << /F1 5 0 R /F2 9 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
            "\nendstream",
        "<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding /Identity-H "
        "/DescendantFonts [6 0 R] /ToUnicode 7 0 R >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Test /CIDSystemInfo "
        "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 8 0 R "
        "/DW 1000 >>",
        "<< /Length " + QByteArray::number(cmap.size()) + " >>\nstream\n" + cmap + "endstream",
        "<< /Type /FontDescriptor /FontName /Test /Flags 4 /FontBBox [0 0 1000 1000] "
        "/ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 >>",
        // A second font sharing the map.
        "<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding /Identity-H "
        "/DescendantFonts [6 0 R] /ToUnicode 7 0 R >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    // The byte offset of each object header is taken before the object is appended and feeds the
    // cross-reference table.
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The subsection starts at object 0 and has objects.size() + 1 entries: the free head entry
    // plus one per object.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry is exactly 20 bytes, as the PDF xref format requires: a 10-digit offset, a space,
    // a 5-digit generation, a space, n, a space and a newline; an offset of 9 becomes 0000000009.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QString pdfText(const QString &pdf)
{
    QProcess process;
    // Writes the text as UTF-8 to standard output, which the trailing "-" selects.
    process.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
    // On a timeout after 60 s or a nonzero exit it returns a marker holding stderr, so a failing
    // QCOMPARE shows the tool's complaint instead of an empty string.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return u"<pdftotext failed: %1>"_s.arg(QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QByteArray contents(const QString &file)
{
    QFile in(file);
    // An unreadable file yields an empty array, which compares unequal to any written content.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

bool write(const QString &file, const QByteArray &data)
{
    QFile out(file);
    // True only if the file opened and every byte was written; Truncate drops older content when a
    // test reuses a name.
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(data) == data.size();
}

} // namespace

// The ToUnicode maps of written PDFs: radicals that the CJK fonts draw with
// an ideograph's glyph are mapped back to that ideograph.
class TestPdfTextRepair : public QObject
{
    Q_OBJECT

private:
    // Holds every PDF the tests write and is removed together with the test object.
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void ideographOf_data()
    {
        QTest::addColumn<uint>("given");
        QTest::addColumn<uint>("expected");
        QTest::newRow("Kangxi radical man") << 0x2F08u << 0x4EBAu;  // ⼈ 人
        QTest::newRow("Kangxi radical gold") << 0x2FA6u << 0x91D1u; // ⾦ 金
        QTest::newRow("Kangxi radical use") << 0x2F64u << 0x7528u;  // ⽤ 用
        QTest::newRow("radical civilian") << 0x2EA0u << 0x6C11u;    // ⺠ 民
        QTest::newRow("simplified leaf") << 0x2EDAu << 0x9875u;     // ⻚ 页
        QTest::newRow("simplified dragon") << 0x2EF0u << 0x9F99u;   // ⻰ 龙
        QTest::newRow("last of a range") << 0x2E8Du << 0x5C0Fu;     // ⺍ 小
        // The expected ideograph lies above U+FFFF, so the result must carry more than 16 bits for
        // this row to pass through the uint comparison.
        QTest::newRow("beyond the BMP") << 0x2E87u << 0x20628u;     // ⺇ 𠘨
        QTest::newRow("stroke, the table's end") << 0x31E1u << 0x2010Eu;
        // A code point with no table entry, and any code point that is not a radical, comes back
        // unchanged.
        QTest::newRow("radical without an entry") << 0x2E80u << 0x2E80u;
        QTest::newRow("an ideograph stays") << 0x4EBAu << 0x4EBAu;
        QTest::newRow("Latin stays") << 0x41u << 0x41u;
    }

    void ideographOf()
    {
        QFETCH(uint, given);
        QFETCH(uint, expected);
        QCOMPARE(uint(PdfTextRepair::ideographOf(given)), expected);
    }

    void repairCMap_data()
    {
        QTest::addColumn<QByteArray>("mappings");
        QTest::addColumn<QByteArray>("expected"); // empty: the map stays as it is
        // Entry <000A> holds two radicals, so each UTF-16 unit of a multi-character destination is
        // mapped, while <0004>, already an ideograph, is kept.
        QTest::newRow("single characters")
            << QByteArray("3 beginbfchar\n<0003> <2F08>\n<0004> <8DEF>\n<000A> <2F082F64>\n"
                          "endbfchar")
            << QByteArray("3 beginbfchar\n<0003> <4EBA>\n<0004> <8DEF>\n<000A> <4EBA7528>\n"
                          "endbfchar");
        // Three radicals in a row, as a counting range: each has its own
        // ideograph, so the range is spread out.
        QTest::newRow("counting range over radicals")
            << QByteArray("1 beginbfrange\n<0005> <0007> <2F64>\nendbfrange")
            << QByteArray("3 beginbfchar\n<0005> <7528>\n<0006> <7530>\n<0007> <758B>\n"
                          "endbfchar");
        // A range with an explicit array is also expanded into one bfchar entry per code, even
        // though only the middle one changes.
        QTest::newRow("range with a list")
            << QByteArray("1 beginbfrange\n<0010> <0012> [<0031> <2EA0> <8DEF>]\nendbfrange")
            << QByteArray("3 beginbfchar\n<0010> <0031>\n<0011> <6C11>\n<0012> <8DEF>\n"
                          "endbfchar");
        // Both sections merge into one bfchar section of 2 entries placed where the bfrange stood;
        // the comment between them ends up after it, and the no-op range for <0000> becomes a
        // plain entry.
        QTest::newRow("sections of both kinds go where the first stood")
            << QByteArray("1 beginbfrange\n<0000> <0000> <0000>\nendbfrange\n"
                          "% a comment\n1 beginbfchar\n<0001> <2FA6>\nendbfchar")
            << QByteArray("2 beginbfchar\n<0000> <0000>\n<0001> <91D1>\nendbfchar\n"
                          "% a comment\n");
        // U+20628 does not fit one UTF-16 unit, so it is written as a surrogate pair: 0x20628 −
        // 0x10000 = 0x10628, the high unit is 0xD800 + 0x41 = D841 and the low unit is 0xDC00 +
        // 0x228 = DE28.
        QTest::newRow("ideograph beyond the BMP")
            << QByteArray("1 beginbfchar\n<0002> <2E87>\nendbfchar")
            << QByteArray("1 beginbfchar\n<0002> <D841DE28>\nendbfchar");
        // Without any radical the input bytes come back unchanged, even though this range could
        // have been rewritten.
        QTest::newRow("no radicals") << QByteArray("1 beginbfrange\n<0001> <0003> <4EBA>\n"
                                                   "endbfrange\n1 beginbfchar\n<0004> "
                                                   "<00660069>\nendbfchar")
                                     << QByteArray();
        // A bad hex digit, an array shorter than its range or a missing endbfchar each leave the
        // whole map untouched rather than partly rewritten.
        QTest::newRow("unreadable hex")
            << QByteArray("1 beginbfchar\n<0003> <2F0G>\nendbfchar") << QByteArray();
        QTest::newRow("list shorter than its range")
            << QByteArray("1 beginbfrange\n<0010> <0012> [<2F08>]\nendbfrange") << QByteArray();
        QTest::newRow("unfinished section")
            << QByteArray("1 beginbfchar\n<0003> <2F08>\n") << QByteArray();
    }

    void repairCMap()
    {
        QFETCH(QByteArray, mappings);
        QFETCH(QByteArray, expected);
        const QByteArray cmap = CMapHead + mappings + CMapTail;
        // An empty expectation means the output must equal the input byte for byte.
        QCOMPARE(PdfTextRepair::repairCMap(cmap),
                 expected.isEmpty() ? cmap : CMapHead + expected + CMapTail);
    }

    // More than a section may hold is written as several: 214 radicals.
    void longMapsAreSplitIntoSections()
    {
        // 0x0100 to 0x01D5 is 214 codes counting up from radical 2F00, so the last code gets 2FD5.
        const QByteArray cmap =
            CMapHead + "1 beginbfrange\n<0100> <01D5> <2F00>\nendbfrange" + CMapTail;
        const QString repaired = QString::fromLatin1(PdfTextRepair::repairCMap(cmap));
        QList<int> counts;
        static const QRegularExpression section(u"(\\d+) beginbfchar\n"_s);
        for (const QRegularExpressionMatch &match : section.globalMatch(repaired))
            counts << match.captured(1).toInt();
        // Entries are written in sections of at most 100: 214 = 100 + 100 + 14.
        QCOMPARE(counts, (QList<int>{100, 100, 14}));
        QCOMPARE(repaired.count(u"endbfchar"_s), 3);
        QVERIFY(repaired.contains(u"<0100> <4E00>\n"_s)); // ⼀ 一
        QVERIFY(repaired.contains(u"<01D5> <9FA0>\n"_s)); // ⿕ 龠
    }

    void repairsAFile()
    {
        const QString pdf = m_dir.filePath(u"bill.pdf"_s);
        // The array maps glyphs 1 to 3 to two radicals and one ideograph.
        QVERIFY(write(pdf, pdfWithMap("1 beginbfrange\n<0001> <0003> [<2F08> <2EA0> <8DEF>]\n"
                                      "endbfrange")));
        // Before repair pdftotext reads the map literally and returns the radical characters.
        QCOMPARE(pdfText(pdf), u"⼈⺠路"_s);
        // Two fonts share the one map.
        QCOMPARE(PdfTextRepair::repairFile(pdf), 1);
        QCOMPARE(pdfText(pdf), u"人民路"_s);

        // Nothing left to do: the file is not written again.
        const QByteArray repaired = contents(pdf);
        QCOMPARE(PdfTextRepair::repairFile(pdf), 0);
        QCOMPARE(contents(pdf), repaired);
    }

    void fileWithoutRadicalsIsLeftAlone()
    {
        const QString pdf = m_dir.filePath(u"plain.pdf"_s);
        const QByteArray original =
            pdfWithMap("1 beginbfrange\n<0001> <0003> [<4EBA> <6C11> <8DEF>]\nendbfrange");
        QVERIFY(write(pdf, original));
        // With no radical in the map, 0 is reported and the file keeps its original bytes.
        QCOMPARE(PdfTextRepair::repairFile(pdf), 0);
        QCOMPARE(contents(pdf), original);
        QCOMPARE(pdfText(pdf), u"人民路"_s);
    }

    void unreadableFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data"); // null: no file
        QTest::addColumn<QString>("message");
        // A null array means no file is written, so the path is missing; the expected message is a
        // prefix followed by the path in native separators.
        QTest::newRow("missing") << u"missing.pdf"_s << QByteArray() << u"无法读取文件："_s;
        QTest::newRow("not a PDF")
            << u"text.pdf"_s << QByteArray("合计 12.50\n") << u"无法读取 PDF 文件："_s;
    }

    void unreadableFilesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        const QString file = m_dir.filePath(name);
        if (!data.isNull())
            QVERIFY(write(file, data));
        // repairFile must throw AppError; reaching QFAIL means it returned instead.
        try {
            PdfTextRepair::repairFile(file);
            QFAIL("an unreadable file was taken");
        } catch (const AppError &e) {
            QVERIFY2(e.message().startsWith(message + QDir::toNativeSeparators(file)),
                     qPrintable(e.message()));
        }
        // A file that could not be read as a PDF must not have been modified.
        if (!data.isNull())
            QCOMPARE(contents(file), data);
    }
};

// Creates the application object and runs every private slot in order of declaration.
QTEST_MAIN(TestPdfTextRepair)
#include "tst_pdftextrepair.moc"
