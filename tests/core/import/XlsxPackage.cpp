/*
 * Builds .xlsx packages for the reader tests with minizip: fixed package, workbook, shared-text
 * and style parts, plus a sheet part made from the caller's rows or given whole. Each part is
 * normally deflated by minizip. A part named in the deflated map is instead written as ready-made
 * deflate bytes, with whatever size and checksum the DeflatedPart claims. repeatedPart produces
 * such bytes for huge parts by deflating a unit once and repeating its bytes. makeXlsxPackage puts
 * every part through writeZip in one pass and returns the path of made.xlsx.
 */
#include "XlsxPackage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {
// An .xlsx package written part by part, so that a test can hand the reader
// exactly the XML it means.
void writeZip(const QString &path, const QList<std::pair<QString, QByteArray>> &parts,
              const QMap<QString, DeflatedPart> &deflated)
{
    // APPEND_STATUS_CREATE starts a new archive at path. If opening fails, QVERIFY records the
    // failure and returns from this void helper before any part is written.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    QVERIFY(zip);
    for (const auto &[name, data] : parts) {
        const QByteArray file = name.toUtf8();
        // A part listed in deflated takes the raw path, and its text in parts is ignored.
        if (const auto raw = deflated.constFind(name); raw != deflated.cend()) {
            // The zip local header's 32-bit size field cannot hold 0xFFFFFFFF or more, so the
            // entry asks for zip64 extra fields from that size up.
            const int zip64 = raw->size >= 0xFFFFFFFFu ? 1 : 0;
            // The raw argument 1 tells minizip the bytes are already compressed, so it stores them
            // as given without deflating them again.
            QCOMPARE(zipOpenNewFileInZip2_64(zip, file.constData(), nullptr, nullptr, 0, nullptr, 0,
                                             nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1, zip64),
                     ZIP_OK);
            QCOMPARE(zipWriteInFileInZip(zip, raw->bytes.constData(),
                                         static_cast<unsigned>(raw->bytes.size())),
                     ZIP_OK);
            // The entry takes its size and CRC from the DeflatedPart rather than from the bytes
            // written, so a test can make the directory claim sizes or checksums the data does not
            // have.
            QCOMPARE(zipCloseFileInZipRaw64(zip, raw->size, raw->crc), ZIP_OK);
            continue;
        }
        // An ordinary part is compressed by minizip, which computes its size and CRC itself.
        QCOMPARE(zipOpenNewFileInZip64(zip, file.constData(), nullptr, nullptr, 0, nullptr, 0,
                                       nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
                 ZIP_OK);
        QCOMPARE(zipWriteInFileInZip(zip, data.constData(), static_cast<unsigned>(data.size())),
                 ZIP_OK);
        QCOMPARE(zipCloseFileInZip(zip), ZIP_OK);
    }
    // zipClose writes the central directory; until it runs the file on disk is no readable
    // archive.
    QCOMPARE(zipClose(zip, nullptr), ZIP_OK);
}

// Raw deflate of one piece, ending on a byte boundary with the compressor's
// memory cleared, so that the bytes stand on their own wherever they are
// put; the last piece ends the stream.
QByteArray deflatePiece(z_stream &z, const QByteArray &piece, int flush)
{
    // Each call goes on with the caller's z_stream, so the compressor keeps its state between the
    // pieces of one part.
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.constData()));
    z.avail_in = static_cast<uInt>(piece.size());
    char buffer[64 * 1024];
    // The loop keeps draining while deflate filled the whole 64 KiB buffer (more output may be
    // pending) or input is left. Both Z_FULL_FLUSH and Z_FINISH then leave nothing held back.
    do {
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        deflate(&z, flush);
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
    } while (z.avail_out == 0 || z.avail_in > 0);
    return out;
}

// The package's root relationship, pointing the reader at xl/workbook.xml.
const QByteArray Rels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";

// Lists the sheet named Other first (rId9) and the wanted sheet second (rId1). The reader must
// therefore find the sheet by name through its relationship, not by position. date1904 sets the
// workbook's date system.
QByteArray workbookXml(const QByteArray &sheetName, bool date1904 = false)
{
    return R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr date1904=")" +
           QByteArray(date1904 ? "1" : "0") +
           R"("/><sheets><sheet name="Other" sheetId="1" r:id="rId9"/><sheet name=")" + sheetName +
           R"(" sheetId="2" r:id="rId1"/></sheets></workbook>)";
}

