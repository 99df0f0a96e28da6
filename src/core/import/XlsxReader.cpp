/*
 * Reads one worksheet of an .xlsx package into a Sheet, part by part, as each zip part inflates.
 * Package resolves the package's relationships and turns failures into AppError with the file's
 * path. XmlPart streams one part's XML and, through check(), reports a failed read or broken XML.
 * readSheet follows the root relationships to the workbook and finds the sheet's relationship id
 * and the date system. The workbook's relationships then give the sheet part, the shared strings
 * and the styles, and both lists must be in the SheetContext before the sheet's cells are turned
 * into SheetCells by makeCell.
 */
#include "core/import/XlsxReader.h"

#include "core/base/AppError.h"
#include "core/import/WorkbookReader.h"
#include "core/import/ZipArchive.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
constexpr int MaxColumns = 16384; // XFD, the last column a workbook has
// A row number above this (1-based) raises tooLarge-like damage in readSheet rather than being
// read.
constexpr int MaxRows = 1048576;

struct Relationship
{
    QString type;
    // Already resolved against the folder of the part that declared it, so it can be opened as it
    // stands.
    QString target; // the part's name inside the archive
};

// Where a relationship's target lies: relative to the folder of the part
// that names it, or from the root when it starts with "/".
QString resolvePart(const QString &sourcePart, const QString &target)
{
    // "/xl/workbook.xml" gives "xl/workbook.xml": archive names carry no leading slash.
    if (target.startsWith(u'/'))
        return target.mid(1);
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : sourcePart.left(slash + 1);
    QStringList parts;
    // From "xl/workbook.xml", target "../media/a.png" gives pieces xl, .., media, a.png and so
    // "media/a.png"; a ".." with nothing left to remove is dropped rather than climbing above the
    // root.
    for (const QString &piece : (folder + target).split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u".."_s) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (piece != u"."_s) {
            parts << piece;
        }
    }
    return parts.join(u'/');
}

QString relationshipsPart(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty name (slash -1) gives
    // "_rels/.rels", the package's root relationships.
    return part.left(slash + 1) + u"_rels/"_s + part.mid(slash + 1) + u".rels"_s;
}

// Walks every element of a document, calling visit on each start.
template <typename Visit> void walk(QXmlStreamReader &xml, Visit visit)
{
    // visit may read on past its own element (richText does), and the walk simply resumes from
    // wherever the reader stands.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            visit();
    }
}

// Keeps the file's path beside the archive so that every error names the file.
class Package
{
public:
    explicit Package(const QString &path) : m_path(path), m_zip(path) {}

    ZipArchive &zip() { return m_zip; }
    bool contains(const QString &part) { return m_zip.contains(part); }

    [[noreturn]] void damaged(const QString &detail) const
    {
        throw AppError(WorkbookReader::damaged(m_path, detail));
    }
    [[noreturn]] void tooLarge(const QString &detail) const
    {
        throw AppError(WorkbookReader::tooLarge(m_path, detail));
    }

    QHash<QString, Relationship> relationships(const QString &part);

private:
    QString m_path;
    ZipArchive m_zip;
};

// The XML of one part, parsed as the part inflates, so that neither the
// part's bytes nor their text are ever held whole.
class XmlPart
{
public:
    // Opening the part throws AppError at once when the archive has no such part.
    XmlPart(Package &package, const QString &part)
        : m_package(package), m_part(part), m_device(package.zip().open(part)),
          m_xml(m_device.get())
    {
    }

    QXmlStreamReader &xml() { return m_xml; }

    // Raises AppError when the part could not be read to its end (too
    // large, damaged) or its XML is broken: what went wrong, in words, and
    // where.
    void check()
    {
        // Without this drain a part whose XML ended early would never reach the end-of-part read
        // that verifies its checksum.
        if (!m_xml.hasError()) {
            // What follows the document still has to pass the checksum.
            char rest[4096];
            while (m_device->read(rest, sizeof rest) > 0) {
            }
        }
        // A failed read cuts the XML short, so the device's own reason is raised before the
        // parser's error, which would only show the cut.
        if (!m_device->failure().isEmpty())
            throw AppError(m_device->failure());
        if (!m_xml.hasError())
            return;
        // The parser's own texts are English; its kinds of error are few.
        const QString line = u"%1 第 %2 行"_s.arg(m_part).arg(m_xml.lineNumber());
        // Each case raises through the [[noreturn]] damaged(), so none falls through.
        switch (m_xml.error()) {
        case QXmlStreamReader::PrematureEndOfDocumentError:
            m_package.damaged(line + u"：XML 不完整，到此中断"_s);
        case QXmlStreamReader::UnexpectedElementError:
            m_package.damaged(line + u"：XML 中有不应出现的元素"_s);
        default:
            m_package.damaged(line + u"第 %1 列：XML 格式有误"_s.arg(m_xml.columnNumber()));
        }
    }

private:
    Package &m_package;
    QString m_part;
    std::unique_ptr<ZipArchive::Part> m_device;
    QXmlStreamReader m_xml;
};

