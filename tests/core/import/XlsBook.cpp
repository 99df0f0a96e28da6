/*
 * XlsBook builds test workbook files out of BIFF records. Callers add formats, shared strings,
 * global records and sheet records, and stream() lays them out as one globals block followed by
 * one sheet block. file() wraps that stream in a compound file. Records are held as type and body
 * pairs until stream() runs, which is why the sheet offset in the BoundSheet record can only be
 * patched after the globals are written. Splitter cuts long string data into bodies of at most
 * recordLimit bytes for String and Sst records, each followed by Continue records. compoundFile
 * separately builds a one-stream compound file with a chosen sector size.
 */
#include "XlsBook.h"

#include "core/grid/CompoundFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {
// A character above 0xFF cannot be stored in one byte. This decides the one-or-two-byte flag
// written wherever text is stored.
bool isWide(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return true;
    }
    return false;
}

// Record bodies filled up to a size, as a writer splits a long record into
// CONTINUE records: characters go on after a repeated one-or-two-byte flag,
// other bytes simply go on.
class Splitter
{
public:
    // limit is the largest body size. With narrowContinuations, each continuation chooses its own
    // width from the characters it will hold, instead of keeping the first width.
    explicit Splitter(int limit, bool narrowContinuations = false)
        : m_limit(limit), m_narrow(narrowContinuations)
    {
    }

    // Starts with one empty body. The first body becomes the main record and each later one
    // becomes a Continue.
    QList<QByteArray> bodies{QByteArray()};

    qsizetype room() const { return m_limit - bodies.last().size(); }
    void flush() { bodies.append(QByteArray()); }
    // Starts a new record unless n bytes fit in this one.
    void keepTogether(qsizetype n)
    {
        if (room() < n)
            flush();
    }
    // Plain bytes may split at any position and get no flag in a new body.
    void bytes(QByteArray data)
    {
        while (!data.isEmpty()) {
            if (room() == 0)
                flush();
            const qsizetype take = qMin(room(), data.size());
            bodies.last() += data.left(take);
            data.remove(0, take);
        }
    }
    void chars(const QString &text, bool wide)
    {
        qsizetype done = 0;
        while (done < text.size()) {
            // Counts whole characters that fit. With wide text and 5 bytes of room, 2 characters
            // fit and the odd byte stays unused; the next pass then finds n == 0 and opens a new
            // body.
            qsizetype n = room() / (wide ? 2 : 1);
            if (n == 0) {
                flush();
                // Peeks at as many characters as the new body can hold after its flag byte, and
                // goes wide only if one of them needs it. That width carries on for later bodies.
                if (m_narrow) {
                    const QStringView next = QStringView(text).mid(done, room() - 1);
                    wide = isWide(next.toString());
                }
                // The repeated flag takes a byte of the new body. continue then recomputes how
                // many characters fit.
                XlsBook::u8(bodies.last(), wide ? 1 : 0);
                continue;
            }
            n = qMin(n, text.size() - done);
            for (qsizetype i = done; i < done + n; ++i) {
                if (wide)
                    XlsBook::u16(bodies.last(), text.at(i).unicode());
                else
                    XlsBook::u8(bodies.last(), quint8(text.at(i).unicode()));
            }
            done += n;
        }
    }

private:
    int m_limit;
    bool m_narrow;
};

// The version and the substream kind come first. stream() passes 0x0005 for the globals and 0x0010
// for the sheet.
QByteArray bof(quint16 version, quint16 kind)
{
    QByteArray b;
    XlsBook::u16(b, version);
    XlsBook::u16(b, kind);
    XlsBook::u16(b, 0x0DBB);
    XlsBook::u16(b, 0x07CC);
    XlsBook::u32(b, 0);
    XlsBook::u32(b, 0x06);
    return b;
}

