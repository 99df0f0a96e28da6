#include "core/base/AppError.h"
#include "core/grid/CellText.h"
#include "core/grid/GridExport.h"
#include "core/grid/GridModel.h"
#include "core/grid/RecordSetModel.h"
#include "core/grid/XlsWriter.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <freexl.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

using Footer = GridColumn::Footer;
using Table = QList<QStringList>;

QList<GridColumn> columns()
{
    return {
        {u"goodsid"_s, u"商品编码"_s, {}, Footer::fixed(u"合计："_s)},
        {u"goodsname"_s, u"商品品名"_s, {}, Footer::count(u"0个品种"_s)},
        {u"cnum"_s, u"库存信息|数量"_s, {}, Footer::sum()},
        {u"cmoney"_s, u"库存信息|金额"_s, u"￥0.00"_s, Footer::sum()},
        {u"remark"_s, u"备注"_s, {}, {}},
    };
}

// A small goods grid with Chinese text, money, a two-level title, an empty
// cell and text that HTML must escape; or the same grid without a result.
GridSnapshot snapshot(bool withRows = true)
{
    RecordSetModel rows;
    if (withRows) {
        rows.setRecordSet(RecordSet(
            QStringList{u"goodsid"_s, u"goodsname"_s, u"cnum"_s, u"cmoney"_s, u"remark"_s},
            QList<QVariantList>{
                {u"001"_s, u"可口可乐"_s, 3, 7.5, QVariant()},
                {u"002"_s, u"雪碧 500ml"_s, -2, 1234.5, u"买一送一 <限时> & 包邮"_s},
            }));
    }
    GridModel grid;
    grid.setColumns(columns());
    grid.setSourceModel(&rows);
    QList<int> all;
    for (int row = 0; row < grid.rowCount(); ++row)
        all << row;
    return grid.snapshot({0, 1, 2, 3, 4}, all);
}

QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray expected(const QString &name)
{
    return readAll(QStringLiteral(SMPOS_EXPECTED_DIR) + u'/' + name);
}

// Each cell of the only worksheet, as text ("" for an empty cell), with the
// kind freexl read: i(nteger), d(ouble), t(ext) or n(ull).
struct XlsSheet
{
    Table texts;
    QStringList kinds; // one string per row, one letter per cell
    QString error;
};

XlsSheet readXls(const QString &fileName)
{
    XlsSheet sheet;
    const void *handle = nullptr;
    int rc = freexl_open(QFile::encodeName(fileName).constData(), &handle);
    if (rc != FREEXL_OK) {
        sheet.error = u"freexl_open: %1"_s.arg(rc);
        return sheet;
    }
    unsigned int count = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    rc = freexl_select_active_worksheet(handle, 0);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (count != 1 || rc != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
        sheet.error = u"sheets: %1, select: %2"_s.arg(count).arg(rc);
        freexl_close(handle);
        return sheet;
    }
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList texts;
        QString kinds;
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                texts << u"?"_s;
                kinds += u'?';
                continue;
            }
            switch (v.type) {
            case FREEXL_CELL_INT:
                texts << QString::number(v.value.int_value);
                kinds += u'i';
                break;
            case FREEXL_CELL_DOUBLE:
                // 17 digits tell every double apart: the value read back is
                // the value written, not one close to it.
                texts << QString::number(v.value.double_value, 'g', 17);
                kinds += u'd';
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                texts << QString::fromUtf8(v.value.text_value);
                kinds += u't';
                break;
            case FREEXL_CELL_NULL:
                texts << QString();
                kinds += u'n';
                break;
            default:
                texts << u"?"_s;
                kinds += u'?';
            }
        }
        sheet.texts << texts;
        sheet.kinds << kinds;
    }
    freexl_close(handle);
    return sheet;
}

QByteArray unzipped(const QString &zip, const QString &member)
{
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, zip, member});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

// The look of a cell in an .xlsx, resolved through styles.xml.
struct XlsxStyle
{
    bool bold = false;
    QString fill;         // the solid fill's colour, "FFFFFF00"; empty for none
    QString numberFormat; // the format code; empty for General
};

// The first worksheet of an .xlsx as a table of cell texts, and its cells'
// types ("n" number, "s" text).
struct XlsxSheet
{
    Table texts;
    QMap<QString, QString> types; // by cell reference, "A1"
    QStringList numberFormats;
    QMap<QString, int> styles; // by cell reference
    QList<XlsxStyle> cellStyles;

    XlsxStyle style(const QString &ref) const { return cellStyles.value(styles.value(ref)); }
};

