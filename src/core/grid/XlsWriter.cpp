#include "grid/XlsWriter.h"

#include "base/AppError.h"
#include "grid/CompoundFile.h"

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
    Xf = 0x00E0,
    Style = 0x0293,
    BoundSheet = 0x0085,
    Dimensions = 0x0200,
    Window2 = 0x023E,
    Blank = 0x0201,
    Number = 0x0203,
    Label = 0x0204,
    Rk = 0x027E
};

// The cell format every cell uses: the first one after the 15 style formats.
constexpr quint16 CellXf = 15;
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
        bool wide = false;
        for (const QChar c : text)
            wide = wide || c.unicode() > 0xFF;
        u8(b, wide ? 1 : 0);
        for (const QChar c : text) {
            if (wide)
                u16(b, c.unicode());
            else
                u8(b, quint8(c.unicode()));
        }
    }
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

QByteArray xf(bool style)
{
    QByteArray b;
    Biff::u16(b, 0);                       // font
    Biff::u16(b, 0);                       // number format: General
    Biff::u16(b, style ? 0xFFF5 : 0x0001); // locked; a style, or a cell on style 0
    Biff::u8(b, 0x20);                     // bottom aligned
    Biff::u8(b, 0);                        // no rotation
    Biff::u8(b, 0);                        // no indent
    Biff::u8(b, style ? 0xF4 : 0);         // attributes taken from the style
    b.append(QByteArray(8, '\0'));         // no borders
    Biff::u16(b, 0x20C0);                  // automatic pattern colours
    return b;
}

QByteArray cellHead(int row, int column)
{
    QByteArray b;
    Biff::u16(b, quint16(row));
    Biff::u16(b, quint16(column));
    Biff::u16(b, CellXf);
    return b;
}

void writeCell(Biff &out, int row, int column, const GridSnapshot::Cell &cell)
{
    using Kind = DisplayFormat::Kind;
    QByteArray b = cellHead(row, column);
    const bool integral = cell.kind == Kind::Integer && cell.number == std::floor(cell.number) &&
                          cell.number >= RkMin && cell.number <= RkMax;
    if (integral) {
        const auto value = static_cast<qint32>(cell.number);
        Biff::u32(b, (quint32(value) << 2) | 0x02);
        out.record(Rk, b);
    } else if (cell.kind == Kind::Integer || cell.kind == Kind::Number) {
        Biff::f64(b, cell.number);
        out.record(Number, b);
    } else if (cell.text.isEmpty()) {
        out.record(Blank, b);
    } else {
        QString text = cell.text.left(XlsWriter::MaxLabelLength);
        if (text.size() < cell.text.size() && text.back().isHighSurrogate())
            text.chop(1);
        Biff::u16(b, quint16(text.size()));
        Biff::chars(b, text);
        out.record(Label, b);
    }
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
    for (int i = 0; i < 15; ++i)
        out.record(Xf, xf(true));
    out.record(Xf, xf(false));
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
    int row = 0;
    for (int c = 0; c < grid.columnCount(); ++c)
        writeCell(out, row, c, titleCell(grid.columns.at(c).title));
    for (const QList<GridSnapshot::Cell> &cells : grid.rows) {
        ++row;
        for (int c = 0; c < cells.size(); ++c)
            writeCell(out, row, c, cells.at(c));
    }
    if (grid.hasFooter()) {
        ++row;
        for (int c = 0; c < grid.footer.size(); ++c)
            writeCell(out, row, c, grid.footer.at(c));
    }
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
