#include "core/import/XlsReader.h"

#include "core/base/AppError.h"
#include "core/grid/CompoundFile.h"
#include "core/import/WorkbookReader.h"
#include "core/import/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

enum RecordType : quint16
{
    Formula = 0x0006,
    Eof = 0x000A,
    DateMode = 0x0022,
    FilePass = 0x002F,
    Continue = 0x003C,
    CodePage = 0x0042,
    BoundSheet = 0x0085,
    MulRk = 0x00BD,
    MulBlank = 0x00BE,
    RString = 0x00D6,
    Xf = 0x00E0,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    Blank = 0x0201,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    String = 0x0207,
    Rk = 0x027E,
    Format = 0x041E,
    Bof = 0x0809
};

// BIFF8 is Excel 97 to 2003; BIFF5 Excel 5 and 95, whose texts are bytes in
// the workbook's code page.
constexpr quint16 Biff8 = 0x0600;
constexpr quint16 Biff5 = 0x0500;
constexpr quint16 GlobalsKind = 0x0005;
constexpr quint16 WorksheetKind = 0x0010;
constexpr int MaxColumns = 256;

// A damaged record; the reader names the file around it.
struct Damage
{
    QString detail;
};

// A sheet with more cells than the reader takes.
struct TooManyCells
{
    QString sheetName;
};

[[noreturn]] void damaged(const QString &detail)
{
    throw Damage{detail};
}