XlsxSheet readXlsx(const QString &fileName)
{
    XlsxSheet sheet;
    QStringList shared;
    QXmlStreamReader strings(unzipped(fileName, u"xl/sharedStrings.xml"_s));
    while (!strings.atEnd()) {
        strings.readNext();
        if (strings.isStartElement() && strings.name() == u"si")
            shared << strings.readElementText(QXmlStreamReader::IncludeChildElements);
    }

    QXmlStreamReader xml(unzipped(fileName, u"xl/worksheets/sheet1.xml"_s));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"c")
            continue;
        const QString ref = xml.attributes().value(u"r"_s).toString();
        const QString type = xml.attributes().value(u"t"_s).toString();
        sheet.styles.insert(ref, xml.attributes().value(u"s"_s).toInt());
        QString text;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v" || xml.name() == u"is")
                text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                xml.skipCurrentElement();
        }
        if (type == u"s")
            text = shared.value(text.toInt());
        int col = 0;
        qsizetype i = 0;
        for (; i < ref.size() && ref.at(i).isLetter(); ++i)
            col = col * 26 + (ref.at(i).unicode() - 'A' + 1);
        const int row = ref.mid(i).toInt() - 1;
        while (sheet.texts.size() <= row)
            sheet.texts << QStringList();
        QStringList &cells = sheet.texts[row];
        while (cells.size() < col)
            cells << QString();
        if ((type.isEmpty() || type == u"n") && !text.isEmpty())
            text = QString::number(text.toDouble(), 'g', 17);
        cells[col - 1] = text;
        sheet.types.insert(ref, type == u"s" || type == u"inlineStr" || type == u"str" ? u"s"_s
                                                                                       : u"n"_s);
    }

    // Fonts, fills and number formats, and the cell formats (xf) that pick
    // one of each.
    QMap<int, QString> formatCodes;
    QList<bool> boldFonts;
    QStringList fills;
    QString section;
    QXmlStreamReader styles(unzipped(fileName, u"xl/styles.xml"_s));
    while (!styles.atEnd()) {
        styles.readNext();
        if (!styles.isStartElement())
            continue;
        const QXmlStreamAttributes a = styles.attributes();
        const auto name = styles.name();
        if (name == u"fonts" || name == u"fills" || name == u"cellXfs" || name == u"cellStyleXfs") {
            section = name.toString();
        } else if (name == u"numFmt") {
            sheet.numberFormats << a.value(u"formatCode"_s).toString();
            formatCodes.insert(a.value(u"numFmtId"_s).toInt(), sheet.numberFormats.last());
        } else if (section == u"fonts" && name == u"font") {
            boldFonts << false;
        } else if (section == u"fonts" && name == u"b") {
            boldFonts.last() = true;
        } else if (section == u"fills" && name == u"fill") {
            fills << QString();
        } else if (section == u"fills" && name == u"fgColor") {
            fills.last() = a.value(u"rgb"_s).toString();
        } else if (section == u"cellXfs" && name == u"xf") {
            XlsxStyle s;
            s.bold = boldFonts.value(a.value(u"fontId"_s).toInt());
            s.fill = fills.value(a.value(u"fillId"_s).toInt());
            s.numberFormat = formatCodes.value(a.value(u"numFmtId"_s).toInt());
            sheet.cellStyles << s;
        }
    }
    return sheet;
}

// Pads the rows of a read-back table to the grid's columns, as readers
// leave trailing empty cells out.
Table padded(Table t, int columns = 5)
{
    for (QStringList &row : t) {
        while (row.size() < columns)
            row << QString();
    }
    return t;
}

struct HtmlCell
{
    QString tag;
    QString text; // a <br> as a line break
    QString rowspan;
    QString colspan;
    QString bgcolor;
    QString align;
    QString style;
    QString sdnum;
    QStringList breakStyles; // the style of each <br>
};
using HtmlRows = QList<QList<HtmlCell>>;

HtmlRows readHtml(const QByteArray &html, QString *error)
{
    HtmlRows rows;
    QXmlStreamReader xml(html);
    int tables = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"table")
            ++tables;
        if (xml.name() == u"tr")
            rows.append(QList<HtmlCell>());
        if (xml.name() == u"th" || xml.name() == u"td") {
            HtmlCell c;
            c.tag = xml.name().toString();
            const QXmlStreamAttributes a = xml.attributes();
            c.rowspan = a.value(u"rowspan"_s).toString();
            c.colspan = a.value(u"colspan"_s).toString();
            c.bgcolor = a.value(u"bgcolor"_s).toString();
            c.align = a.value(u"align"_s).toString();
            c.style = a.value(u"style"_s).toString();
            c.sdnum = a.value(u"sdnum"_s).toString();
            for (int depth = 1; depth > 0 && !xml.atEnd();) {
                xml.readNext();
                if (xml.isCharacters()) {
                    c.text += xml.text();
                } else if (xml.isStartElement()) {
                    ++depth;
                    if (xml.name() == u"br") {
                        c.text += u'\n';
                        c.breakStyles << xml.attributes().value(u"style"_s).toString();
                    }
                } else if (xml.isEndElement()) {
                    --depth;
                }
            }
            rows.last().append(c);
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    else if (tables != 1)
        *error = u"%1 tables"_s.arg(tables);
    return rows;
}