// Always 20 bytes. The style flag chooses between a style XF and a cell XF.
QByteArray xf(quint16 format, bool style)
{
    QByteArray b;
    XlsBook::u16(b, 0);
    XlsBook::u16(b, format);
    XlsBook::u16(b, style ? 0xFFF5 : 0x0001);
    b.append(QByteArray(14, '\0'));
    return b;
}

constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 NoStream = 0xFFFFFFFF;

// Builds a 128-byte entry: the name in UTF-16 fills the first 64 bytes, followed by its length in
// bytes with the terminator, the type, both sibling links set to NoStream, the child, the start
// sector and the size. For example, Root Entry has 10 characters, which gives a length of 22.
QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start,
                          quint32 size)
{
    QByteArray e(64, '\0');
    for (qsizetype i = 0; i < name.size(); ++i)
        qToLittleEndian(name.at(i).unicode(), e.data() + 2 * i);
    // Unused entries have an empty name and a length of 0.
    XlsBook::u16(e, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
    XlsBook::u8(e, type);
    XlsBook::u8(e, 1);
    XlsBook::u32(e, NoStream);
    XlsBook::u32(e, NoStream);
    XlsBook::u32(e, child);
    e.append(QByteArray(36, '\0'));
    XlsBook::u32(e, start);
    XlsBook::u32(e, size);
    XlsBook::u32(e, 0);
    return e;
}
} // namespace

void XlsBook::u8(QByteArray &b, quint8 v)
{
    b.append(char(v));
}

// Every multi-byte value is appended little-endian, whatever the host order.
void XlsBook::u16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

void XlsBook::u32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void XlsBook::f64(QByteArray &b, double v)
{
    char c[8];
    qToLittleEndian(v, c);
    b.append(c, 8);
}

// Writes a 16-bit character count, a flag and the characters. The Splitter's huge limit keeps
// everything in its first body, so ab becomes the bytes 02 00 00 61 62.
QByteArray XlsBook::unicodeString(const QString &text)
{
    QByteArray b;
    u16(b, quint16(text.size()));
    Splitter s(1 << 30);
    u8(b, isWide(text) ? 1 : 0);
    s.chars(text, isWide(text));
    return b + s.bodies.first();
}

// Row and column are cut to 16 bits.
QByteArray XlsBook::cellHead(int row, int column, quint16 xf)
{
    QByteArray b;
    u16(b, quint16(row));
    u16(b, quint16(column));
    u16(b, xf);
    return b;
}

// Returns the string's position in the shared table, which is what a LabelSst cell refers to.
quint32 XlsBook::addString(const QString &text, int runs, int phoneticBytes)
{
    m_strings.append({text, runs, phoneticBytes});
    return quint32(m_strings.size() - 1);
}

// An empty code keeps a built-in index, which gets an XF but no Format record. stream() writes the
// style XFs at 0 to PlainXf - 1 and the plain cell XF at PlainXf, so the first format added
// becomes XF PlainXf + 1.
quint16 XlsBook::addFormat(quint16 formatIndex, const QString &code)
{
    if (!code.isEmpty())
        m_formats.append({formatIndex, code});
    m_xfFormats.append(formatIndex);
    return quint16(PlainXf + m_xfFormats.size());
}

void XlsBook::globalsRecord(quint16 type, const QByteArray &body)
{
    m_globals.append({type, body});
}

void XlsBook::sheetRecord(quint16 type, const QByteArray &body)
{
    m_sheet.append({type, body});
}

void XlsBook::text(int row, int column, const QString &text)
{
    QByteArray b = cellHead(row, column, PlainXf);
    u32(b, addString(text));
    sheetRecord(LabelSst, b);
}

void XlsBook::number(int row, int column, double value, quint16 xf)
{
    QByteArray b = cellHead(row, column, xf);
    f64(b, value);
    sheetRecord(Number, b);
}

// The RK value is taken already encoded and written unchanged.
void XlsBook::rk(int row, int column, quint32 rk, quint16 xf)
{
    QByteArray b = cellHead(row, column, xf);
    u32(b, rk);
    sheetRecord(Rk, b);
}

