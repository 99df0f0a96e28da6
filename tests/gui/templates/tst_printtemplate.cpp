/*
 * Exercises the report-template engine end to end on XML templates built in place. The static
 * helpers assemble a <report> with a <page> and bands and parse it into a PrintTemplate. Each test
 * then feeds it TemplateData, variables and a print time, and compares the texts, positions and
 * page sizes of the resulting TemplateLayout. Rendered pages are also checked as images, by
 * sampling pixels at millimetre positions and by passing them to zbarimg for barcodes, while saved
 * PDFs are read back with pdfinfo and pdftotext. Printer, dialog and preview paths go through
 * ScriptedPrompt, whose queued scripts answer dialogs and whose shown list records them.
 */
#include "ScriptedPrompt.h"

#include "core/base/AppError.h"
#include "core/data/RecordSet.h"
#include "gui/templates/PrintTemplate.h"
#include "gui/templates/ReportTemplate.h"
#include "gui/templates/TemplateData.h"
#include "gui/templates/TemplateVariables.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// Registering TemplateData as a metatype is what lets it be a QTest data column and be read back
// with QFETCH in dataSources.
Q_DECLARE_METATYPE(smpos::TemplateData)

namespace {

// Whether the image has ink near a point given in millimetres (10 dots a
// millimetre).
bool inkNear(const QImage &image, double xMm, double yMm)
{
    // Coordinates scale by 10, which matches the 254 dpi renders used below: 254 / 25.4 = 10 dots
    // per millimetre, so 85 mm becomes pixel 850.
    const QPoint centre(qRound(xMm * 10), qRound(yMm * 10));
    // Looks in a 5 × 5 pixel window, about ±0.2 mm, so a hairline drawn a pixel off the exact
    // position still counts as found.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = centre + QPoint(dx, dy);
            // Points outside the image are skipped instead of read, and a pixel darker than
            // mid-grey (gray below 128) counts as ink.
            if (image.rect().contains(p) && qGray(image.pixel(p)) < 128)
                return true;
        }
    }
    return false;
}

// Whether everything from a line given in millimetres down to the paper's
// edge is white.
bool whiteBelow(const QImage &image, double yMm)
{
    // Starts at the first whole pixel row at or below the line, e.g. 50.25 mm gives row 503, and
    // scans every row and column to the image's bottom.
    for (int y = qCeil(yMm * 10); y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The 250 threshold is far stricter than inkNear's 128, so even a faint antialiased
            // pixel below the line makes the check fail.
            if (qGray(image.pixel(x, y)) < 250)
                return false;
        }
    }
    return true;
}

} // namespace

// The template engine on small templates written here: expressions and
// formats, rows, pages, roll paper, growing texts, barcodes, errors and the
// preview.
class TestPrintTemplate : public QObject
{
    Q_OBJECT

private:
    // Holds every PDF, PNG and broken template written by the tests; initTestCase stops the run if
    // it could not be created.
    QTemporaryDir m_dir;

    // The page element comes first, then the bands, both inserted verbatim, so callers must pass
    // ready XML.
    static QString report(const QString &page, const QString &bands)
    {
        return u"<report version=\"1\">%1%2</report>"_s.arg(page, bands);
    }

    static QString a4(const QString &bands)
    {
        // A4 with 10 mm margins on every side leaves a 190 × 277 mm body, far more than the
        // one-band templates built on it fill, so they stay on page 0.
        return report(u"<page width=\"210\" height=\"297\" margins=\"10\"/>"_s, bands);
    }

    // Builds a 100 × 5 mm text box at x 0; the content is HTML-escaped so characters such as < or
    // & survive the XML, while the attributes go in raw and must already be valid XML.
    static QString text(double y, const QString &content, const QString &attributes = {})
    {
        return u"<text x=\"0\" y=\"%1\" width=\"100\" height=\"5\" %2>%3</text>"_s.arg(
            QString::number(y), attributes, content.toHtmlEscaped());
    }

    static PrintTemplate parsed(const QString &xml)
    {
        // The path given to parse is a made-up location; loading a real file, and its error
        // messages, are covered through the PrintTemplate file constructor in malformedTemplates.
        return PrintTemplate(ReportTemplate::parse(xml, u"/shop/report/test.smrpt"_s));
    }

    // Three goods lines: name, quantity, amount.
    static TemplateData lines()
    {
        // Amounts add up to 12.5 + 4 + 7 = 23.5 and quantities to 6, the figures the SUM rows
        // expect; the code column holds a thirteen-digit code, a twelve-digit one and one with
        // letters.
        return TemplateData(u"lines"_s, {u"name"_s, u"qty"_s, u"amount"_s, u"code"_s},
                            {{u"苹果"_s, 2.0, 12.5, u"6901234567892"_s},
                             {u"香蕉"_s, 1.0, 4.0, u"690123456789"_s},
                             {u"橙子"_s, 3.0, 7.0, u"SP-000123"_s}});
    }

    static QStringList allTexts(const TemplateLayout &layout)
    {
        QStringList texts;
        for (int page = 0; page < layout.pageCount(); ++page)
            texts << layout.pageTexts(page);
        return texts;
    }

    // Returns the program's standard output, or a marker in angle brackets carrying its error
    // output when it does not finish within 60 s or exits non-zero, so a comparison fails with a
    // readable message.
    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return u"<%1 failed: %2>"_s.arg(program,
                                            QString::fromUtf8(process.readAllStandardError()));
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static QString pdfText(const QString &pdf, int page)
    {
        const QString number = QString::number(page);
        // Passing the same page to -f and -l extracts exactly that one page, and "-" sends the
        // text to standard output instead of a file.
        return run(u"pdftotext"_s,
                   {u"-f"_s, number, u"-l"_s, number, u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s})
            .trimmed();
    }