QStringList texts(const QList<HtmlCell> &cells)
{
    QStringList out;
    for (const HtmlCell &c : cells)
        out << c.text;
    return out;
}

// Cells that readers get wrong: Chinese, money, values that round across a
// sign or to zero, whole numbers about the 30-bit limit of RK records, ids
// and texts that look like numbers or formulas, tabs, line breaks, quotes,
// HTML's special characters, a text beyond Excel's cell limit and one whose
// emoji straddles that limit.
const QString LongText = u"long text."_s.repeated(4000);
const QString EmojiText = QString(CellText::ExcelLimit - 1, u'中') + u"\U0001F600尾"_s;

GridSnapshot trickyGrid()
{
    RecordSetModel rows;
    const QVariant none;
    rows.setRecordSet(RecordSet(
        QStringList{u"code"_s, u"name"_s, u"money"_s, u"price"_s, u"rate"_s, u"qty"_s, u"diff"_s},
        QList<QVariantList>{
            {u"000123"_s, u"可口可乐"_s, 1234.5, 1234.5, 2.675, 536870911, -5.0},
            {u"1e5"_s, u"雪碧\t500ml"_s, -0.005, -0.004, -0.005, 536870912, 0.004},
            {u"A01"_s, u"第一行\n第二行"_s, 0.0, 1234567.891, -0.004, 1000000000, 0.0},
            {u"-5"_s, u"他说\"好\""_s, 7.5, 0.5, 1.005, -536870912, -0.004},
            {u"=1+1"_s, u"<限时> & 包邮"_s, none, none, none, -536870913, none},
            {u"@SUM(1)"_s, u"=HYPERLINK(\"http://example.com\",\"点我\")"_s, none, none, none,
             qlonglong(1) << 40, none},
            {u"+86"_s, LongText, none, none, none, none, none},
            {u"B02"_s, EmojiText, none, none, none, none, none},
        }));
    GridModel grid;
    grid.setColumns({
        {u"code"_s, u"编码"_s, {}, Footer::fixed(u"合计："_s)},
        {u"name"_s, u"名称"_s, {}, Footer::count(u"0条记录"_s)},
        {u"money"_s, u"金额"_s, u"￥0.00"_s, Footer::sum()},
        {u"price"_s, u"单价"_s, u",0.00"_s, Footer::sum()},
        {u"rate"_s, u"比率"_s, u"0.00"_s, {}},
        {u"qty"_s, u"数量"_s, {}, {}},
        {u"diff"_s, u"差额"_s, u"0.00;(0.00);零"_s, Footer::sum()},
    });
    grid.setSourceModel(&rows);
    QList<int> all;
    for (int row = 0; row < grid.rowCount(); ++row)
        all << row;
    return grid.snapshot({0, 1, 2, 3, 4, 5, 6}, all);
}

// Rows of a CSV file as LibreOffice writes it: commas, fields with commas,
// quotes or line breaks in double quotes, rows ended by a line feed.
Table parseCsv(const QString &csv)
{
    Table rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv.at(i);
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < csv.size() && csv.at(i + 1) == u'"')
                field += csv.at(++i);
            else
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\n') {
            rows << (row << field);
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    if (!row.isEmpty() || !field.isEmpty())
        rows << (row << field);
    return rows;
}

// An export opened in LibreOffice and saved as CSV, every cell as it shows
// it. The .txt is read as a spreadsheet reads a tab-separated file: the
// names column with its usual guessing (so a formula there would be
// evaluated), the others as text (so ids and shown numbers stay as written).
// Each run has its own profile, so that parallel runs do not collide.
Table readByLibreOffice(const QString &file, ExportFormat format, const QString &profile,
                        QString *error)
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    if (soffice.isEmpty()) {
        *error = u"soffice not found: install libreoffice-calc-nogui"_s;
        return {};
    }
    QStringList args{u"-env:UserInstallation="_s + QUrl::fromLocalFile(profile).toString(),
                     u"--headless"_s, u"--norestore"_s};
    if (format == ExportFormat::Text)
        args << u"--infilter=Text - txt - csv (StarCalc):9,34,76,1,1/2/2/1/3/2/4/2/5/2/6/2/7/2"_s;
    else if (format == ExportFormat::Html)
        args << u"--infilter=HTML (StarCalc)"_s;
    const QString outDir = QFileInfo(file).absolutePath() + u"/csv"_s;
    args << u"--convert-to"_s << u"csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"_s
         << u"--outdir"_s << outDir << file;

    QProcess office;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // English number reading, whatever the machine's language.
    env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    office.setProcessEnvironment(env);
    office.setProcessChannelMode(QProcess::MergedChannels);
    office.start(soffice, args);
    if (!office.waitForFinished(300000) || office.exitCode() != 0) {
        *error = u"soffice failed: "_s + QString::fromLocal8Bit(office.readAll());
        return {};
    }
    QFile csv(outDir + u'/' + QFileInfo(file).completeBaseName() + u".csv"_s);
    if (!csv.open(QIODevice::ReadOnly)) {
        *error = u"no CSV: "_s + QString::fromLocal8Bit(office.readAll());
        return {};
    }
    return parseCsv(QString::fromUtf8(csv.readAll()));
}