// The relationships of a part by their ids; none when it has no
// relationships part.
QHash<QString, Relationship> Package::relationships(const QString &part)
{
    QHash<QString, Relationship> found;
    const QString relsPart = relationshipsPart(part);
    if (!contains(relsPart))
        return found;
    XmlPart rels(*this, relsPart);
    QXmlStreamReader &xml = rels.xml();
    walk(xml, [&] {
        if (xml.name() != u"Relationship"_s)
            return;
        const auto a = xml.attributes();
        // Ids are the keys; when an id repeats, the later relationship replaces the earlier.
        found.insert(
            a.value(u"Id"_s).toString(),
            {a.value(u"Type"_s).toString(), resolvePart(part, a.value(u"Target"_s).toString())});
    });
    rels.check();
    return found;
}

// The first whose type ends in typeEnd, in QHash order, which is unspecified when several share a
// type.
QString firstOfType(const QHash<QString, Relationship> &rels, QStringView typeEnd)
{
    for (const Relationship &r : rels) {
        if (r.type.endsWith(typeEnd))
            return r.target;
    }
    return QString();
}

// The text of an <si> or <is> element, the reader standing on its start:
// runs joined, phonetic guides (<rPh>) left out.
QString richText(QXmlStreamReader &xml)
{
    // Kept to recognise the matching end tag, since runs (<r>) and <rPh> nest inside.
    const QString element = xml.name().toString();
    QString text;
    // Depth inside <rPh>; <si><r><t>ab</t></r><rPh><t>x</t></rPh><t>c</t></si> gives "abc".
    int phonetic = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh"_s)
                ++phonetic;
            else if (xml.name() == u"t"_s && phonetic == 0)
                text += xml.readElementText();
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"rPh"_s)
                --phonetic;
            else if (xml.name() == element)
                break;
        }
    }
    return text;
}

QStringList sharedStrings(Package &package, const QString &part)
{
    QStringList strings;
    if (part.isEmpty() || !package.contains(part))
        return strings;
    XmlPart sst(package, part);
    QXmlStreamReader &xml = sst.xml();
    walk(xml, [&] {
        if (xml.name() == u"si"_s)
            strings << richText(xml);
    });
    sst.check();
    return strings;
}

// For each cell style (the s attribute of a cell), whether it shows a date.
QList<bool> dateStyles(Package &package, const QString &part)
{
    QList<bool> dates;
    if (part.isEmpty() || !package.contains(part))
        return dates;
    XmlPart styles(package, part);
    QXmlStreamReader &xml = styles.xml();
    // Only numFmt elements read before an xf are known when that xf is classified.
    QHash<int, QString> codes;
    // cellStyleXfs holds xf elements too; only those inside cellXfs are the indices a cell's s
    // attribute refers to.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto a = xml.attributes();
            if (xml.name() == u"numFmt"_s) {
                codes.insert(a.value(u"numFmtId"_s).toInt(), a.value(u"formatCode"_s).toString());
            } else if (xml.name() == u"cellXfs"_s) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == u"xf"_s) {
                const int id = a.value(u"numFmtId"_s).toInt();
                // An xf with numFmtId 14 and no custom code is a date; one with 164 and code
                // "0.00" is not.
                dates << XlsxReader::isDateFormat(id, codes.value(id));
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs"_s) {
            inCellXfs = false;
        }
    }
    styles.check();
    return dates;
}

// "BC12" → 54; -1 when the reference has no valid column.
int columnOf(QStringView reference)
{
    // "BC12": B gives 2, C gives 2*26+3 = 55, the digits stop the loop, and the result is 55-1 =
    // 54.
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        const char16_t c = reference[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            return -1;
        column = column * 26 + (c - u'A' + 1);
        // "XFD" comes to exactly 16384 and is accepted; anything beyond is refused here before it
        // can grow further.
        if (column > MaxColumns)
            return -1;
    }
    // No leading letter at all, as in "12", is no column.
    return i == 0 ? -1 : column - 1;
}

// What makeCell needs from outside the sheet part; filled once before the sheet's cells are read.
struct SheetContext
{
    QStringList strings;
    QList<bool> dateStyles;
    bool date1904 = false;
};

} // namespace