// The second byte tells whether value is an error code or a boolean.
void XlsBook::boolErr(int row, int column, quint8 value, bool error)
{
    QByteArray b = cellHead(row, column, PlainXf);
    u8(b, value);
    u8(b, error ? 1 : 0);
    sheetRecord(BoolErr, b);
}

// The body holds the cell head, an 8-byte result, the option word, four zero bytes, the token
// length and the tokens.
void XlsBook::formula(int row, int column, const QByteArray &result, quint16 xf,
                      const QByteArray &tokens)
{
    QByteArray b = cellHead(row, column, xf);
    b += result;
    u16(b, 0x0002); // calculate on open
    u32(b, 0);
    u16(b, quint16(tokens.size()));
    b += tokens;
    sheetRecord(Formula, b);
}

void XlsBook::formulaNumber(int row, int column, double value, quint16 xf)
{
    QByteArray result;
    f64(result, value);
    formula(row, column, result, xf);
}

void XlsBook::formulaText(int row, int column, const QString &text)
{
    // The text itself follows in a String record, with Continue records when it runs past
    // recordLimit.
    formula(row, column, QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8));
    Splitter s(recordLimit, narrowContinuations);
    const bool wide = isWide(text);
    // Keeps the 2-byte length, the flag and the first character in the String record itself.
    s.keepTogether(3 + (wide ? 2 : 1));
    // The flag is written here for the first body. chars only adds one when it opens a new body.
    u16(s.bodies.last(), quint16(text.size()));
    u8(s.bodies.last(), wide ? 1 : 0);
    s.chars(text, wide);
    sheetRecord(String, s.bodies.first());
    for (qsizetype i = 1; i < s.bodies.size(); ++i)
        sheetRecord(Continue, s.bodies.at(i));
}

void XlsBook::formulaBool(int row, int column, bool value)
{
    QByteArray result("\x01\x00\x00\x00\x00\x00\xFF\xFF", 8);
    // The boolean value goes in the third byte of the result.
    result[2] = char(value ? 1 : 0);
    formula(row, column, result);
}

void XlsBook::formulaError(int row, int column, quint8 code)
{
    QByteArray result("\x02\x00\x00\x00\x00\x00\xFF\xFF", 8);
    result[2] = char(code);
    formula(row, column, result);
}

// Each record is its type, its body length and the body.
void XlsBook::write(QByteArray &out, quint16 type, const QByteArray &body)
{
    u16(out, type);
    u16(out, quint16(body.size()));
    out += body;
}