    static int pdfPages(const QString &pdf)
    {
        // pdfinfo prints a "Pages:" line; the match yields its count, or -1 when the tool failed
        // or the line is absent, which never equals an expected page count.
        static const QRegularExpression pages(u"Pages:\\s+(\\d+)"_s);
        const QRegularExpressionMatch match = pages.match(run(u"pdfinfo"_s, {pdf}));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    static QStringList decodeBarcodes(const QImage &image, const QString &file)
    {
        // zbarimg reads from a file, so the image is saved first; a failed save returns a marker
        // that makes the later comparison fail visibly.
        if (!image.save(file))
            return {u"<image not saved>"_s};
        QProcess zbar;
        // --raw prints only the decoded data, one symbol per line, which the split below turns
        // into a list, and --quiet drops the summary.
        zbar.start(u"zbarimg"_s, {u"--quiet"_s, u"--raw"_s, file});
        if (!zbar.waitForFinished(60000))
            return {u"<zbarimg did not finish>"_s};
        return QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void variableNames_data()
    {
        QTest::addColumn<Qt::CaseSensitivity>("comparison");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QVariant>("expected");
        // One variable is set as ShopName under the row's comparison mode and then asked for by
        // another spelling.
        QTest::newRow("exact name, case-sensitive")
            << Qt::CaseSensitive << u"ShopName"_s << QVariant(u"示例超市"_s);
        QTest::newRow("other case, case-sensitive")
            << Qt::CaseSensitive << u"shopname"_s << QVariant();
        QTest::newRow("other case, case-insensitive")
            << Qt::CaseInsensitive << u"SHOPNAME"_s << QVariant(u"示例超市"_s);
        QTest::newRow("unknown name") << Qt::CaseInsensitive << u"ShopAddress"_s << QVariant();
    }

    void variableNames()
    {
        QFETCH(Qt::CaseSensitivity, comparison);
        QFETCH(QString, asked);
        QFETCH(QVariant, expected);
        TemplateVariables variables;
        // The comparison passed to set is the one value later applies, so the same lookup succeeds
        // or fails by the mode alone.
        variables.set(u"ShopName"_s, u"示例超市"_s, comparison);
        QCOMPARE(variables.value(asked), expected);

        // What the template prints: the value, or nothing.
        PrintTemplate printed = parsed(a4(
            u"<band type=\"title\" height=\"5\">%1</band>"_s.arg(text(0, u"[%1]"_s.arg(asked)))));
        printed.setVariables(variables);
        // Even for an unknown variable the title band yields one text item, an empty string, since
        // QVariant().toString() is empty.
        QCOMPARE(printed.layout().pageTexts(0), QStringList{expected.toString()});
    }

    void expressions_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("variable") << u"店名：[店名]"_s << QString() << u"店名：示例超市"_s;
        QTest::newRow("unknown variable prints empty") << u"a[无此变量]b"_s << QString() << u"ab"_s;
        // 12.5 + 4 + 7 = 23.5, and the format's literal ￥ prefix and two decimals turn it into
        // ￥23.50.
        QTest::newRow("sum with money format")
            << u"[SUM(lines.amount)]"_s << u"format=\"￥0.00\""_s << u"￥23.50"_s;
        QTest::newRow("sum without format") << u"[SUM(lines.qty)]"_s << QString() << u"6"_s;
        QTest::newRow("alias and function in any case")
            << u"[sum(LINES.Amount)]"_s << u"format=\"0.00\""_s << u"23.50"_s;
        // Non-digit characters in the format stay as text around the number, so a count of 3
        // prints with the suffix kept.
        QTest::newRow("count with text in the format")
            << u"[COUNT(lines)]"_s << u"format=\"0条记录\""_s << u"3条记录"_s;
        // A sum over a field the data lacks prints nothing, and so does a field reference placed
        // in a title band, where no row is current.
        QTest::newRow("sum of an unknown field")
            << u"[SUM(lines.price)]"_s << QString() << QString();
        QTest::newRow("field outside the data band") << u"[lines.name]"_s << QString() << QString();
        QTest::newRow("print time with a date format")
            << u"[Now]"_s << u"dateformat=\"yyyy年MM月dd日 HH:mm\""_s << u"2024年01月15日 10:30"_s;
        QTest::newRow("date and time")
            << u"[Date] [Time]"_s << QString() << u"2024-01-15 10:30:05"_s;
        // The stored value is text, not a date; the row expects it to be read as a date and
        // printed again in the dateformat.
        QTest::newRow("stored date text reformatted")
            << u"[开单日期]"_s << u"dateformat=\"yyyy/MM/dd\""_s << u"2024/01/15"_s;
        // The variable holds the string "20", yet with format 0.00 it prints 20.00, while the next
        // row's non-numeric text comes out unchanged.
        QTest::newRow("number given as text takes the format")
            << u"[支付金额]"_s << u"format=\"0.00\""_s << u"20.00"_s;
        QTest::newRow("text that is no number ignores the format")
            << u"[店名]"_s << u"format=\"0.00\""_s << u"示例超市"_s;
        // An opening bracket with no closing one is not an expression and is printed exactly as
        // written.
        QTest::newRow("unclosed bracket stays as written")
            << u"合计[SUM"_s << QString() << u"合计[SUM"_s;
        // The variable is set below as lowercase "page" with set's default comparison, so this row
        // expects it to match [Page] and to win over the built-in page number.
        QTest::newRow("variable before built-in") << u"[Page]"_s << QString() << u"页码变量"_s;
    }

    void expressions()
    {
        QFETCH(QString, content);
        QFETCH(QString, attributes);
        QFETCH(QString, expected);
        PrintTemplate printed = parsed(
            a4(u"<band type=\"title\" height=\"5\">%1</band>"_s.arg(text(0, content, attributes))));
        printed.setData(lines());
        // A fixed print time makes [Now], [Date] and [Time] comparable; every row gets the same
        // data, variables and time, and only the text under test differs.
        printed.setPrintTime(QDateTime(QDate(2024, 1, 15), QTime(10, 30, 5)));
        TemplateVariables variables;
        variables.set(u"店名"_s, u"示例超市"_s);
        variables.set(u"开单日期"_s, u"2024-01-15 08:00:00"_s);
        variables.set(u"支付金额"_s, u"20"_s);
        variables.set(u"page"_s, u"页码变量"_s);
        printed.setVariables(variables);
        QCOMPARE(printed.layout().pageTexts(0), QStringList{expected});
    }

    void dataSources_data()
    {
        QTest::addColumn<TemplateData>("data");
        const TemplateData fromRows = lines();

        // The query's first column is named NAME in upper case while the template asks for
        // lines.name, so field lookup must ignore case.
        RecordSet records({u"NAME"_s, u"qty"_s, u"amount"_s},
                          {{u"苹果"_s, 2, 12.5}, {u"香蕉"_s, 1, 4.0}, {u"橙子"_s, 3, 7.0}});
        QTest::newRow("query rows") << TemplateData::fromRecordSet(u"lines"_s, records);

        // The model's cells are read by field name from lines(), so its values match the query
        // rows; only three of the four fields are copied.
        QStandardItemModel model(0, 3);
        for (int row = 0; row < fromRows.rowCount(); ++row) {
            QList<QStandardItem *> items;
            for (const QString &field : {u"name"_s, u"qty"_s, u"amount"_s}) {
                auto *item = new QStandardItem;
                item->setData(fromRows.value(row, field), Qt::EditRole);
                items << item;
            }
            model.appendRow(items);
        }
        QTest::newRow("line table model")
            << TemplateData::fromModel(u"lines"_s, model, {u"name"_s, u"qty"_s, u"amount"_s});

        // With header labels set, fromModel takes the field names from the titles; the alias is
        // given in upper case to check that alias matching ignores case too.
        model.setHorizontalHeaderLabels({u"name"_s, u"qty"_s, u"amount"_s});
        QTest::newRow("model named by its titles") << TemplateData::fromModel(u"LINES"_s, model);
    }

    void dataSources()
    {
        QFETCH(TemplateData, data);
        PrintTemplate printed =
            parsed(a4(u"<band type=\"data\" alias=\"lines\" height=\"5\">%1</band>"
                      "<band type=\"summary\" height=\"10\">%2%3</band>"_s.arg(
                          text(0, u"[Line]. [lines.name] ×[lines.qty] [lines.amount]"_s,
                               u"format=\"0.00\""_s),
                          text(0, u"共[COUNT(lines)]行"_s),
                          text(5, u"[SUM(lines.amount)]"_s, u"format=\"0.00\""_s))));
        printed.setData(data);
        // Format 0.00 applies to every numeric field in the text, so a quantity of 2 prints 2.00,
        // while [Line] prints the one-based row number plainly; the summary then counts 3 rows and
        // sums 23.50.
        QCOMPARE(printed.layout().pageTexts(0),
                 (QStringList{u"1. 苹果 ×2.00 12.50"_s, u"2. 香蕉 ×1.00 4.00"_s,
                              u"3. 橙子 ×3.00 7.00"_s, u"共3行"_s, u"23.50"_s}));
    }

    void dataUnderAnotherAliasPrintsNoRows()
    {
        // The data is named lines but the band asks for frxDB_pos, so the band has no rows to
        // repeat and page 0 holds no texts at all.
        PrintTemplate printed =
            parsed(a4(u"<band type=\"data\" alias=\"frxDB_pos\" height=\"5\">%1</band>"_s.arg(
                text(0, u"[frxDB_pos.name]"_s))));
        printed.setData(lines());
        QCOMPARE(printed.layout().pageTexts(0), QStringList());
    }

    void pages()
    {
        // 60 mm paper: 10 mm margins, a 5 mm header, a 5 mm footer, so 30 mm
        // of rows: six per page.
        PrintTemplate printed = parsed(report(
            u"<page width=\"100\" height=\"60\" margins=\"10\"/>"_s,
            u"<band type=\"title\" height=\"5\">%1</band>"
            "<band type=\"pageheader\" height=\"5\">%2</band>"
            "<band type=\"data\" alias=\"rows\" height=\"5\">%3</band>"
            "<band type=\"summary\" height=\"5\">%4</band>"
            "<band type=\"pagefooter\" height=\"5\">%5</band>"_s.arg(
                text(0, u"标题"_s), text(0, u"表头"_s), text(0, u"行[rows.n]"_s),
                text(0, u"合计[SUM(rows.n)]"_s), text(0, u"第[Page]页/共[TotalPages]页"_s))));
        // Fourteen rows: page one holds 5 under the title, page two 6, page three the last 3 plus
        // the summary, so 3 pages, and the summary is 1 + … + 14 = 105.
        QList<QVariantList> rows;
        for (int n = 1; n <= 14; ++n)
            rows << QVariantList{n};
        printed.setData(TemplateData(u"rows"_s, {u"n"_s}, rows));

        const TemplateLayout layout = printed.layout();
        // With a fixed page height the layout's page size is the paper itself, 100 × 60 mm.
        QCOMPARE(layout.pageSize(), QSizeF(100, 60));
        QCOMPARE(layout.pageCount(), 3);
        // The title takes one row's place on the first page; the summary
        // follows the last row.
        QCOMPARE(layout.pageTexts(0),
                 (QStringList{u"标题"_s, u"表头"_s, u"行1"_s, u"行2"_s, u"行3"_s, u"行4"_s,
                              u"行5"_s, u"第1页/共3页"_s}));
        QCOMPARE(layout.pageTexts(1),
                 (QStringList{u"表头"_s, u"行6"_s, u"行7"_s, u"行8"_s, u"行9"_s, u"行10"_s,
                              u"行11"_s, u"第2页/共3页"_s}));
        QCOMPARE(layout.pageTexts(2), (QStringList{u"表头"_s, u"行12"_s, u"行13"_s, u"行14"_s,
                                                   u"合计105"_s, u"第3页/共3页"_s}));
        // The footer sits at the bottom of every page, full or not.
        for (int page = 0; page < layout.pageCount(); ++page) {
            // The footer is the last item on each page; its origin is x = left margin 10 and y =
            // 60 − bottom margin 10 − footer height 5 = 45.
            const TemplateLayout::Item &footer = layout.pages()[page].items.last();
            QCOMPARE(footer.origin, QPointF(10, 45));
        }
    }

    void rollPaperGrowsWithItsContent()
    {
        const QString bands =
            u"<band type=\"title\" height=\"6\">%1</band>"
            "<band type=\"data\" alias=\"rows\" height=\"4\">%2</band>"
            "<band type=\"summary\" height=\"5\">%3</band>"
            "<band type=\"pagefooter\" height=\"3\">%4</band>"_s.arg(
                text(0, u"店名"_s), text(0, u"[rows.n]"_s), text(0, u"合计"_s), text(0, u"完"_s));
        PrintTemplate printed =
            parsed(report(u"<page width=\"58\" height=\"0\" margins=\"2 3 2 4\"/>"_s, bands));
        // Replaces the data each time on the same PrintTemplate and returns the single page's
        // height, or -1 if the roll split into several pages, which then fails the comparison.
        auto heightFor = [&](int count) {
            QList<QVariantList> rows;
            for (int n = 0; n < count; ++n)
                rows << QVariantList{n};
            printed.setData(TemplateData(u"rows"_s, {u"n"_s}, rows));
            const TemplateLayout layout = printed.layout();
            return layout.pageCount() == 1 ? layout.pageSize().height() : -1.0;
        };
        // margins 3 + 4, title 6, rows 4 each, summary 5, footer right after.
        QCOMPARE(heightFor(3), 3 + 6 + 3 * 4 + 5 + 3 + 4.0);
        // 300 rows give 1221 mm on still one page, so a roll does not split however long it gets.
        QCOMPARE(heightFor(300), 3 + 6 + 300 * 4 + 5 + 3 + 4.0);
        // The width is kept exactly as the page element gives it.
        QCOMPARE(printed.layout().pageSize().width(), 58.0);
    }

    void growingTextPushesWhatIsBelow()
    {
        const QString bands =
            u"<band type=\"title\" height=\"12\">"
            "<text x=\"0\" y=\"0\" width=\"50\" height=\"5\" grow=\"true\">[标题]</text>"
            "<text x=\"50\" y=\"0\" width=\"20\" height=\"5\">旁边</text>"
            "<line x1=\"0\" y1=\"6\" x2=\"70\" y2=\"6\"/>"
            "<text x=\"0\" y=\"7\" width=\"70\" height=\"5\">下面</text>"
            "</band><band type=\"summary\" height=\"5\">%1</band>"_s.arg(text(0, u"合计"_s));
        // Margins 0 and a roll height let the paper's height follow the title band directly, so
        // any growth shows one for one.
        PrintTemplate printed = parsed(
            report(u"<page width=\"80\" height=\"0\" margins=\"0\" fontsize=\"8\"/>"_s, bands));

        auto layoutFor = [&](const QString &title) {
            TemplateVariables variables;
            variables.set(u"标题"_s, title);
            printed.setVariables(variables);
            return printed.layout();
        };
        // A one-line title fits its 5 mm box, while three newline-separated lines need more, and
        // growth below is that extra height.
        const TemplateLayout one = layoutFor(u"欢迎光临"_s);
        const TemplateLayout three = layoutFor(u"欢迎光临\n本店地址\n营业时间"_s);
        // Items come in document order: the growing text, the text beside it, the line, the text
        // under it, then the summary text.
        const QList<TemplateLayout::Item> &a = one.pages()[0].items;
        const QList<TemplateLayout::Item> &b = three.pages()[0].items;
        QCOMPARE(a[0].height, 5.0); // one line fits its box
        const double growth = b[0].height - 5;
        // Three lines need more than twice the one-line box, so the growth must exceed 5 mm.
        QVERIFY2(growth > 5, qPrintable(QString::number(b[0].height)));
        QCOMPARE(b[1].shift, 0.0);    // beside it: stays
        QCOMPARE(b[2].shift, growth); // the line below moves down
        QCOMPARE(b[3].shift, growth); // and so does the text under it
        // The band and so the roll paper grow by as much.
        QCOMPARE(b[4].origin.y(), a[4].origin.y() + growth);
        QCOMPARE(three.pageSize().height(), one.pageSize().height() + growth);
    }

    // A row that a wrapped cell made taller goes whole to the next page when
    // it does not fit; its cells, frame and rules follow its grown bottom.
    void grownRowGoesToTheNextPage()
    {
        // 60 mm paper, 10 mm margins: 40 mm of rows, six 6 mm rows a page.
        PrintTemplate printed = parsed(
            report(u"<page width=\"100\" height=\"60\" margins=\"10\" fontsize=\"9\"/>"_s,
                   u"<band type=\"data\" alias=\"rows\" height=\"6\">"
                   "<text x=\"0\" y=\"0\" width=\"30\" height=\"6\" border=\"true\" "
                   "grow=\"true\">[rows.name]</text>"
                   "<text x=\"30\" y=\"0\" width=\"20\" height=\"6\" border=\"true\">[Line]</text>"
                   "<frame x=\"50\" y=\"0\" width=\"20\" height=\"6\"/>"
                   "<line x1=\"75\" y1=\"0\" x2=\"75\" y2=\"6\"/>"
                   "<line x1=\"0\" y1=\"6\" x2=\"80\" y2=\"6\"/>"
                   "</band>"_s));
        // Long enough to wrap into at least two lines in the 30 mm growing cell.
        const QString longName = u"康师傅红烧牛肉面五连包整箱十二袋装"_s;
        printed.setData(TemplateData(u"rows"_s, {u"name"_s},
                                     {{u"苹果"_s},
                                      {u"香蕉"_s},
                                      {u"橙子"_s},
                                      {u"葡萄"_s},
                                      {u"西瓜"_s},
                                      {longName},
                                      {u"草莓"_s}}));
        // Page one takes rows 1 to 5 (30 mm); the sixth row grows past 12 mm and 30 + 12 exceeds
        // the 40 mm body, so it moves whole to page two with row seven after it.
        const TemplateLayout layout = printed.layout();
        QCOMPARE(layout.pageCount(), 2);
        QCOMPARE(layout.pageTexts(0), (QStringList{u"苹果"_s, u"1"_s, u"香蕉"_s, u"2"_s, u"橙子"_s,
                                                   u"3"_s, u"葡萄"_s, u"4"_s, u"西瓜"_s, u"5"_s}));
        QCOMPARE(layout.pageTexts(1), (QStringList{longName, u"6"_s, u"草莓"_s, u"7"_s}));

        const QList<TemplateLayout::Item> &items = layout.pages()[1].items;
        // Two rows of five items each: two texts, the frame and two lines.
        QCOMPARE(items.size(), 10);
        const double grown = items[0].height;
        QVERIFY2(grown > 12, qPrintable(QString::number(grown))); // two lines or more
        // Every item of the grown row keeps the band origin (10, 10); its growth shows as height,
        // stretch or shift, never as a moved origin.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(items[i].origin, QPointF(10, 10));
        QCOMPARE(items[1].height, grown);      // the cell beside
        QCOMPARE(items[2].height, grown);      // the frame
        // The upright rule's stretch and the bottom rule's shift both equal the growth beyond the
        // band's 6 mm.
        QCOMPARE(items[3].stretch, grown - 6); // the upright rule
        QCOMPARE(items[4].shift, grown - 6);   // the rule along the bottom
        // The next row starts right under the grown bottom and keeps the band's own 6 mm height.
        QCOMPARE(items[5].origin, QPointF(10, 10 + grown));
        QCOMPARE(items[5].height, 6.0);

        // Painted so: the upright rule and the frame reach the grown bottom.
        const QImage page = layout.render(1, 254);
        // One millimetre above the grown bottom; x 85 is the upright rule at 75 plus the 10 mm
        // margin, and x 60 is past the frame's left edge at 50 plus 10.
        const double low = 10 + grown - 1;
        QVERIFY(inkNear(page, 85, low));
        QVERIFY(inkNear(page, 60, low));
        // At x 80 the frame's right edge (70 + 10) meets the rule along the bottom.
        QVERIFY(inkNear(page, 80, 10 + grown));      // frame bottom and rule
        // 10 + grown + 6 is the bottom of the last row, so 1 mm further down nothing may be drawn.
        QVERIFY(!inkNear(page, 85, 10 + grown + 7)); // below the last row
    }

    // A band taller than the page's body is cut at its bottom, on a page of
    // its own, and never leaves a blank page before or after it.
    void bandTallerThanThePage_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<QStringList>>("pages");

        // A 30 mm label with 1 mm margins has a 28 mm body; the 35 mm band is cut there, so its
        // text at y 30 never prints and each of the 3 rows takes a label of its own.
        QTest::newRow("label taller than its label")
            << report(u"<page width=\"40\" height=\"30\" margins=\"1\"/>"_s,
                      u"<band type=\"data\" alias=\"rows\" height=\"35\">"
                      "<text x=\"0\" y=\"0\" width=\"30\" height=\"5\">[rows.n]</text>"
                      "<text x=\"0\" y=\"30\" width=\"30\" height=\"5\">下端</text>"
                      "<frame x=\"0\" y=\"0\" width=\"38\" height=\"35\"/></band>"_s)
            << 3 << QList<QStringList>{{u"1"_s}, {u"2"_s}, {u"3"_s}};
        // 30.3 - 2 × 1.1 is not 28.1 in binary.
        QTest::newRow("label exactly its label")
            << report(u"<page width=\"40.3\" height=\"30.3\" margins=\"1.1\"/>"_s,
                      u"<band type=\"data\" alias=\"rows\" height=\"28.1\">"
                      "<text x=\"0\" y=\"0\" width=\"30\" height=\"5\">[rows.n]</text>"
                      "<frame x=\"0\" y=\"0\" width=\"38\" height=\"28.1\"/></band>"_s)
            << 3 << QList<QStringList>{{u"1"_s}, {u"2"_s}, {u"3"_s}};
        // The 50 mm title exceeds the 35 mm left above the footer; it fills page one and loses its
        // text at y 45, and the rows start on page two.
        QTest::newRow("title taller than the page")
            << report(u"<page width=\"100\" height=\"60\" margins=\"10\"/>"_s,
                      u"<band type=\"title\" height=\"50\">%1%2"
                      "<frame x=\"0\" y=\"0\" width=\"80\" height=\"50\"/></band>"
                      "<band type=\"data\" alias=\"rows\" height=\"5\">%3</band>"
                      "<band type=\"pagefooter\" height=\"5\">%4</band>"_s.arg(
                          text(0, u"标题"_s), text(45, u"标题下端"_s), text(0, u"行[rows.n]"_s),
                          text(0, u"第[Page]页"_s)))
            << 2 << QList<QStringList>{{u"标题"_s, u"第1页"_s}, {u"行1"_s, u"行2"_s, u"第2页"_s}};
        // Each 45 mm row exceeds the 40 mm body; the title stands alone on page one and each row
        // gets a page of its own, with no blank page between.
        QTest::newRow("rows after a title, each taller than the page")
            << report(u"<page width=\"100\" height=\"60\" margins=\"10\"/>"_s,
                      u"<band type=\"title\" height=\"5\">%1</band>"
                      "<band type=\"data\" alias=\"rows\" height=\"45\">%2"
                      "<frame x=\"0\" y=\"0\" width=\"80\" height=\"45\"/></band>"_s.arg(
                          text(0, u"标题"_s), text(0, u"行[rows.n]"_s)))
            << 2 << QList<QStringList>{{u"标题"_s}, {u"行1"_s}, {u"行2"_s}};
        // Twenty newline-separated remark lines make the growing summary text far taller than a
        // page.
        QStringList remarks;
        for (int n = 1; n <= 20; ++n)
            remarks << u"备注第%1行"_s.arg(n);
        // Both rows fit on page one; the summary moves to page two and is cut there, yet its
        // single text item still carries the full joined string.
        QTest::newRow("summary grown past the page")
            << report(
                   u"<page width=\"100\" height=\"60\" margins=\"10\"/>"_s,
                   u"<band type=\"data\" alias=\"rows\" height=\"5\">%1</band>"
                   "<band type=\"summary\" height=\"5\">%2</band>"_s.arg(
                       text(0, u"行[rows.n]"_s), text(0, remarks.join(u'\n'), u"grow=\"true\""_s)))
            << 2 << QList<QStringList>{{u"行1"_s, u"行2"_s}, {remarks.join(u'\n')}};
    }

