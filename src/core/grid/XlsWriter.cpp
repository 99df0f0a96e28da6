#include "core/grid/XlsWriter.h"

#include "core/base/AppError.h"
#include "core/grid/CellText.h"
#include "core/grid/CompoundFile.h"

#include <QHash>
#include <QStringList>
#include <QtEndian>

#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

enum Record : quint16
{
    Bof = 0x0809,
    Eof = 0x000A,
    CodePage = 0x0042,
    Window1 = 0x003D,
    Font = 0x0031,
    Format = 0x041E,
    Xf = 0x00E0,
    Style = 0x0293,
    BoundSheet = 0x0085,
    Sst = 0x00FC,
    ExtSst = 0x00FF,
    Continue = 0x003C,
    Dimensions = 0x0200,
    Window2 = 0x023E,
    Blank = 0x0201,
    Number = 0x0203,
    LabelSst = 0x00FD,
    Rk = 0x027E
};

// The cell format of texts and numbers without a display format: the first
// one after the 15 style formats. The number formats follow it.
constexpr quint16 CellXf = 15;
// The first number format index free for a workbook's own formats.
constexpr quint16 FirstOwnFormat = 164;
// The longest record body; longer shared-string tables go on in CONTINUE.
constexpr int MaxRecordBody = 8224;
// RK holds a 30-bit signed integer.
constexpr double RkMin = -(1 << 29);
constexpr double RkMax = (1 << 29) - 1;

class Biff
{
public:
    QByteArray bytes;

    void record(quint16 type, const QByteArray &body)
    {
        u16(bytes, type);
        u16(bytes, quint16(body.size()));
        bytes += body;
    }

    static void u8(QByteArray &b, quint8 v) { b.append(char(v)); }
    static void u16(QByteArray &b, quint16 v)
    {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    }
    static void u32(QByteArray &b, quint32 v)
    {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    }
    static void f64(QByteArray &b, double v)
    {
        char c[8];
        qToLittleEndian(v, c);
        b.append(c, 8);
    }
    // Characters of an XLUnicodeString: one byte each when every character
    // fits in Latin-1, else UTF-16.
    static void chars(QByteArray &b, const QString &text)
    {
        const bool wide = isWide(text);
        u8(b, wide ? 1 : 0);
        units(b, text, wide);
    }
    static bool isWide(const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() > 0xFF)
                return true;
        }
        return false;
    }
    static void units(QByteArray &b, QStringView text, bool wide)
    {
        for (const QChar c : text) {
            if (wide)
                u16(b, c.unicode());
            else
                u8(b, quint8(c.unicode()));
        }
    }
};

// The shared-string table, each text once, in order of first use.
class SharedStrings
{
public:
    quint32 add(const QString &text)
    {
        ++m_total;
        const auto found = m_index.constFind(text);
        if (found != m_index.cend())
            return *found;
        const auto index = quint32(m_strings.size());
        m_index.insert(text, index);
        m_strings.append(text);
        return index;
    }

    // SST and CONTINUE records, then EXTSST, whose buckets point readers at
    // every few strings in the stream.
    void write(Biff &out) const
    {
        const qsizetype perBucket = qMax<qsizetype>(8, (m_strings.size() + 127) / 128);
        QByteArray buckets;
        QByteArray body;
        quint16 type = Sst;
        Biff::u32(body, m_total);
        Biff::u32(body, quint32(m_strings.size()));
        auto flush = [&] {
            out.record(type, body);
            body.clear();
            type = Continue;
        };
        for (qsizetype i = 0; i < m_strings.size(); ++i) {
            const QString &text = m_strings.at(i);
            const bool wide = Biff::isWide(text);
            const int unit = wide ? 2 : 1;
            // A string's header and first character stay in one record.
            if (body.size() + 3 + unit > MaxRecordBody)
                flush();
            if (i % perBucket == 0) {
                Biff::u32(buckets, quint32(out.bytes.size() + 4 + body.size()));
                Biff::u16(buckets, quint16(4 + body.size()));
                Biff::u16(buckets, 0);
            }
            Biff::u16(body, quint16(text.size()));
            Biff::u8(body, wide ? 1 : 0);
            qsizetype done = 0;
            while (done < text.size()) {
                const qsizetype room = (MaxRecordBody - body.size()) / unit;
                if (room == 0) {
                    // The rest goes on in a CONTINUE record that repeats
                    // whether the characters are one or two bytes.
                    flush();
                    Biff::u8(body, wide ? 1 : 0);
                    continue;
                }
                const qsizetype take = qMin(room, text.size() - done);
                Biff::units(body, QStringView(text).mid(done, take), wide);
                done += take;
            }
        }
        flush();

        QByteArray ext;
        Biff::u16(ext, quint16(perBucket));
        ext += buckets;
        out.record(ExtSst, ext);
    }

private:
    QStringList m_strings;
    QHash<QString, quint32> m_index;
    quint32 m_total = 0;
};