// What a cell of Excel's formats can hold of a text.
QString excelCut(const QString &text)
{
    if (text.size() <= 32767)
        return text;
    return text.left(text.at(32766).isHighSurrogate() ? 32766 : 32767);
}

// Every cell of the grid as it shows: the titles (as texts), the rows and the
// footer.
QList<QList<GridSnapshot::Cell>> allCells(const GridSnapshot &grid)
{
    QList<GridSnapshot::Cell> titles;
    for (const GridSnapshot::Column &c : grid.columns)
        titles.append({DisplayFormat::Kind::Text, c.title, 0, {}});
    return QList<QList<GridSnapshot::Cell>>{titles} + grid.rows +
           QList<QList<GridSnapshot::Cell>>{grid.footer};
}

bool isNumber(const GridSnapshot::Cell &cell)
{
    return cell.kind == DisplayFormat::Kind::Integer || cell.kind == DisplayFormat::Kind::Number;
}

// A number in .htm is only its shown text, which a reader takes for the
// number it spells and shows in its own way ("1,234.50" as 1234.5, "(5.00)"
// as -5); such cells are compared as the numbers they spell.
QString spelledNumber(const QString &text)
{
    static const QRegularExpression plain(u"^(\\()?(-?[0-9,]*\\.?[0-9]*)(\\))?$"_s);
    const QRegularExpressionMatch m = plain.match(text);
    if (!m.hasMatch() || m.captured(1).isEmpty() != m.captured(3).isEmpty())
        return text;
    bool ok = false;
    const double value = m.captured(2).remove(u',').toDouble(&ok);
    if (!ok)
        return text;
    return QString::number(m.captured(1).isEmpty() ? value : -value, 'g', 15);
}

// The grid as it shows, as each format's reader should show it back: .xls
// and .xlsx keep at most Excel's 32,767 characters of a text; .txt gives
// texts that look like formulas a leading apostrophe; in .htm, as in any
// HTML, a tab is white space, and numbers are compared as numbers.
Table shownAfterExport(const GridSnapshot &grid, ExportFormat format)
{
    Table t;
    for (const QList<GridSnapshot::Cell> &row : allCells(grid)) {
        QStringList texts;
        for (const GridSnapshot::Cell &cell : row) {
            QString text = cell.text;
            switch (format) {
            case ExportFormat::Xls:
            case ExportFormat::Xlsx:
                text = excelCut(text);
                break;
            case ExportFormat::Text:
                if (!isNumber(cell) && !text.isEmpty() && u"=+-@"_s.contains(text.front()))
                    text.prepend(u'\'');
                break;
            case ExportFormat::Html:
                text = isNumber(cell) ? spelledNumber(text) : text.replace(u'\t', u' ');
                break;
            }
            texts << text;
        }
        t << texts;
    }
    return t;
}

const QStringList Titles{u"商品编码"_s, u"商品品名"_s, u"库存信息|数量"_s, u"库存信息|金额"_s,
                         u"备注"_s};

} // namespace

Q_DECLARE_METATYPE(ExportFormat)