    void bandTallerThanThePage()
    {
        QFETCH(QString, xml);
        QFETCH(int, rows);
        QFETCH(QList<QStringList>, pages);
        PrintTemplate printed = parsed(xml);
        QList<QVariantList> data;
        for (int n = 1; n <= rows; ++n)
            data << QVariantList{n};
        printed.setData(TemplateData(u"rows"_s, {u"n"_s}, data));

        const TemplateLayout layout = printed.layout();
        QCOMPARE(layout.pageCount(), pages.size());
        for (int page = 0; page < pages.size(); ++page) {
            QCOMPARE(layout.pageTexts(page), pages[page]);
            // Nothing is painted in the bottom margin.
            const double paper = layout.pageSize().height();
            // Scanning starts 0.3 mm into the bottom margin, so a stroke lying on the body's lower
            // edge does not count against the page.
            QVERIFY2(whiteBelow(layout.render(page, 254),
                                paper - printed.report().margins().bottom() + 0.3),
                     qPrintable(u"page %1"_s.arg(page + 1)));
        }

        // The PDF has as many pages, none blank.
        const QString pdf = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()) + u".pdf"_s);
        printed.savePdf(pdf);
        QCOMPARE(pdfPages(pdf), pages.size());
        for (int page = 0; page < pages.size(); ++page) {
            const QString shown = pdfText(pdf, page + 1);
            // Only the first line of the first expected text is searched, so the joined remarks of
            // the last row are checked by their first line.
            QVERIFY2(shown.contains(pages[page].first().section(u'\n', 0, 0)),
                     qPrintable(u"page %1: %2"_s.arg(page + 1).arg(shown)));
        }
    }

    void barcodes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("EAN-13 from a field")
            << u"ean13"_s << u"[lines.code]"_s << QStringList{u"6901234567892"_s};
        // The Code 128 content is a variable supplied per row through setVariablesPerRow, numbered
        // from row 0 as CODE-1, over the three rows of lines().
        QTest::newRow("Code 128 from a row's variable")
            << u"code128"_s << u"[编码]"_s << QStringList{u"CODE-1"_s, u"CODE-2"_s, u"CODE-3"_s};
    }

    void barcodes()
    {
        QFETCH(QString, type);
        QFETCH(QString, content);
        QFETCH(QStringList, expected);
        // One symbol per 30 mm row of a 50 mm wide label roll.
        PrintTemplate printed = parsed(
            report(u"<page width=\"50\" height=\"0\" margins=\"2\"/>"_s,
                   u"<band type=\"data\" alias=\"lines\" height=\"30\">"
                   "<barcode x=\"2\" y=\"2\" width=\"42\" height=\"24\" type=\"%1\">%2</barcode>"
                   "</band>"_s.arg(type, content)));
        TemplateData data = lines();
        if (type == u"ean13"_s) {
            // Without its check digit the symbol gets one; a letter makes no
            // symbol, and the other labels still print.
            data = TemplateData(u"lines"_s, {u"code"_s},
                                {{u"6901234567892"_s}, {u"690123456781"_s}, {u"69012345678A"_s}});
            // The twelve-digit code is expected back with a computed check digit appended, while
            // the code with a letter decodes to nothing.
            expected << u"6901234567816"_s;
        }
        printed.setData(data);
        // The callback answers only 编码 and only for a real row; other names and a negative row get
        // a null QVariant.
        printed.setVariablesPerRow([](const QString &name, int row) -> QVariant {
            return name == u"编码"_s && row >= 0 ? QVariant(u"CODE-%1"_s.arg(row + 1)) : QVariant();
        });

        // At 300 dpi, 50 mm is 50 / 25.4 × 300 ≈ 590.6 dots, so the page is 591 pixels wide.
        const QImage page = printed.renderPage(0, 300);
        QCOMPARE(page.width(), qRound(50 / 25.4 * 300));
        QStringList decoded = decodeBarcodes(page, m_dir.filePath(u"barcodes.png"_s));
        // Sorting both lists makes the check independent of the order in which zbarimg reports
        // symbols.
        decoded.sort();
        expected.sort();
        QCOMPARE(decoded, expected);
    }

    void malformedTemplates_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        // The parser's own error gives no fixed reason here; an empty reason is contained in every
        // message, so only the file-and-line prefix is checked.
        QTest::newRow("not XML") << u"<report>\n<page width=\"58\" height=\"0\">\n</report>"_s << 3
                                 << QString();
        QTest::newRow("empty file") << QString() << 1 << u"文件是空的"_s;
        QTest::newRow("wrong root") << u"<bill/>"_s << 1 << u"根元素应为 <report>"_s;
        QTest::newRow("unknown element")
            << u"<report>\n<page width=\"58\" height=\"0\"/>\n<table/>\n</report>"_s << 3
            << u"未知的元素 <table>"_s;
        QTest::newRow("unknown object")
            << u"<report><page width=\"58\" height=\"0\"/>\n<band type=\"title\" height=\"5\">\n"
               "<circle/></band></report>"_s
            << 3 << u"未知的对象 <circle>"_s;
        QTest::newRow("number that is none")
            << u"<report><page width=\"58mm\" height=\"0\"/></report>"_s << 1
            << u"属性 width 的值“58mm”不是数字"_s;
        QTest::newRow("missing position")
            << u"<report><page width=\"58\" height=\"0\"/><band type=\"title\" height=\"5\">"
               "<text x=\"0\" width=\"5\" height=\"5\">a</text></band></report>"_s
            << 1 << u"<text> 缺少属性 y"_s;
        QTest::newRow("no page") << u"<report>\n</report>"_s << 2 << u"缺少 <page>"_s;
        QTest::newRow("data band without alias")
            << u"<report><page width=\"58\" height=\"0\"/><band type=\"data\" height=\"5\"/>"
               "</report>"_s
            << 1 << u"缺少属性 alias"_s;
        QTest::newRow("two bands of one type")
            << u"<report><page width=\"58\" height=\"0\"/><band type=\"title\" height=\"5\"/>"
               "\n<band type=\"title\" height=\"5\"/></report>"_s
            << 2 << u"同一类型的 band 只能有一个"_s;
        QTest::newRow("unknown band type")
            << u"<report><page width=\"58\" height=\"0\"/><band type=\"detail\" height=\"5\"/>"
               "</report>"_s
            << 1 << u"属性 type 的值“detail”应为"_s;
        QTest::newRow("unknown symbology")
            << u"<report><page width=\"58\" height=\"0\"/><band type=\"title\" height=\"5\">"
               "<barcode x=\"0\" y=\"0\" width=\"5\" height=\"5\" type=\"qr\">1</barcode>"
               "</band></report>"_s
            << 1 << u"属性 type 的值“qr”应为 ean13, code128, auto 之一"_s;
    }

    void malformedTemplates()
    {
        QFETCH(QString, xml);
        QFETCH(int, line);
        QFETCH(QString, reason);
        // Written under a report subfolder of the temporary directory; mkpath creates it on the
        // first row and succeeds again once it exists.
        const QString file = m_dir.filePath(u"report/broken.smrpt"_s);
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile out(file);
        // Truncate keeps a shorter template from ending with the previous row's leftover bytes.
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(xml.toUtf8());
        out.close();
        try {
            PrintTemplate printed(file);
            QFAIL("a broken template was accepted");
        } catch (const AppError &e) {
            // The message must start with the path in native separators and the line number; the
            // reason is only looked for as a substring.
            const QString expected =
                u"报表模板 %1 有错误（第 %2 行）："_s.arg(QDir::toNativeSeparators(file)).arg(line);
            QVERIFY2(e.message().startsWith(expected), qPrintable(e.message()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    void missingTemplateIsReported()
    {
        // fileOf joins the folder, a report subfolder and the name with .smrpt, as the compare
        // shows.
        const QString file = ReportTemplate::fileOf(m_dir.path(), u"nosuchrpt"_s);
        QCOMPARE(file, m_dir.filePath(u"report/nosuchrpt.smrpt"_s));
        try {
            PrintTemplate printed(file);
            QFAIL("a missing template gave an empty layout");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), u"报表模板文件不存在：%1"_s.arg(QDir::toNativeSeparators(file)));
        }
    }

    // Every way a template reaches a PDF file: the ideographs that the CJK
    // font draws with a radical's glyph (人 ⼈, 民 ⺠, 金 ⾦, 页 ⻚, 龙 ⻰,
    // 用 ⽤) are searched and copied as themselves.
    void pdfTextReadsAsShown_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("route");
        // Five texts over three routes give fifteen rows, each tag naming its own PDF file.
        const QList<std::pair<QString, QString>> texts{
            {u"金额"_s, u"金额"_s},
            {u"第[Page]页"_s, u"第1页"_s},
            {u"人民路1号"_s, u"人民路1号"_s},
            {u"龙用民"_s, u"龙用民"_s},
            {u"金龙鱼大豆油5L 至 2025-05-31"_s, u"金龙鱼大豆油5L 至 2025-05-31"_s},
        };
        for (const QString &route : {u"saved"_s, u"printer"_s, u"preview export"_s}) {
            for (const auto &[content, expected] : texts)
                QTest::addRow("%s, %s", qPrintable(expected), qPrintable(route))
                    << content << expected << route;
        }
    }

    void pdfTextReadsAsShown()
    {
        QFETCH(QString, content);
        QFETCH(QString, expected);
        QFETCH(QString, route);
        PrintTemplate printed =
            parsed(a4(u"<band type=\"title\" height=\"8\">%1</band>"_s.arg(text(0, content))));
        const QString pdf = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()) + u".pdf"_s);
        if (route == u"saved"_s) {
            printed.savePdf(pdf);
        } else if (route == u"printer"_s) {
            // A high-resolution printer set to PdfFormat with an output file writes a PDF that
            // pdftotext reads like the saved one.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printed.print(printer);
        } else {
            // The preview's "export to PDF" paints onto its printer, set to a file.
            ScriptedPrompt prompt;
            // The queued script answers the preview dialog by exporting its pages to the given
            // file.
            prompt.dialogs.enqueue(ScriptedPrompt::exportPreviewTo(pdf));
            QCOMPARE(printed.preview(nullptr), int(QDialog::Accepted));
            QCOMPARE(prompt.shown.size(), 1); // the preview; no error after it
        }
        QCOMPARE(pdfText(pdf, 1), expected);
    }

    void pdfThatCannotBeWritten()
    {
        PrintTemplate printed =
            parsed(a4(u"<band type=\"title\" height=\"5\">%1</band>"_s.arg(text(0, u"a"_s))));
        const QString file = m_dir.filePath(u"no/such/folder/out.pdf"_s);
        // The folder does not exist, so writing fails and savePdf must throw AppError.
        QVERIFY_THROWS_EXCEPTION(AppError, printed.savePdf(file));
    }

    void printerChoice()
    {
        ScriptedPrompt prompt;
        PrintTemplate printed =
            parsed(a4(u"<band type=\"title\" height=\"5\">%1</band>"_s.arg(text(0, u"a"_s))));
        try {
            printed.print(u"没有这台打印机"_s);
            QFAIL("printed to a printer that does not exist");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), u"找不到打印机：没有这台打印机"_s);
        }
        // The printer dialog is the prompt service's; cancelled, nothing prints.
        QVERIFY(!printed.printWithDialog(nullptr));
        // No script is queued, and shown records exactly one dialog, the printer dialog.
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown[0].kind, u"dialog"_s);
    }

    void previewThroughThePromptService()
    {
        ScriptedPrompt prompt;
        PrintTemplate printed =
            parsed(report(u"<page width=\"100\" height=\"60\" margins=\"10\"/>"_s,
                          u"<band type=\"data\" alias=\"rows\" height=\"20\">%1</band>"_s.arg(
                              text(0, u"[rows.n]"_s))));
        // Five 20 mm rows on a 40 mm body give two rows a page, hence three pages.
        printed.setData(TemplateData(u"rows"_s, {u"n"_s}, {{1}, {2}, {3}, {4}, {5}}));
        int previewPages = -1;
        QSizeF paper;
        // Runs inside the preview dialog: it forces the preview to lay out, records the page count
        // and the paper size from the dialog's printer, and returns -1, failing the preview
        // compare, if no preview widget is found.
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto *widget = dialog.findChild<QPrintPreviewWidget *>();
            if (!widget)
                return -1;
            widget->updatePreview();
            previewPages = widget->pageCount();
            if (auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog))
                paper = preview->printer()->pageLayout().fullRect(QPageLayout::Millimeter).size();
            return int(QDialog::Accepted);
        });
        // The title argument is what the prompt records as the dialog's title.
        QCOMPARE(printed.preview(nullptr, u"采购单"_s), int(QDialog::Accepted));
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown[0].kind, u"dialog"_s);
        QCOMPARE(prompt.shown[0].title, u"采购单"_s);
        QCOMPARE(previewPages, 3); // two 20 mm rows on each 40 mm body
        QCOMPARE(paper.toSize(), QSize(100, 60));
    }
};

// QTEST_MAIN creates the application object the preview and printer dialogs need and runs each
// private slot in order.
QTEST_MAIN(TestPrintTemplate)
#include "tst_printtemplate.moc"