// The number formats the cells use, each with its cell format (XF).
class NumberFormats
{
public:
    quint16 xf(const QString &format)
    {
        if (format.isEmpty())
            return CellXf;
        const auto found = m_index.constFind(format);
        if (found != m_index.cend())
            return *found;
        const auto xf = quint16(CellXf + 1 + m_formats.size());
        m_index.insert(format, xf);
        m_formats.append(format);
        return xf;
    }

    const QStringList &formats() const { return m_formats; }

private:
    QStringList m_formats;
    QHash<QString, quint16> m_index;
};

// The cells of the worksheet, written before the workbook globals that
// list the strings and formats they use.
struct Sheet
{
    Biff cells;
    SharedStrings strings;
    NumberFormats formats;
};

QByteArray bof(quint16 kind)
{
    QByteArray b;
    Biff::u16(b, 0x0600); // BIFF8
    Biff::u16(b, kind);
    Biff::u16(b, 0x0DBB); // build
    Biff::u16(b, 0x07CC); // year
    Biff::u32(b, 0);      // file history
    Biff::u32(b, 0x06);   // lowest version that can read it
    return b;
}

QByteArray font()
{
    QByteArray b;
    Biff::u16(b, 200);    // 10 points, in twips
    Biff::u16(b, 0);      // plain
    Biff::u16(b, 0x7FFF); // automatic colour
    Biff::u16(b, 400);    // normal weight
    Biff::u16(b, 0);      // no super- or subscript
    Biff::u8(b, 0);       // no underline
    Biff::u8(b, 0);       // family
    Biff::u8(b, 0);       // character set
    Biff::u8(b, 0);
    const QString name = u"Arial"_s;
    Biff::u8(b, quint8(name.size()));
    Biff::chars(b, name);
    return b;
}

QByteArray xf(bool style, quint16 format = 0)
{
    QByteArray b;
    Biff::u16(b, 0);                       // font
    Biff::u16(b, format);                  // number format, 0 is General
    Biff::u16(b, style ? 0xFFF5 : 0x0001); // locked; a style, or a cell on style 0
    Biff::u8(b, 0x20);                     // bottom aligned
    Biff::u8(b, 0);                        // no rotation
    Biff::u8(b, 0);                        // no indent
    // A style's flags list what it leaves to cells; a cell's, what it sets
    // itself: here its number format.
    Biff::u8(b, style ? 0xF4 : format ? 0x04 : 0);
    b.append(QByteArray(8, '\0')); // no borders
    Biff::u16(b, 0x20C0);          // automatic pattern colours
    return b;
}

QByteArray cellHead(int row, int column, quint16 xf)
{
    QByteArray b;
    Biff::u16(b, quint16(row));
    Biff::u16(b, quint16(column));
    Biff::u16(b, xf);
    return b;
}

void writeCell(Sheet &sheet, int row, int column, const GridSnapshot::Cell &cell)
{
    using Kind = DisplayFormat::Kind;
    if (cell.kind == Kind::Integer || cell.kind == Kind::Number) {
        const quint16 xf =
            sheet.formats.xf(DisplayFormat::excelFormat(cell.format, cell.number, cell.kind));
        QByteArray b = cellHead(row, column, xf);
        // RK keeps a whole number only in 30 bits; beyond it, NUMBER.
        const bool rk = cell.kind == Kind::Integer && cell.number == std::floor(cell.number) &&
                        cell.number >= RkMin && cell.number <= RkMax;
        if (rk) {
            const auto value = static_cast<qint32>(cell.number);
            Biff::u32(b, (quint32(value) << 2) | 0x02);
            sheet.cells.record(Rk, b);
        } else {
            Biff::f64(b, cell.number);
            sheet.cells.record(Number, b);
        }
        return;
    }
    QByteArray b = cellHead(row, column, CellXf);
    if (cell.text.isEmpty()) {
        sheet.cells.record(Blank, b);
        return;
    }
    Biff::u32(b, sheet.strings.add(CellText::cut(cell.text)));
    sheet.cells.record(LabelSst, b);
}