bool XlsxReader::isDateFormat(int formatId, const QString &formatCode)
{
    // Built-in formats: dates and times, and the ones East Asian versions
    // of Excel number 27–36 and 50–58.
    if ((formatId >= 14 && formatId <= 22) || (formatId >= 45 && formatId <= 47) ||
        (formatId >= 27 && formatId <= 36) || (formatId >= 50 && formatId <= 58))
        return formatCode.isEmpty() || isDateFormat(0, formatCode);
    if (formatCode.isEmpty())
        return false;
    // Quoted text, escaped characters and bracketed colours or conditions
    // are no date fields.
    static const QRegularExpression literal(uR"("[^"]*"|\\.|\[[^\]]*\])"_s);
    QString code = formatCode;
    // "[Red]0.00" becomes "0.00" and has no date field, so false; "\"m\"0" loses its quoted m the
    // same way; "yyyy-mm-dd" keeps its fields and is true.
    code.remove(literal);
    static const QRegularExpression dateField(u"[yYmMdDhHsS]"_s);
    return code.contains(dateField);
}

QString XlsxReader::serialDateText(double serial, bool date1904)
{
    // Negative, infinite, NaN or too large serials are not dates here and come back as the plain
    // number text.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return SheetCell::numberText(serial);
    auto days = static_cast<qint64>(std::floor(serial));
    // The fraction rounds to whole seconds: 45000.75 gives 64800 seconds, 18:00:00; a fraction
    // within half a second of 1 gives 86400, carried into the next day with time 00:00:00.
    qint64 seconds = std::llround((serial - static_cast<double>(days)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    const QTime time = QTime(0, 0).addSecs(static_cast<int>(seconds));
    // Only the 1900 system's day 0 is a time alone; in the 1904 system day 0 is the epoch's own
    // date.
    if (days == 0 && !date1904)
        return time.toString(u"HH:mm:ss"_s);
    // The 1900 system counts a 29 February 1900 that never was; serials
    // before it are one day off from the usual epoch.
    const QDate epoch =
        date1904 ? QDate(1904, 1, 1) : (days < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30));
    const QString day = epoch.addDays(days).toString(u"yyyy-MM-dd"_s);
    return seconds == 0 ? day : day + u' ' + time.toString(u"HH:mm:ss"_s);
}

namespace {
SheetCell makeCell(const SheetContext &context, QStringView type, int style, const QString &value,
                   const QString &inlineText, bool *bad)
{
    // Inline strings take their text from <is>, whatever <v> holds.
    if (type == u"inlineStr"_s)
        return SheetCell::fromText(inlineText);
    // A cell with no <v> is empty, and readSheet then keeps no place for it.
    if (value.isNull())
        return SheetCell();
    if (type == u"s"_s) {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        // A shared-string index that is not a number or lies outside the list marks the sheet part
        // unrecognised through bad.
        if (!ok || index < 0 || index >= context.strings.size()) {
            *bad = true;
            return SheetCell();
        }
        return SheetCell::fromText(context.strings.at(index));
    }
    // A formula's text result, taken as written.
    if (type == u"str"_s)
        return SheetCell::fromText(value);
    if (type == u"e"_s)
        return SheetCell::fromError(value.trimmed());
    if (type == u"d"_s) {
        const QDateTime when = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        // A "d" value that is not ISO 8601 is kept as the text it was.
        if (!when.isValid())
            return SheetCell::fromText(value);
        return SheetCell::fromDate(when.time() == QTime(0, 0)
                                       ? when.date().toString(u"yyyy-MM-dd"_s)
                                       : when.toString(u"yyyy-MM-dd HH:mm:ss"_s));
    }
    // Plain numbers, booleans and untyped cells all need a numeric value; "abc" here sets bad.
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok) {
        *bad = true;
        return SheetCell();
    }
    if (type == u"b"_s)
        return SheetCell::fromBoolean(number != 0);
    // A style index outside the cellXfs list, or no s attribute (-1), leaves the number as a
    // number.
    if (style >= 0 && style < context.dateStyles.size() && context.dateStyles.at(style))
        return SheetCell::fromDate(XlsxReader::serialDateText(number, context.date1904));
    return SheetCell::fromNumber(number);
}
} // namespace

