#include "base/AppError.h"
#include "grid/GridExport.h"
#include "grid/GridModel.h"
#include "grid/RecordSetModel.h"
#include "grid/XlsWriter.h"

#include <QFile>
#include <QProcess>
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
        rows.setRecordSet(std::make_unique<RecordSet>(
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
                texts << QString::number(v.value.double_value);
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

// The first worksheet of an .xlsx as a table of cell texts, and its cells'
// types ("n" number, "s" text).
struct XlsxSheet
{
    Table texts;
    QMap<QString, QString> types; // by cell reference, "A1"
    QStringList numberFormats;
    QMap<QString, int> styles; // by cell reference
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
            text = QString::number(text.toDouble());
        cells[col - 1] = text;
        sheet.types.insert(ref, type == u"s" || type == u"inlineStr" || type == u"str" ? u"s"_s
                                                                                       : u"n"_s);
    }

    QXmlStreamReader styles(unzipped(fileName, u"xl/styles.xml"_s));
    while (!styles.atEnd()) {
        styles.readNext();
        if (styles.isStartElement() && styles.name() == u"numFmt")
            sheet.numberFormats << styles.attributes().value(u"formatCode"_s).toString();
    }
    return sheet;
}

// Pads the rows of a read-back table to the grid's five columns, as readers
// leave trailing empty cells out.
Table padded(Table t)
{
    for (QStringList &row : t) {
        while (row.size() < 5)
            row << QString();
    }
    return t;
}

struct HtmlCell
{
    QString tag;
    QString text;
    QString rowspan;
    QString colspan;
    QString bgcolor;
    QString align;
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
            c.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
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

        QCOMPARE(texts(rows.at(4)),
                 (QStringList{u"合计："_s, u"2个品种"_s, u"1"_s, u"￥1242.00"_s, QString()}));
        for (const HtmlCell &c : rows.at(4))
            QCOMPARE(c.bgcolor.toUpper(), u"#FFFF00"_s);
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

    // Excel keeps at most 255 characters in a text cell; a character outside
    // the basic plane is not cut in half.
    void xlsCutsLongTextAtTheLabelLimit()
    {
        GridSnapshot grid;
        grid.columns.append({u"备注"_s, 0});
        const QString longText(300, u'中');
        const QString wide = QString(254, u'中') + QString::fromUcs4(U"\U00020000") + u"尾"_s;
        for (const QString &text : {longText, wide})
            grid.rows.append({{DisplayFormat::Kind::Text, text, 0, {}}});
        const QString file = path(u"long.xls"_s);
        GridExport::write(grid, file, ExportFormat::Xls);
        const XlsSheet sheet = readXls(file);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.texts.at(1).at(0), longText.left(255));
        QCOMPARE(sheet.texts.at(2).at(0), QString(254, u'中'));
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
        // The money cell of a row and of the footer differ in style (the
        // footer's is bold on yellow), and the footer's blank cell is styled.
        QVERIFY(sheet.styles.value(u"D2"_s) != 0);
        QVERIFY(sheet.styles.value(u"D4"_s) != sheet.styles.value(u"D2"_s));
        QVERIFY(sheet.styles.contains(u"E4"_s));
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