GridSnapshot::Cell titleCell(const QString &title)
{
    GridSnapshot::Cell c;
    c.kind = title.isEmpty() ? DisplayFormat::Kind::Empty : DisplayFormat::Kind::Text;
    c.text = title;
    return c;
}

} // namespace

QByteArray XlsWriter::workbook(const GridSnapshot &grid)
{
    const qsizetype rows = 1 + grid.rows.size() + (grid.hasFooter() ? 1 : 0);
    if (rows > MaxRows || grid.columnCount() > MaxColumns)
        throw AppError(u"导出的数据有%1行、%2列，超出了.xls文件的上限（%3行、%4列），"
                       "请导出为.xlsx文件！"_s.arg(rows)
                           .arg(grid.columnCount())
                           .arg(MaxRows)
                           .arg(MaxColumns));

    Sheet sheet;
    int row = 0;
    for (int c = 0; c < grid.columnCount(); ++c)
        writeCell(sheet, row, c, titleCell(grid.columns.at(c).title));
    for (const QList<GridSnapshot::Cell> &cells : grid.rows) {
        ++row;
        for (int c = 0; c < cells.size(); ++c)
            writeCell(sheet, row, c, cells.at(c));
    }
    if (grid.hasFooter()) {
        ++row;
        for (int c = 0; c < grid.footer.size(); ++c)
            writeCell(sheet, row, c, grid.footer.at(c));
    }

    Biff out;
    // Workbook globals.
    out.record(Bof, bof(0x0005));
    {
        QByteArray b;
        Biff::u16(b, 1200); // UTF-16
        out.record(CodePage, b);
    }
    {
        QByteArray b;
        for (const quint16 v : {0, 0, 0x3A5C, 0x23BE, 0x0038, 0, 0, 1, 0x0258})
            Biff::u16(b, v);
        out.record(Window1, b);
    }
    // Excel skips font index 4, so five records give fonts 0 to 3 and 5.
    for (int i = 0; i < 5; ++i)
        out.record(Font, font());
    const QStringList &formats = sheet.formats.formats();
    for (qsizetype i = 0; i < formats.size(); ++i) {
        QByteArray b;
        Biff::u16(b, quint16(FirstOwnFormat + i));
        Biff::u16(b, quint16(formats.at(i).size()));
        Biff::chars(b, formats.at(i));
        out.record(Format, b);
    }
    for (int i = 0; i < 15; ++i)
        out.record(Xf, xf(true));
    out.record(Xf, xf(false));
    for (qsizetype i = 0; i < formats.size(); ++i)
        out.record(Xf, xf(false, quint16(FirstOwnFormat + i)));
    {
        QByteArray b;
        Biff::u16(b, 0x8000); // built-in style on format 0
        Biff::u8(b, 0);       // "Normal"
        Biff::u8(b, 0xFF);
        out.record(Style, b);
    }
    const qsizetype sheetOffsetAt = out.bytes.size() + 4;
    {
        QByteArray b;
        Biff::u32(b, 0); // where the sheet begins, filled in below
        Biff::u8(b, 0);  // visible
        Biff::u8(b, 0);  // worksheet
        const QString name = u"Sheet1"_s;
        Biff::u8(b, quint8(name.size()));
        Biff::chars(b, name);
        out.record(BoundSheet, b);
    }
    sheet.strings.write(out);
    out.record(Eof, {});

    // The worksheet.
    qToLittleEndian(quint32(out.bytes.size()), out.bytes.data() + sheetOffsetAt);
    out.record(Bof, bof(0x0010));
    {
        QByteArray b;
        Biff::u32(b, 0);
        Biff::u32(b, quint32(rows));
        Biff::u16(b, 0);
        Biff::u16(b, quint16(grid.columnCount()));
        Biff::u16(b, 0);
        out.record(Dimensions, b);
    }
    out.bytes += sheet.cells.bytes;
    {
        QByteArray b;
        Biff::u16(b, 0x06B6); // grid lines, headings, zeros, selected
        Biff::u16(b, 0);      // top row
        Biff::u16(b, 0);      // left column
        Biff::u32(b, 0x40);   // automatic grid line colour
        Biff::u16(b, 0);
        Biff::u16(b, 0);
        Biff::u32(b, 0);
        out.record(Window2, b);
    }
    out.record(Eof, {});

    return CompoundFile::withStream(u"Workbook"_s, out.bytes);
}

} // namespace smpos