// The globals are written in this order: BOF, the raw global records, CodePage, DateMode (only for
// the 1904 system), Format records, XFs, BoundSheet, then the shared strings with their Continues,
// and EOF. The sheet block follows with BOF, the sheet records and EOF.
QByteArray XlsBook::stream() const
{
    QByteArray out;
    write(out, Bof, bof(biffVersion, 0x0005));
    for (const Raw &r : m_globals)
        write(out, r.type, r.body);
    const bool biff5 = biffVersion == 0x0500;
    {
        QByteArray b;
        u16(b, codePage);
        write(out, CodePage, b);
    }
    if (m_date1904) {
        QByteArray b;
        u16(b, 1);
        write(out, DateMode, b);
    }
    for (const auto &[index, code] : m_formats) {
        QByteArray b;
        u16(b, index);
        // BIFF5 stores a format code as a one-byte length and Latin-1 bytes. Otherwise the code is
        // written as a full unicode string.
        if (biff5) {
            u8(b, quint8(code.size()));
            b += code.toLatin1();
        } else {
            b += unicodeString(code);
        }
        write(out, Format, b);
    }
    // These style XFs fill indices 0 to PlainXf - 1, so the plain cell XF that follows lands at
    // PlainXf.
    for (int i = 0; i < PlainXf; ++i)
        write(out, Xf, xf(0, true));
    write(out, Xf, xf(0, false));
    for (const quint16 format : m_xfFormats)
        write(out, Xf, xf(format, false));

    // The + 4 skips the record's type and length, so this points at the BoundSheet body's first
    // field, the zero placeholder for the sheet offset.
    const qsizetype sheetOffsetAt = out.size() + 4;
    {
        QByteArray b;
        u32(b, 0);
        u8(b, 0);
        u8(b, 0);
        // The length is counted in characters.
        u8(b, quint8(sheetName.size()));
        // A short text: a one-byte length, then as any text (BIFF8) or
        // the bytes alone (BIFF5).
        b += biff5 ? sheetName.toLatin1() : unicodeString(sheetName).mid(2);
        write(out, BoundSheet, b);
    }
    if (!m_strings.isEmpty()) {
        Splitter s(recordLimit, narrowContinuations);
        // Writes the string count twice: once as the total and once as the unique count.
        u32(s.bodies.last(), quint32(m_strings.size()));
        u32(s.bodies.last(), quint32(m_strings.size()));
        for (const Shared &shared : m_strings) {
            const bool wide = isWide(shared.text);
            // Header and first character stay in one record.
            s.keepTogether(3 + (shared.runs ? 2 : 0) + (shared.phoneticBytes ? 4 : 0) +
                           (wide ? 2 : 1));
            QByteArray &body = s.bodies.last();
            u16(body, quint16(shared.text.size()));
            u8(body, quint8((wide ? 0x01 : 0) | (shared.phoneticBytes ? 0x04 : 0) |
                            (shared.runs ? 0x08 : 0)));
            if (shared.runs)
                u16(body, quint16(shared.runs));
            if (shared.phoneticBytes)
                u32(body, quint32(shared.phoneticBytes));
            // Characters that spill over repeat their flag. The runs and phonetic bytes after them
            // spill through bytes() without a flag.
            s.chars(shared.text, wide);
            QByteArray runs;
            // Each run is 4 bytes: r and then 0.
            for (int r = 0; r < shared.runs; ++r) {
                u16(runs, quint16(r));
                u16(runs, 0);
            }
            s.bytes(runs);
            // Only the size of the phonetic block matters here. It is filled with one repeated
            // byte.
            s.bytes(QByteArray(shared.phoneticBytes, '\x5A'));
        }
        write(out, Sst, s.bodies.first());
        for (qsizetype i = 1; i < s.bodies.size(); ++i)
            write(out, Continue, s.bodies.at(i));
    }
    write(out, Eof, {});

    // Now that the globals' length is known, the offset of the sheet BOF about to be written is
    // patched into BoundSheet.
    qToLittleEndian(quint32(out.size()), out.data() + sheetOffsetAt);
    write(out, Bof, bof(biffVersion, 0x0010));
    for (const Raw &r : m_sheet)
        write(out, r.type, r.body);
    write(out, Eof, {});
    return out;
}

QByteArray XlsBook::file() const
{
    // The stream's name depends on biffVersion.
    return smpos::CompoundFile::withStream(biffVersion == 0x0500 ? u"Book"_s : u"Workbook"_s,
                                           stream());
}

QString XlsBook::save(const QTemporaryDir &dir, const QString &name) const
{
    const QString path = dir.filePath(name);
    QFile out(path);
    // An empty path means the file could not be opened or written.
    if (!out.open(QIODevice::WriteOnly) || out.write(file()) < 0)
        return QString();
    return path;
}