// The target sheet's relationship uses a path relative to xl/, while Other's uses an absolute
// package path, so both target forms are resolved.
const QByteArray WorkbookRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/data.xml"/><Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/other.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";

// Shared texts: a plain one, one in two runs with a phonetic guide between.
const QByteArray SharedStrings =
    R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>商品编号</t></si><si><r><t>售价</t></r><rPh sb="0" eb="1"><t>shoujia</t></rPh><r><t xml:space="preserve">1 </t></r></si></sst>)";

// Style 0 general, 1 a built-in date, 2 a custom date with quoted text, 3 a
// custom number format with a quoted "d" that is no date.
const QByteArray Styles =
    R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts><numFmt numFmtId="170" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/><numFmt numFmtId="171" formatCode="0.00&quot; dz&quot;"/></numFmts><cellStyleXfs><xf numFmtId="14"/></cellStyleXfs><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="170"/><xf numFmtId="171"/></cellXfs></styleSheet>)";

// rows are the <row> elements; they are inserted into sheetData as given, without checking.
QByteArray sheetXml(const QByteArray &rows)
{
    return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           rows + "</sheetData></worksheet>";
}

} // namespace

// Worked example from hugeCells: head "<sst><si><t>" (12 bytes), a unit of 1 MiB of 'A' repeated
// 60 times, and tail "</t></si></sst>" (15 bytes). This gives a claimed size of 62,914,587 bytes,
// while only about one unit's deflated bytes exist in memory.
DeflatedPart repeatedPart(const QByteArray &head, const QByteArray &unit, qint64 count,
                          const QByteArray &tail)
{
    z_stream z{};
    // Negative window bits give raw deflate with no zlib header or trailer, the form a zip entry
    // holds.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    DeflatedPart part;
    // A full flush after head and after unit resets the compressor's history. The unit's bytes
    // therefore never refer back into the head or into an earlier copy of themselves, so
    // concatenating them count times still decodes.
    part.bytes = deflatePiece(z, head, Z_FULL_FLUSH);
    const QByteArray repeated = deflatePiece(z, unit, Z_FULL_FLUSH);
    // Only the tail is finished with Z_FINISH, so the final-block marker appears once, after every
    // repetition.
    const QByteArray end = deflatePiece(z, tail, Z_FINISH);
    deflateEnd(&z);
    part.bytes.reserve(part.bytes.size() + repeated.size() * count + end.size());
    const auto unitBytes = reinterpret_cast<const Bytef *>(unit.constData());
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(head.constData()), uInt(head.size()));
    const uLong unitCrc = crc32(0, unitBytes, uInt(unit.size()));
    for (qint64 i = 0; i < count; ++i) {
        part.bytes += repeated;
        // crc32_combine appends the unit's checksum once per repetition, giving the CRC of the
        // whole text without ever building it.
        crc = crc32_combine(crc, unitCrc, unit.size());
    }
    part.bytes += end;
    part.crc = crc32_combine(
        crc, crc32(0, reinterpret_cast<const Bytef *>(tail.constData()), uInt(tail.size())),
        tail.size());
    part.size = quint64(head.size()) + quint64(unit.size()) * quint64(count) + quint64(tail.size());
    return part;
}

QString makeXlsxPackage(const QTemporaryDir &dir, const QByteArray &rows,
                        const QByteArray &sheetName, bool date1904, const QByteArray &sheet,
                        const QMap<QString, DeflatedPart> &deflated)
{
    // Every call writes the same made.xlsx in dir, and any earlier package there is removed first.
    const QString path = dir.filePath(u"made.xlsx"_s);
    QFile::remove(path);
    // A non-empty sheet replaces the whole data.xml text. Any part named in deflated then
    // overrides its made version inside writeZip.
    writeZip(path,
             {{u"_rels/.rels"_s, Rels},
              {u"xl/workbook.xml"_s, workbookXml(sheetName, date1904)},
              {u"xl/_rels/workbook.xml.rels"_s, WorkbookRels},
              {u"xl/sharedStrings.xml"_s, SharedStrings},
              {u"xl/styles.xml"_s, Styles},
              {u"xl/worksheets/other.xml"_s, sheetXml({})},
              {u"xl/worksheets/data.xml"_s, sheet.isEmpty() ? sheetXml(rows) : sheet}},
             deflated);
    return path;
}
