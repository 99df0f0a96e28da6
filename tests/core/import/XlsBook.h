#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QTemporaryDir;

// Hand-made Excel 97 (BIFF8) workbooks for the reader tests, written record
// by record so that a test can hand the reader the layouts other programs
// write: shared texts split over CONTINUE records at any record size, with
// formatting runs and phonetic data, every kind of cell record, formula
// results with the STRING record after them, and records that are damaged.
// The workbook has one worksheet, named sheetName.
class XlsBook
{
public:
    enum Record : quint16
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
        Xf = 0x00E0,
        Sst = 0x00FC,
        LabelSst = 0x00FD,
        Blank = 0x0201,
        Number = 0x0203,
        Label = 0x0204,
        BoolErr = 0x0205,
        String = 0x0207,
        ShrFmla = 0x04BC,
        Rk = 0x027E,
        Format = 0x041E,
        Bof = 0x0809
    };

    // The cell format of plain cells: the first after the 15 style formats.
    static constexpr quint16 PlainXf = 15;

    QString sheetName = QStringLiteral("sheet1");
    // The version in the BOF records: 0x0600 is BIFF8, Excel 97 to 2003;
    // 0x0500 is BIFF5, Excel 5 and 95, whose stream is named Book and whose
    // texts are bytes in the code page (no shared texts then).
    quint16 biffVersion = 0x0600;
    quint16 codePage = 1200;
    // The longest record body written; Excel's is 8224. Shared texts and
    // formula texts go on in CONTINUE records past it.
    int recordLimit = 8224;
    // Whether a text that goes on in a CONTINUE record is written there one
    // byte a character when that piece allows it, as Excel does, rather
    // than in the width it began with.
    bool narrowContinuations = false;

    // A shared text and its index. Formatting runs (4 bytes each) and
    // phonetic data follow its characters, as Excel writes them for texts
    // with mixed fonts or furigana.
    quint32 addString(const QString &text, int runs = 0, int phoneticBytes = 0);
    // A cell format showing the number format code under the given index;
    // built-in formats (below 164) need no code. Returns the cell format.
    quint16 addFormat(quint16 formatIndex, const QString &code = {});
    void setDate1904(bool on) { m_date1904 = on; }

    // A record of the workbook globals, before the sheet list, or of the
    // worksheet, in the order written.
    void globalsRecord(quint16 type, const QByteArray &body);
    void sheetRecord(quint16 type, const QByteArray &body);

    void text(int row, int column, const QString &text); // LABELSST
    void number(int row, int column, double value, quint16 xf = PlainXf);
    void rk(int row, int column, quint32 rk, quint16 xf = PlainXf);
    void boolErr(int row, int column, quint8 value, bool error);
    // A formula whose cached result is a number, a text (the STRING record
    // after it, split at recordLimit), true or false, or an error code.
    void formulaNumber(int row, int column, double value, quint16 xf = PlainXf);
    void formulaText(int row, int column, const QString &text);
    void formulaBool(int row, int column, bool value);
    void formulaError(int row, int column, quint8 code);
    // The FORMULA record alone, with its eight result bytes as given and
    // its parsed tokens; by default the integer 3.
    void formula(int row, int column, const QByteArray &result, quint16 xf = PlainXf,
                 const QByteArray &tokens = QByteArray("\x1E\x03\x00", 3));

    // The Workbook stream, and the whole compound file.
    QByteArray stream() const;
    QByteArray file() const;
    // Writes the file into dir and returns its path.
    QString save(const QTemporaryDir &dir, const QString &name = QStringLiteral("book.xls")) const;

    static QByteArray cellHead(int row, int column, quint16 xf);
    static void u8(QByteArray &b, quint8 v);
    static void u16(QByteArray &b, quint16 v);
    static void u32(QByteArray &b, quint32 v);
    static void f64(QByteArray &b, double v);
    // An XLUnicodeString: length, the one-or-two-byte flag, the characters.
    static QByteArray unicodeString(const QString &text);

private:
    struct Raw
    {
        quint16 type;
        QByteArray body;
    };
    struct Shared
    {
        QString text;
        int runs;
        int phoneticBytes;
    };

    static void write(QByteArray &out, quint16 type, const QByteArray &body);

    QList<Shared> m_strings;
    QList<std::pair<quint16, QString>> m_formats; // number format index, code
    QList<quint16> m_xfFormats;                   // own cell formats' number formats
    QList<Raw> m_globals;
    QList<Raw> m_sheet;
    bool m_date1904 = false;
};

// A compound file of one stream with sectors of 2^sectorShift bytes (9 for
// version 3, 12 for version 4). A stream under 4096 bytes goes into the
// mini stream, as some programs write workbooks of a few cells: mini
// sectors of 64 bytes inside the root entry's stream, chained by the mini
// allocation table. Empty when the stream needs more than one sector of
// the allocation table.
QByteArray compoundFile(const QString &name, const QByteArray &stream, int sectorShift = 9);