QByteArray compoundFile(const QString &name, const QByteArray &stream, int sectorShift)
{
    const qsizetype sector = qsizetype(1) << sectorShift;
    constexpr int Mini = 64;
    // A stream under 4096 bytes goes into 64-byte mini sectors held in the root entry's data. For
    // example, 1000 bytes needs 16 mini sectors, or 1024 bytes, which fill sectors 3 and 4 when
    // sectors are 512 bytes.
    const bool mini = stream.size() < 4096;
    const auto miniSectors = quint32((stream.size() + Mini - 1) / Mini);
    const qsizetype data = mini ? miniSectors * Mini : stream.size();
    const auto dataSectors = quint32((data + sector - 1) / sector);
    // Sector 0 holds the allocation table, 1 the directory, 2 the mini
    // allocation table, then the data: the mini stream or the stream.
    const quint32 first = 3;
    // One sector of the allocation table or of the mini table holds sector / 4 entries. Anything
    // that needs more gives an empty result.
    if (first + dataSectors > sector / 4 || miniSectors > sector / 4)
        return QByteArray();

    QByteArray out("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(QByteArray(16, '\0'));
    XlsBook::u16(out, 0x003E);
    XlsBook::u16(out, sectorShift == 12 ? 4 : 3);
    XlsBook::u16(out, 0xFFFE);
    XlsBook::u16(out, quint16(sectorShift));
    XlsBook::u16(out, 6);
    out.append(QByteArray(6, '\0'));
    XlsBook::u32(out, sectorShift == 12 ? 1 : 0); // directory sectors
    XlsBook::u32(out, 1);                         // allocation table sectors
    XlsBook::u32(out, 1);                         // directory
    XlsBook::u32(out, 0);
    XlsBook::u32(out, 4096);
    XlsBook::u32(out, mini ? 2 : EndOfChain); // mini allocation table
    XlsBook::u32(out, mini ? 1 : 0);
    XlsBook::u32(out, EndOfChain);
    XlsBook::u32(out, 0);
    XlsBook::u32(out, 0);
    // The header's sector list names sector 0 as the only allocation table sector, and its other
    // 108 slots stay free.
    for (int i = 1; i < 109; ++i)
        XlsBook::u32(out, FreeSector);
    // The header fields come to exactly 512 bytes. With 4096-byte sectors, zeros fill out the rest
    // of sector 0's span.
    out.append(QByteArray(sector - out.size(), '\0'));

    QList<quint32> fat(sector / 4, FreeSector);
    fat[0] = FatSector;
    fat[1] = EndOfChain;
    fat[2] = EndOfChain;
    // Chains the data sectors 3, 4 and onward, ending the last one with EndOfChain.
    for (quint32 i = 0; i < dataSectors; ++i)
        fat[first + i] = i + 1 == dataSectors ? EndOfChain : first + i + 1;
    for (const quint32 e : fat)
        XlsBook::u32(out, e);

    QByteArray directory;
    directory +=
        directoryEntry(u"Root Entry"_s, 5, 1, mini ? first : EndOfChain, mini ? quint32(data) : 0);
    // The stream starts at mini sector 0 in the mini case and at sector 3 otherwise. Its size is
    // always the real, unrounded one.
    directory += directoryEntry(name, 2, NoStream, mini ? 0 : first, quint32(stream.size()));
    // Entries are 128 bytes, so empty ones fill the directory sector: four per 512-byte sector.
    while (directory.size() < sector)
        directory += directoryEntry(QString(), 0, NoStream, 0, 0);
    out += directory;

    QList<quint32> miniFat(sector / 4, FreeSector);
    // Chains mini sectors 0 to miniSectors - 1. The table stays all free when the stream is not
    // mini.
    for (quint32 i = 0; i < miniSectors && mini; ++i)
        miniFat[i] = i + 1 == miniSectors ? EndOfChain : i + 1;
    for (const quint32 e : miniFat)
        XlsBook::u32(out, e);

    QByteArray content = stream;
    // Pads the stream to whole sectors. In the mini case, the stream's mini sectors lie back to
    // back, so the raw bytes already form the mini stream.
    content.append(QByteArray(qsizetype(dataSectors) * sector - stream.size(), '\0'));
    return out + content;
}