Sheet XlsxReader::readSheet(const QString &path, const QString &sheetName)
{
    Package package(path);

    // The root relationships name the workbook part; a package without them falls back to the
    // usual name.
    QString workbookPart = firstOfType(package.relationships(QString()), u"/officeDocument");
    if (workbookPart.isEmpty())
        workbookPart = u"xl/workbook.xml"_s;
    if (!package.contains(workbookPart))
        package.damaged(u"缺少 %1"_s.arg(workbookPart));

    SheetContext context;
    Sheet sheet;
    QString sheetRelation;
    {
        XmlPart workbook(package, workbookPart);
        QXmlStreamReader &xml = workbook.xml();
        walk(xml, [&] {
            const auto a = xml.attributes();
            if (xml.name() == u"workbookPr"_s) {
                const auto value = a.value(u"date1904"_s);
                context.date1904 = value == u"1"_s || value == u"true"_s;
            } else if (xml.name() == u"sheet"_s && sheetRelation.isEmpty()) {
                const QString name = a.value(u"name"_s).toString();
                if (name.compare(sheetName, Qt::CaseInsensitive) != 0)
                    return;
                sheet.name = name;
                for (const QXmlStreamAttribute &attribute : a) {
                    // The relationship id is the namespaced "id" attribute, whatever prefix the
                    // namespace was given.
                    if (attribute.name() == u"id"_s && !attribute.namespaceUri().isEmpty())
                        sheetRelation = attribute.value().toString();
                }
            }
        });
        workbook.check();
    }
    if (sheet.name.isNull())
        throw AppError(WorkbookReader::missingSheet(sheetName));

    const QHash<QString, Relationship> rels = package.relationships(workbookPart);
    // An id missing from the workbook's relationships yields an empty target and so the damaged
    // error below.
    const QString sheetPart = rels.value(sheetRelation).target;
    if (sheetPart.isEmpty())
        package.damaged(u"工作表 %1 没有内容"_s.arg(sheet.name));
    // Both lists come from the workbook part's relationships and must be read before the sheet's
    // cells.
    context.strings = sharedStrings(package, firstOfType(rels, u"/sharedStrings"));
    context.dateStyles = dateStyles(package, firstOfType(rels, u"/styles"));

    XmlPart sheetXml(package, sheetPart);
    QXmlStreamReader &xml = sheetXml.xml();
    // -1 means no row seen yet; a cell before any row is unrecognised.
    int rowIndex = -1;
    int lastColumn = -1;
    bool bad = false;
    // Every place of each row up to its last cell takes memory, empty or
    // not: a few cells far to the right must not fill the memory.
    qsizetype places = 0;
    while (!xml.atEnd() && !bad) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row"_s) {
            const auto r = xml.attributes().value(u"r"_s);
            // r="5" gives index 4; a row without r follows the previous one; a non-numeric r reads
            // as 0 and gives -1, caught below.
            rowIndex = r.isEmpty() ? rowIndex + 1 : r.toInt() - 1;
            if (rowIndex >= MaxRows)
                package.damaged(u"工作表 %1 超出了 %2 行"_s.arg(sheet.name).arg(MaxRows));
            // Rows must not go back: after row index 6, a row at index 3 sets bad, while index 6
            // again is let through.
            if (rowIndex < 0 || rowIndex < sheet.rows.size() - 1) {
                bad = true;
                break;
            }
            // Missing rows in between become empty rows, so index and position agree.
            while (sheet.rows.size() <= rowIndex)
                sheet.rows.append(QList<SheetCell>());
            lastColumn = -1;
            continue;
        }
        if (xml.name() != u"c"_s)
            continue;
        if (rowIndex < 0) {
            bad = true;
            break;
        }
        const auto a = xml.attributes();
        QList<SheetCell> &row = sheet.rows[rowIndex];
        const auto reference = a.value(u"r"_s);
        // A cell without r takes the column after the previous cell of its row.
        const int column = reference.isEmpty() ? lastColumn + 1 : columnOf(reference);
        const QString type = a.value(u"t"_s).toString();
        const int style = a.hasAttribute(u"s"_s) ? a.value(u"s"_s).toInt() : -1;
        QString value;
        QString inlineText;
        // Reads to the cell's end tag; <f> and any other child are skipped whole, so only the
        // saved result is used.
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == u"c"_s)
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"v"_s)
                value = xml.readElementText();
            else if (xml.name() == u"is"_s)
                inlineText = richText(xml);
            else
                xml.skipCurrentElement();
        }
        // Columns must rise strictly within a row; a repeated or backward column sets bad.
        if (column < 0 || column >= MaxColumns || column <= lastColumn) {
            bad = true;
            break;
        }
        // Advanced for empty cells too, so the next cell without r still counts them.
        lastColumn = column;
        const SheetCell cell = makeCell(context, type, style, value, inlineText, &bad);
        if (cell.kind == SheetCell::Kind::Empty)
            continue;
        // A row holding 3 places with a cell at column 9 adds 9+1-3 = 7 places, the 6 empty ones
        // padded in and the cell itself.
        places += column + 1 - row.size();
        if (places > WorkbookReader::MaxCells)
            package.tooLarge(WorkbookReader::tooManyCells(sheet.name));
        row.resize(column);
        row.append(cell);
    }
    // A cut-off or broken part may look like a strange cell first.
    if (!bad || xml.hasError())
        sheetXml.check();
    // Reached without an XML error, so the line the reader stopped at is the strange cell's.
    if (bad)
        package.damaged(u"%1 第 %2 行的单元格无法识别"_s.arg(sheetPart).arg(xml.lineNumber()));
    return sheet;
}

} // namespace smpos