// Grid export in each format, read back the way another program would.
class TestGridExport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void fileNameFor_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<QString>("written");
        QTest::newRow("text without extension")
            << u"/tmp/报表"_s << ExportFormat::Text << u"/tmp/报表.txt"_s;
        QTest::newRow("upper-case XLS kept")
            << u"/tmp/a.XLS"_s << ExportFormat::Xls << u"/tmp/a.XLS"_s;
        QTest::newRow("other extension kept, ours added")
            << u"/tmp/a.txt"_s << ExportFormat::Html << u"/tmp/a.txt.htm"_s;
        QTest::newRow("xlsx looks at four characters")
            << u"/tmp/a.xls"_s << ExportFormat::Xlsx << u"/tmp/a.xls.xlsx"_s;
        QTest::newRow("xlsx kept") << u"/tmp/a.XlsX"_s << ExportFormat::Xlsx << u"/tmp/a.XlsX"_s;
        // Only the last characters count, dot or not.
        QTest::newRow("ending without a dot")
            << u"/tmp/ahtm"_s << ExportFormat::Html << u"/tmp/ahtm"_s;
    }

    void fileNameFor()
    {
        QFETCH(QString, chosen);
        QFETCH(ExportFormat, format);
        QFETCH(QString, written);
        QCOMPARE(GridExport::fileNameFor(chosen, format), written);
    }

    // The text format byte for byte, written over a longer file.
    void textBytes()
    {
        const QString file = path(u"grid.txt"_s);
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(4096, 'x'));
        }
        GridExport::write(snapshot(), file, ExportFormat::Text);
        QCOMPARE(readAll(file), expected(u"grid.txt"_s));
    }

    // One cell of the text file: quoted where it holds a tab, a line break
    // or a quote; a text that a spreadsheet would evaluate gets a leading
    // apostrophe; numbers, negative ones too, stay as they are.
    void textField_data()
    {
        using Kind = DisplayFormat::Kind;
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << Kind::Text << u"可口可乐 500ml"_s << u"可口可乐 500ml"_s;
        QTest::newRow("tab") << Kind::Text << u"雪碧\t500ml"_s << u"\"雪碧\t500ml\""_s;
        QTest::newRow("line feed") << Kind::Text << u"第一行\n第二行"_s << u"\"第一行\n第二行\""_s;
        QTest::newRow("CR LF") << Kind::Text << u"a\r\nb"_s << u"\"a\r\nb\""_s;
        QTest::newRow("quotes doubled") << Kind::Text << u"他说\"好\""_s << u"\"他说\"\"好\"\"\""_s;
        QTest::newRow("=") << Kind::Text << u"=1+1"_s << u"'=1+1"_s;
        QTest::newRow("+") << Kind::Text << u"+86"_s << u"'+86"_s;
        QTest::newRow("- in a text") << Kind::Text << u"-5"_s << u"'-5"_s;
        QTest::newRow("@") << Kind::Text << u"@SUM(1)"_s << u"'@SUM(1)"_s;
        QTest::newRow("formula with quotes") << Kind::Text << u"=HYPERLINK(\"http://a\")"_s
                                             << u"\"'=HYPERLINK(\"\"http://a\"\")\""_s;
        QTest::newRow("= inside") << Kind::Text << u"a=b"_s << u"a=b"_s;
        QTest::newRow("negative integer") << Kind::Integer << u"-2"_s << u"-2"_s;
        QTest::newRow("negative money") << Kind::Number << u"-￥3.46"_s << u"-￥3.46"_s;
    }

    void textField()
    {
        QFETCH(DisplayFormat::Kind, kind);
        QFETCH(QString, text);
        QFETCH(QString, field);
        GridSnapshot grid;
        grid.columns.append({u"备注"_s, 0});
        grid.rows.append({{kind, text, -1, {}}});
        QCOMPARE(GridExport::text(grid), "\xEF\xBB\xBF" + (u"备注\r\n"_s + field).toUtf8());
    }

    void htmlTable()
    {
        const QString file = path(u"grid.htm"_s);
        GridExport::write(snapshot(), file, ExportFormat::Html);
        const QByteArray bytes = readAll(file);
        QVERIFY(bytes.contains("charset=utf-8"));
        QString error;
        const HtmlRows rows = readHtml(bytes, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(rows.size(), 5);

        // Two header rows: the band once over its two columns, the plain
        // titles over both rows.
        QCOMPARE(texts(rows.at(0)),
                 (QStringList{u"商品编码"_s, u"商品品名"_s, u"库存信息"_s, u"备注"_s}));
        QCOMPARE(rows.at(0).at(0).rowspan, u"2"_s);
        QCOMPARE(rows.at(0).at(2).colspan, u"2"_s);
        QVERIFY(rows.at(0).at(2).rowspan.isEmpty());
        QCOMPARE(rows.at(0).at(3).rowspan, u"2"_s);
        QCOMPARE(texts(rows.at(1)), (QStringList{u"数量"_s, u"金额"_s}));
        QCOMPARE(rows.at(1).at(0).tag, u"th"_s);

        QCOMPARE(texts(rows.at(2)),
                 (QStringList{u"001"_s, u"可口可乐"_s, u"3"_s, u"￥7.50"_s, QString()}));
        QCOMPARE(texts(rows.at(3)), (QStringList{u"002"_s, u"雪碧 500ml"_s, u"-2"_s, u"￥1234.50"_s,
                                                 u"买一送一 <限时> & 包邮"_s}));
        QCOMPARE(rows.at(3).at(3).align, u"right"_s);
        QVERIFY(rows.at(3).at(1).align.isEmpty());
        // Texts are marked as text, for Excel and WPS and for LibreOffice;
        // numbers and empty cells are not.
        const QString asText = u"mso-number-format:\"\\@\""_s;
        QCOMPARE(rows.at(3).at(0).style, asText);
        QCOMPARE(rows.at(3).at(0).sdnum, u"2052;0;@"_s);
        QVERIFY(rows.at(3).at(2).style.isEmpty());
        QVERIFY(rows.at(3).at(2).sdnum.isEmpty());
        QVERIFY(rows.at(2).at(4).style.isEmpty());

        // The footer is the body's last row: readers drop a <tfoot>.
        QVERIFY(!bytes.contains("<tfoot"));
        QVERIFY(bytes.indexOf("合计：") < bytes.indexOf("</tbody>"));
        QCOMPARE(texts(rows.at(4)),
                 (QStringList{u"合计："_s, u"2个品种"_s, u"1"_s, u"￥1242.00"_s, QString()}));
        for (const HtmlCell &c : rows.at(4))
            QCOMPARE(c.bgcolor.toUpper(), u"#FFFF00"_s);
        QCOMPARE(rows.at(4).at(0).style, asText);
    }

    // Every cell of the tricky grid whole in the page, however long; line
    // breaks as breaks that Excel keeps inside the cell; tabs, quotes and
    // <&> as they are.
    void htmlKeepsEveryCellWhole()
    {
        const GridSnapshot grid = trickyGrid();
        const QString file = path(u"tricky.htm"_s);
        GridExport::write(grid, file, ExportFormat::Html);
        QString error;
        const HtmlRows rows = readHtml(readAll(file), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QList<QList<GridSnapshot::Cell>> cells = allCells(grid);
        QCOMPARE(rows.size(), cells.size());
        for (qsizetype r = 0; r < cells.size(); ++r) {
            QStringList shown;
            for (const GridSnapshot::Cell &c : cells.at(r))
                shown << c.text;
            QCOMPARE(texts(rows.at(r)), shown);
        }
        QCOMPARE(rows.at(8).at(1).text, EmojiText);
        QCOMPARE(rows.at(3).at(1).breakStyles, QStringList{u"mso-data-placement:same-cell"_s});
    }

    void xlsCells()
    {
        const QString file = path(u"grid.xls"_s);
        GridExport::write(snapshot(), file, ExportFormat::Xls);
        QVERIFY(readAll(file).startsWith("\xD0\xCF\x11\xE0"));
        const XlsSheet sheet = readXls(file);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        // Titles as they stand, bar included; integers as RK (read as
        // integers), other numbers as NUMBER, the empty cell blank, and the
        // footer's count and sums as numbers.
        QCOMPARE(sheet.texts, (Table{Titles,
                                     {u"001"_s, u"可口可乐"_s, u"3"_s, u"7.5"_s, QString()},
                                     {u"002"_s, u"雪碧 500ml"_s, u"-2"_s, u"1234.5"_s,
                                      u"买一送一 <限时> & 包邮"_s},
                                     {u"合计："_s, u"2"_s, u"1"_s, u"1242"_s, QString()}}));
        QCOMPARE(sheet.kinds, (QStringList{u"ttttt"_s, u"ttidn"_s, u"ttidt"_s, u"tiddn"_s}));
    }

    // Large enough that the sector table outgrows the file header and needs
    // its extension sectors.
    void xlsBeyondSevenMegabytes()
    {
        GridSnapshot big;
        for (int c = 0; c < 8; ++c)
            big.columns.append({u"列%1"_s.arg(c + 1), 0});
        GridSnapshot::Cell cell;
        cell.kind = DisplayFormat::Kind::Number;
        for (int r = 0; r < 65000; ++r) {
            QList<GridSnapshot::Cell> row;
            for (int c = 0; c < 8; ++c) {
                cell.number = r + c / 10.0;
                row.append(cell);
            }
            big.rows.append(row);
        }
        const QString file = path(u"big.xls"_s);
        GridExport::write(big, file, ExportFormat::Xls);
        QVERIFY(QFileInfo(file).size() > 109 * 128 * 512);

        const void *handle = nullptr;
        QCOMPARE(freexl_open(QFile::encodeName(file).constData(), &handle), FREEXL_OK);
        QCOMPARE(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
        unsigned int rows = 0;
        unsigned short cols = 0;
        QCOMPARE(freexl_worksheet_dimensions(handle, &rows, &cols), FREEXL_OK);
        QCOMPARE(rows, 65001u);
        QCOMPARE(int(cols), 8);
        FreeXL_CellValue v;
        QCOMPARE(freexl_get_cell_value(handle, 65000, 7, &v), FREEXL_OK);
        QCOMPARE(int(v.type), FREEXL_CELL_DOUBLE);
        QCOMPARE(v.value.double_value, 64999.7);
        QCOMPARE(freexl_get_cell_value(handle, 0, 7, &v), FREEXL_OK);
        QCOMPARE(QString::fromUtf8(v.value.text_value), u"列8"_s);
        freexl_close(handle);
    }

    void xlsRefusesMoreRowsThanASheetHolds()
    {
        GridSnapshot big;
        big.columns.append({u"列"_s, 0});
        big.rows.resize(XlsWriter::MaxRows - 1, QList<GridSnapshot::Cell>(1));
        big.footer.append({DisplayFormat::Kind::Text, u"合计："_s, 0, {}});
        const QString file = path(u"toobig.xls"_s);
        try {
            GridExport::write(big, file, ExportFormat::Xls);
            QFAIL("a sheet of 65537 rows was written");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(u".xlsx"_s), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(file));
        // One row fewer fits exactly.
        big.rows.removeLast();
        GridExport::write(big, file, ExportFormat::Xls);
        QVERIFY(QFile::exists(file));
    }

    // The values stored, read back by FreeXL and from the .xlsx's XML: every
    // number exactly as the grid holds it (17 digits), whole numbers at the
    // 30-bit limit of RK records and beyond it without wrapping, texts whole
    // up to Excel's cell limit and cut there on a character boundary.
    void storedValues_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::newRow("xls") << ExportFormat::Xls;
        QTest::newRow("xlsx") << ExportFormat::Xlsx;
    }

    void storedValues()
    {
        QFETCH(ExportFormat, format);
        GridSnapshot grid = trickyGrid();
        if (format == ExportFormat::Xls) {
            // FreeXL 1.0 reads a text over at most one CONTINUE record; the
            // texts longer than that are read back by LibreOffice below. One
            // that needs a CONTINUE takes their place.
            grid.rows.resize(7);
            grid.rows.last()[1].text = QString(6000, u'长');
        }
        Table expected{{}};
        for (const GridSnapshot::Column &c : grid.columns)
            expected[0] << c.title;
        QList<QList<GridSnapshot::Cell>> cells = grid.rows;
        cells << grid.footer;
        for (const QList<GridSnapshot::Cell> &row : std::as_const(cells)) {
            QStringList texts;
            for (const GridSnapshot::Cell &c : row)
                texts << (isNumber(c) ? QString::number(c.number, 'g', 17) : excelCut(c.text));
            expected << texts;
        }
        QCOMPARE(expected.at(1).at(5), u"536870911"_s);
        QCOMPARE(expected.at(6).at(5), u"1099511627776"_s);

        const QString file = path(u"values."_s + GridExport::extension(format));
        GridExport::write(grid, file, format);
        if (format == ExportFormat::Xlsx) {
            QCOMPARE(expected.at(7).at(1).size(), 32767);
            QCOMPARE(expected.at(8).at(1).size(), 32766);
            QCOMPARE(padded(readXlsx(file).texts, 7), expected);
            return;
        }
        const XlsSheet sheet = readXls(file);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.texts.size(), expected.size());
        for (qsizetype r = 0; r < expected.size(); ++r)
            QCOMPARE(sheet.texts.at(r), expected.at(r));
        // Whole numbers within 30 bits as RK (i), beyond as NUMBER (d):
        // 2^29 - 1, 2^29, 10^9, -2^29, -2^29 - 1, 2^40 in the sixth column.
        QCOMPARE(sheet.kinds,
                 (QStringList{u"ttttttt"_s, u"ttdddid"_s, u"ttddddd"_s, u"ttddddd"_s, u"ttdddid"_s,
                              u"ttnnndn"_s, u"ttnnndn"_s, u"ttnnnnn"_s, u"tiddnnd"_s}));
    }

    // Every export opened by LibreOffice shows each cell as the grid does:
    // the display formats in .xls and .xlsx, tabs, line breaks and quotes
    // inside one cell in .txt, the footer, ids with leading zeros and texts
    // that look like formulas kept as text in .htm and .txt.
    void readBackByLibreOffice_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::newRow("xls") << ExportFormat::Xls;
        QTest::newRow("xlsx") << ExportFormat::Xlsx;
        QTest::newRow("txt") << ExportFormat::Text;
        QTest::newRow("htm") << ExportFormat::Html;
    }

    void readBackByLibreOffice()
    {
        QFETCH(ExportFormat, format);
        GridSnapshot grid = trickyGrid();
        // LibreOffice's HTML reader breaks a text every 16K characters (and
        // takes minutes over it); htmlTable finds the long texts whole.
        if (format == ExportFormat::Html)
            grid.rows.resize(6);
        const QString ext = GridExport::extension(format);
        const QString file = path(u"office/tricky_"_s + ext + u'.' + ext);
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        GridExport::write(grid, file, format);

        QString error;
        Table read = readByLibreOffice(file, format, path(u"office/profile"_s), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Table expected = shownAfterExport(grid, format);
        if (format == ExportFormat::Html) {
            const QList<QList<GridSnapshot::Cell>> cells = allCells(grid);
            for (qsizetype r = 0; r < qMin(read.size(), cells.size()); ++r) {
                for (qsizetype c = 0; c < qMin(read.at(r).size(), cells.at(r).size()); ++c) {
                    if (isNumber(cells.at(r).at(c)))
                        read[r][c] = spelledNumber(read.at(r).at(c));
                }
            }
        }
        QCOMPARE(read.size(), expected.size());
        for (qsizetype r = 0; r < expected.size(); ++r)
            QCOMPARE(read.at(r), expected.at(r));
    }

    void xlsxCells()
    {
        const QString file = path(u"grid.xlsx"_s);
        GridExport::write(snapshot(), file, ExportFormat::Xlsx);
        const XlsxSheet sheet = readXlsx(file);
        QCOMPARE(padded(sheet.texts), (Table{Titles,
                                             {u"001"_s, u"可口可乐"_s, u"3"_s, u"7.5"_s, QString()},
                                             {u"002"_s, u"雪碧 500ml"_s, u"-2"_s, u"1234.5"_s,
                                              u"买一送一 <限时> & 包邮"_s},
                                             {u"合计："_s, u"2"_s, u"1"_s, u"1242"_s, QString()}}));
        QCOMPARE(sheet.types.value(u"C2"_s), u"n"_s);
        QCOMPARE(sheet.types.value(u"D3"_s), u"n"_s);
        QCOMPARE(sheet.types.value(u"B4"_s), u"n"_s);
        QCOMPARE(sheet.types.value(u"A2"_s), u"s"_s);
        // Numbers keep the grid's display formats, literal text quoted.
        QVERIFY2(sheet.numberFormats.contains(u"\"￥\"0.00"_s),
                 qPrintable(sheet.numberFormats.join(u" / "_s)));
        QVERIFY(sheet.numberFormats.contains(u"0\"个品种\""_s));
        // The titles bold; the footer bold on yellow, its blank cell too;
        // the rows plain, money in its format.
        for (const QString &ref : {u"A1"_s, u"E1"_s}) {
            QVERIFY2(sheet.style(ref).bold, qPrintable(ref));
            QVERIFY2(sheet.style(ref).fill.isEmpty(), qPrintable(ref));
        }
        for (const QString &ref : {u"A4"_s, u"B4"_s, u"C4"_s, u"D4"_s, u"E4"_s}) {
            QVERIFY2(sheet.style(ref).bold, qPrintable(ref));
            QCOMPARE(sheet.style(ref).fill, u"FFFFFF00"_s);
        }
        QCOMPARE(sheet.style(u"D4"_s).numberFormat, u"\"￥\"0.00"_s);
        for (const QString &ref : {u"A2"_s, u"D2"_s, u"E3"_s}) {
            QVERIFY2(!sheet.style(ref).bold, qPrintable(ref));
            QVERIFY2(sheet.style(ref).fill.isEmpty(), qPrintable(ref));
        }
        QCOMPARE(sheet.style(u"D2"_s).numberFormat, u"\"￥\"0.00"_s);
    }

    // An empty grid (no result, or never queried) exports completely: the
    // titles and the footer, no error.
    void emptyGrid_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<Table>("readBack");
        const QStringList xlsFooter{u"合计："_s, u"0"_s, u"0"_s, u"0"_s, QString()};
        QTest::newRow("xls") << ExportFormat::Xls << Table{Titles, xlsFooter};
        QTest::newRow("txt") << ExportFormat::Text << Table{};
        QTest::newRow("htm") << ExportFormat::Html
                             << Table{{u"商品编码"_s, u"商品品名"_s, u"库存信息"_s, u"备注"_s},
                                      {u"数量"_s, u"金额"_s},
                                      {u"合计："_s, u"0个品种"_s, u"0"_s, u"￥0.00"_s, QString()}};
        QTest::newRow("xlsx") << ExportFormat::Xlsx << Table{Titles, xlsFooter};
    }

    void emptyGrid()
    {
        QFETCH(ExportFormat, format);
        QFETCH(Table, readBack);
        const QString file = path(u"empty."_s + GridExport::extension(format));
        GridExport::write(snapshot(false), file, format);
        switch (format) {
        case ExportFormat::Text:
            QCOMPARE(readAll(file), expected(u"empty.txt"_s));
            break;
        case ExportFormat::Html: {
            QString error;
            const HtmlRows rows = readHtml(readAll(file), &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            Table t;
            for (const auto &row : rows)
                t << texts(row);
            QCOMPARE(t, readBack);
            break;
        }
        case ExportFormat::Xls: {
            const XlsSheet sheet = readXls(file);
            QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
            QCOMPARE(sheet.texts, readBack);
            break;
        }
        case ExportFormat::Xlsx:
            QCOMPARE(padded(readXlsx(file).texts), readBack);
            break;
        }
    }

    void unwritableFile_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::newRow("xls") << ExportFormat::Xls;
        QTest::newRow("txt") << ExportFormat::Text;
        QTest::newRow("htm") << ExportFormat::Html;
        QTest::newRow("xlsx") << ExportFormat::Xlsx;
    }

    void unwritableFile()
    {
        QFETCH(ExportFormat, format);
        const QString file = path(u"nosuch/folder/out."_s + GridExport::extension(format));
        try {
            GridExport::write(snapshot(), file, format);
            QFAIL("the export claimed to write into a missing folder");
        } catch (const AppError &e) {
            QVERIFY2(e.message().startsWith(u"无法写入文件“"_s + file + u"”："_s),
                     qPrintable(e.message()));
            QVERIFY(e.message().size() > file.size() + 10);
        }
    }
};

QTEST_APPLESS_MAIN(TestGridExport)
#include "tst_gridexport.moc"