// "C5" for the cell in the third column of the fifth row.
QString cellName(int row, int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

// The bytes of one record's body, read front to back; reading past its end
// is damage, never a read out of bounds.
class Body
{
public:
    explicit Body(QByteArrayView bytes) : m_bytes(bytes) {}

    qsizetype left() const { return m_bytes.size() - m_at; }
    QByteArrayView rest() const { return m_bytes.sliced(m_at); }

    QByteArrayView take(qsizetype n)
    {
        if (n < 0 || n > left())
            damaged(u"记录不完整"_s);
        const QByteArrayView part = m_bytes.sliced(m_at, n);
        m_at += n;
        return part;
    }
    quint8 u8() { return quint8(take(1).at(0)); }
    quint16 u16() { return qFromLittleEndian<quint16>(take(2).data()); }
    quint32 u32() { return qFromLittleEndian<quint32>(take(4).data()); }
    double f64() { return qFromLittleEndian<double>(take(8).data()); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// A record that goes on in the CONTINUE records after it, as long texts do.
// Where the characters of a text cross into the next record, that record
// begins with a byte saying whether the rest are one or two bytes each;
// other fields simply go on.
class Pieces
{
public:
    explicit Pieces(QList<QByteArrayView> parts) : m_parts(std::move(parts)) {}

    bool atEnd()
    {
        while (m_at == m_parts.at(m_part).size() && m_part + 1 < m_parts.size()) {
            ++m_part;
            m_at = 0;
        }
        return m_at == m_parts.at(m_part).size();
    }
    quint8 u8()
    {
        if (atEnd())
            damaged(u"记录不完整"_s);
        return quint8(m_parts.at(m_part).at(m_at++));
    }
    quint16 u16()
    {
        const quint16 low = u8();
        return quint16(low | (u8() << 8));
    }
    quint32 u32()
    {
        const quint32 low = u16();
        return low | (quint32(u16()) << 16);
    }
    void skip(quint64 n)
    {
        while (n > 0) {
            if (atEnd())
                damaged(u"记录不完整"_s);
            const auto step = qMin<quint64>(n, quint64(m_parts.at(m_part).size() - m_at));
            m_at += qsizetype(step);
            n -= step;
        }
    }

    QString chars(qsizetype count, bool wide)
    {
        QString text(count, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        qsizetype done = 0;
        while (done < count) {
            if (m_at == m_parts.at(m_part).size()) {
                if (m_part + 1 == m_parts.size())
                    damaged(u"文字不完整"_s);
                ++m_part;
                m_at = 0;
                wide = u8() & 0x01;
            }
            const QByteArrayView part = m_parts.at(m_part);
            const qsizetype unit = wide ? 2 : 1;
            const qsizetype n = qMin(count - done, (part.size() - m_at) / unit);
            if (n == 0)
                damaged(u"文字不完整"_s);
            const char *from = part.data() + m_at;
            if (wide) {
                qFromLittleEndian<char16_t>(from, n, out + done);
            } else {
                for (qsizetype i = 0; i < n; ++i)
                    out[done + i] = char16_t(quint8(from[i]));
            }
            done += n;
            m_at += n * unit;
        }
        return text;
    }

private:
    QList<QByteArrayView> m_parts;
    qsizetype m_part = 0;
    qsizetype m_at = 0;
};

struct Record
{
    quint16 type = 0;
    QByteArrayView body;
};

// The records of the workbook stream from an offset on.
class Records
{
public:
    Records(QByteArrayView stream, qsizetype at) : m_stream(stream), m_at(at) {}

    bool next(Record &record)
    {
        if (m_at >= m_stream.size())
            return false;
        if (m_stream.size() - m_at < 4)
            damaged(u"记录不完整"_s);
        record.type = qFromLittleEndian<quint16>(m_stream.data() + m_at);
        const qsizetype length = qFromLittleEndian<quint16>(m_stream.data() + m_at + 2);
        if (m_stream.size() - m_at - 4 < length)
            damaged(u"记录不完整"_s);
        record.body = m_stream.sliced(m_at + 4, length);
        m_at += 4 + length;
        return true;
    }

    // The record's body and those of the CONTINUE records right after it.
    QList<QByteArrayView> withContinuation(QByteArrayView body)
    {
        QList<QByteArrayView> parts{body};
        Record record;
        while (m_stream.size() - m_at >= 4 &&
               qFromLittleEndian<quint16>(m_stream.data() + m_at) == Continue) {
            next(record);
            parts << record.body;
        }
        return parts;
    }

private:
    QByteArrayView m_stream;
    qsizetype m_at;
};

// Excel's error values by their code in BOOLERR and FORMULA records.
QString errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return u"#NULL!"_s;
    case 0x07:
        return u"#DIV/0!"_s;
    case 0x0F:
        return u"#VALUE!"_s;
    case 0x17:
        return u"#REF!"_s;
    case 0x1D:
        return u"#NAME?"_s;
    case 0x24:
        return u"#NUM!"_s;
    case 0x2A:
        return u"#N/A"_s;
    case 0x2B:
        return u"#GETTING_DATA"_s;
    default:
        return u"#ERR%1"_s.arg(code);
    }
}

// An RK number: 30 bits of a whole number or the top of a double, perhaps
// a hundredth of it.
double rkValue(quint32 rk)
{
    double value = 0;
    if (rk & 0x02) {
        value = static_cast<qint32>(rk) >> 2;
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// Functions whose result is always a text, by their number in BIFF8:
// DOLLAR, FIXED, REPT, MID, TEXT, CHAR, LOWER, UPPER, PROPER, LEFT, RIGHT,
// TRIM, REPLACE, SUBSTITUTE, T, CLEAN, the byte forms of REPLACE, LEFT,
// RIGHT and MID, CONCATENATE.
bool isTextFunction(quint16 index)
{
    static constexpr quint16 TextFunctions[] = {13,  14,  30,  31,  48,  111, 112,
                                                113, 114, 115, 116, 118, 119, 120,
                                                130, 162, 207, 208, 209, 210, 336};
    return std::find(std::begin(TextFunctions), std::end(TextFunctions), index) !=
           std::end(TextFunctions);
}

// Whether a BIFF8 formula (its parsed tokens) certainly gives a text: its
// last operation joins texts (&), is a text constant or a text function.
// Other formulas may give anything and tell nothing. Some programs save no
// result with a formula and write 0 in its place; for a formula that gives
// a text, that 0 cannot be its result.
bool givesText(QByteArrayView tokens)
{
    Body rpn(tokens);
    bool text = false;
    try {
        while (rpn.left() > 0) {
            const quint8 ptg = rpn.u8();
            if (ptg >= 0x20) {
                // Operand and function tokens in their reference, value or
                // array class.
                switch ((ptg & 0x1F) | 0x20) {
                case 0x21: // function of fixed arity
                    text = isTextFunction(rpn.u16());
                    break;
                case 0x22: // function of variable arity
                    rpn.u8();
                    text = isTextFunction(rpn.u16() & 0x7FFF);
                    break;
                case 0x29:
                    rpn.take(2);
                    text = false;
                    break;
                case 0x23:
                case 0x24:
                case 0x2A:
                case 0x2C:
                    rpn.take(4);
                    text = false;
                    break;
                case 0x26:
                case 0x27:
                case 0x28:
                case 0x39:
                case 0x3A:
                case 0x3C:
                    rpn.take(6);
                    text = false;
                    break;
                case 0x20:
                    rpn.take(7);
                    text = false;
                    break;
                case 0x25:
                case 0x2B:
                case 0x2D:
                    rpn.take(8);
                    text = false;
                    break;
                case 0x3B:
                case 0x3D:
                    rpn.take(10);
                    text = false;
                    break;
                default:
                    return false;
                }
                continue;
            }
            switch (ptg) {
            case 0x08: // &
                text = true;
                break;
            case 0x15: // parentheses change nothing
                break;
            case 0x17: { // a text constant
                const quint8 length = rpn.u8();
                rpn.take((rpn.u8() & 0x01) ? 2 * length : length);
                text = true;
                break;
            }
            case 0x19: { // attributes: spaces, jumps of IF and CHOOSE, SUM of one
                const quint8 kind = rpn.u8();
                const quint16 data = rpn.u16();
                if (kind & 0x04)
                    rpn.take(2 * (qsizetype(data) + 1));
                if (kind & 0x10)
                    text = false;
                break;
            }
            case 0x01:
            case 0x02:
                rpn.take(4);
                text = false;
                break;
            case 0x1C:
            case 0x1D:
                rpn.take(1);
                text = false;
                break;
            case 0x1E:
                rpn.take(2);
                text = false;
                break;
            case 0x1F:
                rpn.take(8);
                text = false;
                break;
            default:
                if (ptg < 0x03 || ptg > 0x16)
                    return false;
                text = false; // operators of numbers and comparisons
                break;
            }
        }
    } catch (const Damage &) {
        return false;
    }
    return text;
}

// The names Windows code pages go by in the converters.
QByteArray codePageName(quint16 codePage)
{
    switch (codePage) {
    case 367:
        return "US-ASCII";
    case 10000:
    case 32768:
        return "macintosh";
    case 32769:
        return "windows-1252";
    case 437:
    case 850:
    case 852:
    case 855:
    case 857:
    case 860:
    case 861:
    case 862:
    case 863:
    case 864:
    case 865:
    case 866:
    case 869:
        return "IBM" + QByteArray::number(codePage);
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

class Workbook
{
public:
    explicit Workbook(QByteArrayView stream) : m_stream(stream) {}

    // Reads the workbook globals: the sheets, the shared texts, the cell
    // formats that show dates. Raises AppError for a workbook with a
    // password or of a version before Excel 5.
    void readGlobals(const QString &path)
    {
        Records records(m_stream, 0);
        Record record;
        if (!records.next(record) || record.type != Bof)
            damaged(u"缺少工作簿的开头"_s);
        Body bof(record.body);
        m_version = bof.u16();
        if (m_version != Biff8 && m_version != Biff5)
            throw AppError(u"工作簿是本系统不能读取的早期 Excel 版本，请在 Excel 中另存为"
                           "“Excel 97-2003 工作簿(*.xls)”或 .xlsx 后再导入：%1"_s.arg(
                               QDir::toNativeSeparators(path)));
        if (bof.u16() != GlobalsKind)
            damaged(u"缺少工作簿的开头"_s);

        QHash<quint16, QString> formatCodes;
        QList<quint16> xfFormats;
        for (;;) {
            if (!records.next(record))
                damaged(u"工作簿不完整"_s);
            if (record.type == Eof)
                break;
            Body body(record.body);
            switch (record.type) {
            case FilePass:
                throw AppError(
                    u"工作簿设有密码，无法读取：%1"_s.arg(QDir::toNativeSeparators(path)));
            case CodePage:
                setCodePage(body.u16());
                break;
            case DateMode:
                m_date1904 = body.u16() != 0;
                break;
            case Format: {
                const quint16 index = body.u16();
                formatCodes.insert(index, m_version == Biff8 ? unicodeText(body.rest())
                                                             : byteText(body, body.u8()));
                break;
            }
            case Xf:
                body.u16();
                xfFormats << body.u16();
                break;
            case BoundSheet: {
                SheetEntry sheet;
                sheet.offset = body.u32();
                body.u8();
                sheet.kind = body.u8();
                const quint8 length = body.u8();
                if (m_version == Biff8) {
                    const bool wide = body.u8() & 0x01;
                    sheet.name = Pieces({body.rest()}).chars(length, wide);
                } else {
                    sheet.name = byteText(body, length);
                }
                m_sheets << sheet;
                break;
            }
            case Sst:
                readStrings(records.withContinuation(record.body));
                break;
            default:
                break;
            }
        }

        m_dateXf.reserve(xfFormats.size());
        for (const quint16 format : std::as_const(xfFormats))
            m_dateXf << XlsxReader::isDateFormat(format, formatCodes.value(format));
    }

    // The worksheet of that name; none when the workbook has no such sheet.
    std::optional<Sheet> readSheet(const QString &sheetName)
    {
        for (const SheetEntry &entry : std::as_const(m_sheets)) {
            if (entry.kind == 0 && entry.name.compare(sheetName, Qt::CaseInsensitive) == 0)
                return readCells(entry);
        }
        return std::nullopt;
    }

private:
    struct SheetEntry
    {
        QString name;
        quint32 offset = 0;
        quint8 kind = 0;
    };

    // The formula cell whose text result the next STRING record holds.
    struct PendingText
    {
        int row = -1;
        int column = -1;
    };

    void setCodePage(quint16 codePage)
    {
        // BIFF8 keeps its texts in Unicode whatever the code page says.
        if (m_version == Biff8 || codePage == 1200)
            return;
        m_decoder.emplace(codePageName(codePage).constData());
        if (!m_decoder->isValid())
            damaged(u"文字编码（代码页 %1）无法识别"_s.arg(codePage));
    }

    // A BIFF5 text of length bytes in the workbook's code page; Excel 5 and
    // 95 workbooks without a code page are Western European.
    QString byteText(Body &body, qsizetype length)
    {
        const QByteArrayView bytes = body.take(length);
        if (!m_decoder)
            m_decoder.emplace("windows-1252");
        m_decoder->resetState();
        return m_decoder->decode(bytes);
    }

    // A BIFF8 text with a two-byte length, perhaps going on in CONTINUE
    // records.
    static QString unicodeText(QList<QByteArrayView> parts)
    {
        Pieces pieces(std::move(parts));
        const quint16 length = pieces.u16();
        const bool wide = pieces.u8() & 0x01;
        return pieces.chars(length, wide);
    }
    static QString unicodeText(QByteArrayView body) { return unicodeText(QList{body}); }

    void readStrings(QList<QByteArrayView> parts)
    {
        Pieces sst(std::move(parts));
        sst.u32(); // uses in the workbook
        const quint32 unique = sst.u32();
        // Each text takes at least three bytes: no count can ask for more.
        m_strings.reserve(qMin<qsizetype>(unique, m_stream.size() / 3));
        for (quint32 i = 0; i < unique && !sst.atEnd(); ++i) {
            const quint16 length = sst.u16();
            const quint8 flags = sst.u8();
            const quint16 runs = (flags & 0x08) ? sst.u16() : 0;
            const quint32 phonetic = (flags & 0x04) ? sst.u32() : 0;
            m_strings << sst.chars(length, flags & 0x01);
            sst.skip(quint64(runs) * 4 + phonetic);
        }
    }

    SheetCell numberCell(quint16 xf, double value) const
    {
        if (xf < m_dateXf.size() && m_dateXf.at(xf))
            return SheetCell::fromDate(XlsxReader::serialDateText(value, m_date1904));
        return SheetCell::fromNumber(value);
    }

    // Every place of a row up to its last cell takes memory, empty or not:
    // a few cells far to the right of many rows must not fill the memory.
    void put(Sheet &sheet, int row, int column, SheetCell cell)
    {
        if (column >= MaxColumns)
            damaged(u"单元格 %1 超出了工作表的 %2 列"_s.arg(cellName(row, column)).arg(MaxColumns));
        if (sheet.rows.size() <= row)
            sheet.rows.resize(row + 1);
        QList<SheetCell> &cells = sheet.rows[row];
        if (cells.size() <= column) {
            m_places += column + 1 - cells.size();
            if (m_places > WorkbookReader::MaxCells)
                throw TooManyCells{sheet.name};
            cells.resize(column + 1);
        }
        cells[column] = std::move(cell);
    }

    Sheet readCells(const SheetEntry &entry)
    {
        Sheet sheet;
        sheet.name = entry.name;
        if (entry.offset >= quint32(m_stream.size()))
            damaged(u"找不到工作表 %1 的内容"_s.arg(entry.name));
        Records records(m_stream, entry.offset);
        Record record;
        if (!records.next(record) || record.type != Bof)
            damaged(u"找不到工作表 %1 的内容"_s.arg(entry.name));
        {
            Body bof(record.body);
            bof.u16();
            if (bof.u16() != WorksheetKind)
                damaged(u"找不到工作表 %1 的内容"_s.arg(entry.name));
        }

        // Charts inside the sheet are streams of their own between BOF and
        // EOF records.
        int depth = 1;
        PendingText pending;
        const auto cellDone = [&] {
            if (pending.row >= 0)
                damaged(u"单元格 %1 的公式结果缺失"_s.arg(cellName(pending.row, pending.column)));
        };
        while (depth > 0) {
            if (!records.next(record))
                damaged(u"工作表 %1 不完整"_s.arg(entry.name));
            if (record.type == Bof) {
                ++depth;
                continue;
            }
            if (record.type == Eof) {
                --depth;
                continue;
            }
            if (depth > 1)
                continue;
            Body body(record.body);
            switch (record.type) {
            case Number: {
                cellDone();
                const int row = body.u16();
                const int column = body.u16();
                const quint16 xf = body.u16();
                put(sheet, row, column, numberCell(xf, body.f64()));
                break;
            }
            case Rk: {
                cellDone();
                const int row = body.u16();
                const int column = body.u16();
                const quint16 xf = body.u16();
                put(sheet, row, column, numberCell(xf, rkValue(body.u32())));
                break;
            }
            case MulRk: {
                cellDone();
                const int row = body.u16();
                const int first = body.u16();
                if ((body.left() - 2) % 6 != 0)
                    damaged(u"记录不完整"_s);
                const auto count = int((body.left() - 2) / 6);
                for (int i = 0; i < count; ++i) {
                    const quint16 xf = body.u16();
                    put(sheet, row, first + i, numberCell(xf, rkValue(body.u32())));
                }
                break;
            }
            case LabelSst: {
                cellDone();
                const int row = body.u16();
                const int column = body.u16();
                body.u16();
                const quint32 index = body.u32();
                if (index >= quint32(m_strings.size()))
                    damaged(u"单元格 %1 的文字不存在"_s.arg(cellName(row, column)));
                put(sheet, row, column, SheetCell::fromText(m_strings.at(index)));
                break;
            }
            case Label:
            case RString: {
                cellDone();
                const int row = body.u16();
                const int column = body.u16();
                body.u16();
                const QString text = m_version == Biff8
                                         ? unicodeText(records.withContinuation(body.rest()))
                                         : byteText(body, body.u16());
                put(sheet, row, column, SheetCell::fromText(text));
                break;
            }
            case BoolErr: {
                cellDone();
                const int row = body.u16();
                const int column = body.u16();
                body.u16();
                const quint8 value = body.u8();
                put(sheet, row, column,
                    body.u8() ? SheetCell::fromError(errorText(value))
                              : SheetCell::fromBoolean(value != 0));
                break;
            }
            case Formula: {
                cellDone();
                const int row = body.u16();
                const int column = body.u16();
                const quint16 xf = body.u16();
                Body result(body.take(8));
                const QByteArrayView bytes = result.rest();
                if (quint8(bytes.at(6)) != 0xFF || quint8(bytes.at(7)) != 0xFF) {
                    const double number = result.f64();
                    bool text = false;
                    if (m_version == Biff8 && body.left() >= 8) {
                        body.take(6);
                        const quint16 length = body.u16();
                        text = givesText(body.take(qMin<qsizetype>(length, body.left())));
                    }
                    put(sheet, row, column,
                        text ? SheetCell::withoutResult() : numberCell(xf, number));
                    break;
                }
                // Not a number: the first byte says what the result is.
                const quint8 code = quint8(bytes.at(2));
                switch (quint8(bytes.at(0))) {
                case 0:
                    pending = {row, column};
                    break;
                case 1:
                    put(sheet, row, column, SheetCell::fromBoolean(code != 0));
                    break;
                case 2:
                    put(sheet, row, column, SheetCell::fromError(errorText(code)));
                    break;
                case 3:
                    put(sheet, row, column, SheetCell::fromText(QString()));
                    break;
                default:
                    damaged(u"单元格 %1 的公式结果无法识别"_s.arg(cellName(row, column)));
                }
                break;
            }
            case String: {
                // A text a formula gave; one without its formula belongs
                // to no cell.
                if (pending.row < 0)
                    break;
                const QString text = m_version == Biff8
                                         ? unicodeText(records.withContinuation(record.body))
                                         : byteText(body, body.u16());
                put(sheet, pending.row, pending.column, SheetCell::fromText(text));
                pending = {};
                break;
            }
            case Blank:
            case MulBlank:
                cellDone();
                break;
            default:
                break;
            }
        }
        cellDone();
        return sheet;
    }

    QByteArrayView m_stream;
    quint16 m_version = Biff8;
    bool m_date1904 = false;
    // Made when a text needs it: BIFF8 texts are Unicode.
    std::optional<QStringDecoder> m_decoder;
    QStringList m_strings;
    QList<bool> m_dateXf;
    QList<SheetEntry> m_sheets;
    qsizetype m_places = 0;
};

} // namespace

Sheet XlsReader::readSheet(const QString &path, const QString &sheetName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(WorkbookReader::unreadable(path, file));
    // The file is read whole; no sheet for import comes near this.
    if (file.size() > WorkbookReader::MaxPartBytes)
        throw AppError(WorkbookReader::tooLarge(
            path, u"文件超过 %1 MB"_s.arg(WorkbookReader::MaxPartBytes / (1024 * 1024))));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(WorkbookReader::unreadable(path, file));
    return readSheet(path, bytes, sheetName);
}

Sheet XlsReader::readSheet(const QString &path, const QByteArray &bytes, const QString &sheetName)
{
    // Excel 97 and later name the stream Workbook; Excel 5 and 95, Book.
    std::optional<QByteArray> stream;
    try {
        stream = CompoundFile::stream(bytes, u"Workbook");
        if (!stream)
            stream = CompoundFile::stream(bytes, u"Book");
    } catch (const AppError &e) {
        throw AppError(WorkbookReader::damaged(path, e.message()));
    }
    if (!stream)
        throw AppError(WorkbookReader::damaged(path, u"其中没有工作簿数据"_s));

    try {
        Workbook workbook(*stream);
        workbook.readGlobals(path);
        std::optional<Sheet> sheet = workbook.readSheet(sheetName);
        if (!sheet)
            throw AppError(WorkbookReader::missingSheet(sheetName));
        return std::move(*sheet);
    } catch (const Damage &damage) {
        throw AppError(WorkbookReader::damaged(path, damage.detail));
    } catch (const TooManyCells &sheet) {
        throw AppError(
            WorkbookReader::tooLarge(path, WorkbookReader::tooManyCells(sheet.sheetName)));
    }
}

} // namespace smpos
