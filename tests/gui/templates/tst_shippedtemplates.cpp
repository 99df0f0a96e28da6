/*
 * Checks that the shipped report templates fill and print as expected. Each test loads a template
 * from the report directory through shipped() and gives a PrintTemplate a TemplateData table,
 * TemplateVariables and usually a fixed print time. It then checks the layout and saves a PDF into
 * the temporary directory. The PDF's text and page size are read back with the external pdftotext
 * and pdfinfo tools, and rendered labels are decoded with zbarimg. The notes test scans the
 * templates' XML comments for English words.
 */
#include "gui/templates/PrintTemplate.h"
#include "gui/templates/ReportTemplate.h"
#include "gui/templates/TemplateData.h"
#include "gui/templates/TemplateVariables.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// These declarations let both types serve as QTest data columns in prints_data and
// longGoodsNameGrowsItsRow_data.
Q_DECLARE_METATYPE(smpos::TemplateData)
Q_DECLARE_METATYPE(smpos::TemplateVariables)

// The templates shipped in report/, filled as their windows fill them and
// printed to PDF; the PDF's text is read back with pdftotext.
class TestShippedTemplates : public QObject
{
    Q_OBJECT

private:
    // Holds every PDF and PNG the tests write; initTestCase fails the whole run if it could not be
    // created.
    QTemporaryDir m_dir;
    // A fixed print time makes the printed date lines comparable, e.g. "日期：2024-01-15 10:30:00" on
    // the receipt and "打印时间：2024-01-15 10:30:00" on the bills.
    const QDateTime m_printTime{QDate(2024, 1, 15), QTime(10, 30, 0)};

    static QString shipped(const QString &name)
    {
        // For example, "pos" becomes SMPOS_REPORT_DIR + "/pos." + the template extension.
        return QString::fromUtf8(SMPOS_REPORT_DIR) + u'/' + name + u'.' +
               ReportTemplate::extension();
    }

    static QString run(const QString &program, const QStringList &arguments)
    {
        // A tool that is missing, runs over 60 s or exits nonzero yields "<program failed:
        // stderr>" instead of its output, so the failure shows up in the assertion message that
        // prints the text.
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return u"<%1 failed: %2>"_s.arg(program,
                                            QString::fromUtf8(process.readAllStandardError()));
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The PDF's lines with runs of blanks made one.
    static QStringList pdfLines(const QString &pdf)
    {
        // -layout keeps the columns of one printed line on one text line, and "-" sends the text
        // to standard output; simplified() then trims and collapses blanks so patterns like "^2
        // 2\\.50 5\\.00$" can use single spaces.
        const QString text =
            run(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
        QStringList lines;
        for (const QString &line : text.split(u'\n'))
            lines << line.simplified();
        return lines;
    }

    // The first page's size in millimetres, from pdfinfo's points.
    static QSizeF pdfPageSize(const QString &pdf)
    {
        // pdfinfo gives points, and 1 pt is 25.4/72 mm, so A4's 595.28 x 841.89 pts become about
        // 210 x 297 mm. Without a match the size is invalid, and the size checks fail.
        static const QRegularExpression size(u"Page size:\\s+([0-9.]+) x ([0-9.]+) pts"_s);
        const QRegularExpressionMatch match = size.match(run(u"pdfinfo"_s, {pdf}));
        if (!match.hasMatch())
            return {};
        return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) * 25.4 / 72;
    }

    // Allows 0.2 mm for rounding between points and millimetres.
    static bool about(double a, double b) { return std::abs(a - b) < 0.2; }

    // Checks the totals against receiptLines: salecount 2 + 3 + 2.5 gives "件数：7.5", and totalmoney
    // 5 + 4.5 + 10 gives "合计：19.50". The rice's 2.5 kg at 4.00 is the "2\\.5 4\\.00 10\\.00" line.
    static TemplateData receiptAtCheckout()
    {
        // The sale window's line table.
        return TemplateData(u"frxDB_pos"_s,
                            {u"goodsid"_s, u"goodsname"_s, u"unit"_s, u"saleprice"_s, u"ckprice"_s,
                             u"rebate"_s, u"totalmoney"_s, u"salecount"_s, u"reprice"_s, u"spec"_s,
                             u"NoIntegral"_s, u"barcode"_s},
                            {{u"1001"_s, u"可口可乐330ml"_s, u"罐"_s, 2.5, 1.8, 1.0, 5.0, 2.0, 2.5,
                              u"330ml"_s, false, u"6928804011173"_s},
                             {u"1002"_s, u"双汇王中王火腿肠"_s, u"支"_s, 1.5, 1.0, 1.0, 4.5, 3.0,
                              1.5, QString(), false, QString()},
                             {u"2001"_s, u"散装东北大米"_s, u"kg"_s, 4.0, 3.0, 1.0, 10.0, 2.5, 4.0,
                              QString(), true, QString()}});
    }

    // Holds the same three sales in other columns and order, with goodsprice instead of saleprice
    // and no ckprice or NoIntegral. prints checks both tables against receiptLines, so the
    // template must print an identical receipt from either column set.
    static TemplateData receiptAtReprint()
    {
        // The reprint query's columns.
        return TemplateData(u"frxDB_pos"_s,
                            {u"goodsid"_s, u"goodsname"_s, u"barcode"_s, u"unit"_s, u"spec"_s,
                             u"goodsprice"_s, u"rebate"_s, u"reprice"_s, u"salecount"_s,
                             u"totalmoney"_s},
                            {{u"1001"_s, u"可口可乐330ml"_s, u"6928804011173"_s, u"罐"_s,
                              u"330ml"_s, 2.5, 1.0, 2.5, 2.0, 5.0},
                             {u"1002"_s, u"双汇王中王火腿肠"_s, QString(), u"支"_s, QString(), 1.5,
                              1.0, 1.5, 3.0, 4.5},
                             {u"2001"_s, u"散装东北大米"_s, QString(), u"kg"_s, QString(), 4.0, 1.0,
                              4.0, 2.5, 10.0}});
    }

    static TemplateVariables receiptVariables()
    {
        TemplateVariables v;
        // The sale window matches these nine exactly, the shop data in any case.
        v.set(u"会员编号"_s, u"M0001"_s, Qt::CaseSensitive);
        v.set(u"会员名称"_s, u"张三"_s, Qt::CaseSensitive);
        v.set(u"销售单号"_s, u"XS202401150007"_s, Qt::CaseSensitive);
        v.set(u"收银员"_s, u"001"_s, Qt::CaseSensitive);
        v.set(u"支付金额"_s, u"20.00"_s, Qt::CaseSensitive);
        v.set(u"优惠金额"_s, u"0.00"_s, Qt::CaseSensitive);
        v.set(u"找零"_s, u"0.50"_s, Qt::CaseSensitive);
        v.set(u"标题"_s, u"欢迎光临\r\n本店特惠"_s, Qt::CaseSensitive);
        v.set(u"脚注"_s, u"谢谢惠顾"_s, Qt::CaseSensitive);
        // The three shop values use Qt::CaseInsensitive, unlike the nine receipt values above.
        v.set(u"单位名称"_s, u"幸福超市"_s, Qt::CaseInsensitive);
        v.set(u"单位地址"_s, u"人民路1号"_s, Qt::CaseInsensitive);
        v.set(u"单位电话"_s, u"12345678"_s, Qt::CaseInsensitive);
        return v;
    }

    static QStringList receiptLines()
    {
        // Each pattern is anchored and must match one whole simplified PDF line. Dots are escaped
        // so "2\\.50" cannot match "2950".
        return {u"^幸福超市$"_s,
                u"^欢迎光临$"_s,
                u"^本店特惠$"_s,
                u"^单号：XS202401150007$"_s,
                u"^日期：2024-01-15 10:30:00$"_s,
                u"^收银员：001 会员：M0001$"_s,
                u"^会员名称：张三$"_s,
                u"^商品 数量 单价 金额$"_s,
                u"^可口可乐330ml$"_s,
                u"^2 2\\.50 5\\.00$"_s,
                u"^双汇王中王火腿肠$"_s,
                u"^3 1\\.50 4\\.50$"_s,
                u"^散装东北大米$"_s,
                u"^2\\.5 4\\.00 10\\.00$"_s,
                u"^件数：7\\.5 合计：19\\.50$"_s,
                u"^优惠：0\\.00 付款：20\\.00$"_s,
                u"^找零：0\\.50$"_s,
                u"^地址：人民路1号$"_s,
                u"^电话：12345678$"_s,
                u"^谢谢惠顾$"_s};
    }

    // secondName lets longGoodsNameGrowsItsRow put a long name in the middle row. The quantities
    // sum to 48 + 5 + 3 = 56 and the amounts to 57.6 + 247 + 204 = 508.6, which billRows expects
    // as "合计： 56 508.60" and in words.
    static TemplateData billLines(const QString &secondName = u"康师傅红烧牛肉面"_s)
    {
        // The bill windows' line table.
        return TemplateData(
            u"frxDB_bill"_s,
            {u"goodsid"_s, u"goodsname"_s, u"unit"_s, u"ckprice"_s, u"rebate"_s, u"saleprice"_s,
             u"salecount"_s, u"totalmoney"_s},
            {{u"000101"_s, u"农夫山泉饮用天然水550ml"_s, u"瓶"_s, 1.2, 1.0, 1.2, 48.0, 57.6},
             {u"000102"_s, secondName, u"箱"_s, 52.0, 0.95, 49.4, 5.0, 247.0},
             {u"000215"_s, u"金龙鱼大豆油5L"_s, u"桶"_s, 68.0, 1.0, 68.0, 3.0, 204.0}});
    }

    static QStringList billRows()
    {
        // Quantities print without decimals ("48"), while prices and amounts print with two.
        return {u"^序号 商品编码 商品品名 单位 参考价 折扣 单价 数量 金额$"_s,
                u"^1 000101 农夫山泉饮用天然水550ml 瓶 1\\.20 1\\.00 1\\.20 48 57\\.60$"_s,
                u"^2 000102 康师傅红烧牛肉面 箱 52\\.00 0\\.95 49\\.40 5 247\\.00$"_s,
                u"^3 000215 金龙鱼大豆油5L 桶 68\\.00 1\\.00 68\\.00 3 204\\.00$"_s,
                u"^合计： 56 508\\.60$"_s,
                u"^大写合计：伍佰零捌元陆角$"_s};
    }

    static TemplateVariables purchaseVariables()
    {
        TemplateVariables purchase;
        // The bill's name and the shop name come only from these variables. The expected purchase
        // lines show the shop name both at the top and in the page footer.
        purchase.set(u"单据名称"_s, u"采购入库单"_s);
        purchase.set(u"单据编号"_s, u"CG202401150001"_s);
        purchase.set(u"供应商编号"_s, u"GYS001"_s);
        purchase.set(u"供应商名称"_s, u"城东食品批发部"_s);
        purchase.set(u"开单日期"_s, u"2024-01-15"_s);
        purchase.set(u"操作员"_s, u"001"_s);
        purchase.set(u"大写合计"_s, u"伍佰零捌元陆角"_s);
        purchase.set(u"备注信息"_s, u"月初补货"_s);
        purchase.set(u"单位名称"_s, u"幸福超市"_s);
        return purchase;
    }

    static TemplateVariables changeVariables()
    {
        // No 单据名称 or 单位名称 is set here. The expected lines for this bill show the fixed heading
        // "其它库存变动单", and the footer begins with the change type instead of a shop name.
        TemplateVariables change;
        change.set(u"单据编号"_s, u"QT202401150003"_s);
        change.set(u"变动类型"_s, u"报损出库"_s);
        change.set(u"开单日期"_s, u"2024-01-15"_s);
        change.set(u"操作员"_s, u"002"_s);
        change.set(u"大写合计"_s, u"伍佰零捌元陆角"_s);
        change.set(u"备注信息"_s, u"过期商品"_s);
        return change;
    }

    // The text pdftotext finds inside an area of the first page given in
    // millimetres, without its line breaks.
    static QString pdfTextIn(const QString &pdf, const QRectF &mm)
    {
        // Converts millimetres to points. The box is then widened outward to whole points: left
        // and top are floored and right and bottom ceiled. For example, 10.2 to 50.3 pt becomes x
        // 10 with width 41, so no edge glyph is cut off.
        const QRectF pt(mm.topLeft() * 72 / 25.4, mm.size() * 72 / 25.4);
        const int left = qFloor(pt.left());
        const int top = qFloor(pt.top());
        QString text =
            run(u"pdftotext"_s,
                {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-x"_s, QString::number(left), u"-y"_s,
                 QString::number(top), u"-W"_s, QString::number(qCeil(pt.right()) - left), u"-H"_s,
                 QString::number(qCeil(pt.bottom()) - top), u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
        // Removing every whitespace character joins a wrapped name's lines, so the result compares
        // equal to the unwrapped string.
        return text.remove(QRegularExpression(u"\\s"_s));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The shop reads the templates' notes in the designer: they are Chinese.
    void notesAreChinese()
    {
        // The lazy match and DotMatchesEverythingOption capture each note, even one spanning
        // several lines, separately.
        static const QRegularExpression note(u"<!--(.*?)-->"_s,
                                             QRegularExpression::DotMatchesEverythingOption);
        // Only Latin words of four or more letters count as English, so short abbreviations pass.
        static const QRegularExpression englishWord(u"\\b[A-Za-z]{4,}\\b"_s);
        // These barcode format names are removed before the check; "Code" would otherwise count as
        // an English word.
        static const QRegularExpression formatName(u"\\b(EAN|Code)\\b"_s);
        const QDir shipped(QString::fromUtf8(SMPOS_REPORT_DIR));
        // An empty list fails the test, so a wrong directory cannot pass with nothing checked.
        const QStringList files = shipped.entryList({u"*."_s + ReportTemplate::extension()});
        QVERIFY(!files.isEmpty());
        for (const QString &name : files) {
            QFile file(shipped.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = note.globalMatch(text); match.hasNext();) {
                const QString comment = match.next().captured(1);
                QString words = comment;
                words.remove(formatName);
                QVERIFY2(!englishWord.match(words).hasMatch(),
                         qPrintable(name + u": "_s + comment));
            }
        }
    }

    void prints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TemplateData>("data");
        QTest::addColumn<TemplateVariables>("variables");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QSizeF>("paper"); // height 0: roll paper

        // Both receipt rows print on the 58 mm roll and must give identical lines.
        QTest::newRow("receipt at checkout")
            << u"pos"_s << receiptAtCheckout() << receiptVariables() << receiptLines()
            << QSizeF(58, 0);
        QTest::newRow("receipt at reprint") << u"pos"_s << receiptAtReprint() << receiptVariables()
                                            << receiptLines() << QSizeF(58, 0);

        // Each bill expects its own header and footer lines followed by the shared billRows.
        QTest::newRow("purchase bill")
            << u"stockinoutrpt"_s << billLines() << purchaseVariables()
            << QStringList{u"^幸福超市$"_s,
                           u"^采购入库单$"_s,
                           u"^供应商：城东食品批发部（GYS001） 开单日期：2024-01-15$"_s,
                           u"^单据编号：CG202401150001 操作员：001$"_s,
                           u"^备注：月初补货$"_s,
                           u"^幸福超市 第1页，共1页 打印时间：2024-01-15 10:30:00$"_s} +
                   billRows()
            << QSizeF(210, 297);

        QTest::newRow("other stock change bill")
            << u"otherchangerpt"_s << billLines() << changeVariables()
            << QStringList{u"^其它库存变动单$"_s, u"^变动类型：报损出库 开单日期：2024-01-15$"_s,
                           u"^单据编号：QT202401150003 操作员：002$"_s, u"^备注：过期商品$"_s,
                           u"^报损出库 第1页，共1页 打印时间：2024-01-15 10:30:00$"_s} +
                   billRows()
            << QSizeF(210, 297);
    }

    void prints()
    {
        QFETCH(QString, name);
        QFETCH(TemplateData, data);
        QFETCH(TemplateVariables, variables);
        QFETCH(QStringList, expected);
        QFETCH(QSizeF, paper);

        // Data, variables and print time are all set before layout(). The one layout is used for
        // both the page count and the roll length.
        PrintTemplate printed(shipped(name));
        printed.setData(data);
        printed.setVariables(variables);
        printed.setPrintTime(m_printTime);
        const TemplateLayout layout = printed.layout();
        QCOMPARE(layout.pageCount(), 1);

        // Both receipt rows write "pos.pdf"; each row reads its file back before the next row
        // overwrites it.
        const QString pdf = m_dir.filePath(name + u".pdf"_s);
        printed.savePdf(pdf);
        const QStringList lines = pdfLines(pdf);
        // Patterns may match in any order and anywhere in the text. On failure, the message lists
        // every extracted line.
        for (const QString &pattern : expected) {
            const QRegularExpression line(pattern);
            QVERIFY2(!lines.filter(line).isEmpty(),
                     qPrintable(u"no line matches %1 in:\n%2"_s.arg(pattern, lines.join(u'\n'))));
        }

        const QSizeF size = pdfPageSize(pdf);
        QVERIFY2(about(size.width(), paper.width()), qPrintable(QString::number(size.width())));
        // Roll paper has no fixed height, so the expected height is whatever length the layout
        // gave the content.
        const double height = paper.height() > 0 ? paper.height() : layout.pageSize().height();
        QVERIFY2(about(size.height(), height), qPrintable(QString::number(size.height())));
    }

    void longGoodsNameGrowsItsRow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TemplateVariables>("variables");
        QTest::newRow("purchase bill") << u"stockinoutrpt"_s << purchaseVariables();
        QTest::newRow("other stock change bill") << u"otherchangerpt"_s << changeVariables();
    }

    // A goods name longer than its cell wraps, and its row grows to hold it:
    // the row's other cells and their borders grow alike, the next row starts
    // below it, and the whole name lies inside its cell.
    void longGoodsNameGrowsItsRow()
    {
        QFETCH(QString, name);
        QFETCH(TemplateVariables, variables);
        const QString longName =
            u"康师傅红烧牛肉面五连包整箱十二袋装每袋一百二十克附调料包及叉子（新老包装随机发货）"_s;
        PrintTemplate printed(shipped(name));
        printed.setData(billLines(longName));
        printed.setVariables(variables);
        printed.setPrintTime(m_printTime);
        const TemplateLayout layout = printed.layout();
        QCOMPARE(layout.pageCount(), 1);

        // Layout items name their band by index into bands and their object by index into that
        // band's objects.
        const QList<ReportTemplate::Band> &bands = printed.report().bands();
        auto bandOf = [&bands](ReportTemplate::BandType type) {
            for (int i = 0; i < bands.size(); ++i) {
                if (bands[i].type == type)
                    return i;
            }
            return -1;
        };
        // Takes the first band of each type; -1 means the template lacks one.
        const int data = bandOf(ReportTemplate::BandType::Data);
        const int summary = bandOf(ReportTemplate::BandType::Summary);
        QVERIFY(data >= 0 && summary >= 0);
        const QList<ReportTemplate::Object> &objects = bands[data].objects;
        int nameCell = -1;
        // Keeps the last object whose content is exactly the goods name field.
        for (int i = 0; i < objects.size(); ++i) {
            if (objects[i].content == u"[frxDB_bill.goodsname]"_s)
                nameCell = i;
        }
        QVERIFY(nameCell >= 0);

        // The data band's cells, row after row, and the summary's first object.
        QList<TemplateLayout::Item> cells;
        const TemplateLayout::Item *summaryItem = nullptr;
        // Keeps the order of items within the page, which the row slicing below relies on.
        // summaryItem points into layout, which outlives its use.
        for (const TemplateLayout::Item &item : layout.pages()[0].items) {
            if (item.band == data)
                cells << item;
            else if (item.band == summary && !summaryItem)
                summaryItem = &item;
        }
        // Three bill lines give three rows, each holding every object of the data band.
        QCOMPARE(cells.size(), 3 * objects.size());
        QVERIFY(summaryItem);
        // Slices row r from the cells; with n objects, row 1 is cells n to 2n - 1.
        auto row = [&](int r) { return cells.mid(r * objects.size(), objects.size()); };

        // The band's designed height is the height of a row that does not grow.
        const double plain = bands[data].height;
        for (const int r : {0, 2}) {
            for (const TemplateLayout::Item &cell : row(r))
                QCOMPARE(cell.height, plain);
        }
        const double grown = row(1)[nameCell].height;
        // A height above two plain rows means the name took at least three lines.
        QVERIFY2(grown > 2 * plain, qPrintable(QString::number(grown))); // three lines
        for (const TemplateLayout::Item &cell : row(1))
            QCOMPARE(cell.height, grown);
        // Rows stack without gaps or overlap: each starts where the one above ends, and the
        // summary follows the last row.
        QCOMPARE(row(1)[0].origin.y(), row(0)[0].origin.y() + plain);
        QCOMPARE(row(2)[0].origin.y(), row(1)[0].origin.y() + grown);
        QCOMPARE(summaryItem->origin.y(), row(2)[0].origin.y() + plain);

        const QString pdf = m_dir.filePath(name + u"-long.pdf"_s);
        printed.savePdf(pdf);
        // The extraction box is the object's rect moved by the item's origin, with the item's
        // grown height. It therefore covers the whole wrapped cell rather than the design height.
        auto area = [&](const TemplateLayout::Item &cell) {
            const QRectF &rect = objects[cell.object].rect;
            return QRectF(cell.origin + rect.topLeft(), QSizeF(rect.width(), cell.height));
        };
        QCOMPARE(pdfTextIn(pdf, area(row(1)[nameCell])), longName);
        // The next row's cell holds only its own name, so none of the long name spilled below its
        // row.
        QCOMPARE(pdfTextIn(pdf, area(row(2)[nameCell])), u"金龙鱼大豆油5L"_s);
    }

    void receiptOnAPrinterHasTheRollsSize()
    {
        PrintTemplate printed(shipped(u"pos"_s));
        printed.setData(receiptAtCheckout());
        printed.setVariables(receiptVariables());
        // The roll length comes from the content; 60 to 200 mm is the range accepted for this
        // three-line receipt.
        const double length = printed.layout().pageSize().height();
        QVERIFY2(length > 60 && length < 200, qPrintable(QString::number(length)));

        // A QPrinter writing PDF lets the page size that print() chose be read back with pdfinfo.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_dir.filePath(u"printer.pdf"_s);
        printer.setOutputFileName(pdf);
        printed.print(printer);
        const QSizeF size = pdfPageSize(pdf);
        // print() must give the printer a 58 mm page as long as the layout, not the printer's
        // default paper.
        QVERIFY2(about(size.width(), 58) && about(size.height(), length),
                 qPrintable(u"%1 x %2"_s.arg(size.width()).arg(size.height())));
        QVERIFY(pdfLines(pdf).contains(u"幸福超市"_s));
    }

    void labels()
    {
        PrintTemplate printed(shipped(u"barcoderpt"_s));
        // The label window with "商品条码" chosen: a valid EAN-13 barcode is
        // encoded as one, anything else as a Code 128; 25 labels fill a
        // sheet of 3 x 8 and one more.
        QList<QVariantList> values;
        // Goods ids are zero-padded to six digits, e.g. 101 gives "000101". Only the first barcode
        // is an EAN-13; the others are "A-2" to "A-25". Prices are 2.0 + i, so the 25th label
        // shows "￥26.00".
        for (int i = 0; i < 25; ++i)
            values.append(
                QVariantList{true, u"%1"_s.arg(101 + i, 6, 10, QChar(u'0')), u"商品%1"_s.arg(i + 1),
                             i == 0 ? u"6921168509256"_s : u"A-%1"_s.arg(i + 1), false, 2.0 + i});
        const TemplateData rows(
            u"frxDBD_bar"_s,
            {u"issel"_s, u"goodsid"_s, u"goodsname"_s, u"barcode"_s, u"isstop"_s, u"price"_s},
            values);
        printed.setData(rows);
        // Each label's variables come from its own row. Any name other than these two yields an
        // invalid QVariant.
        printed.setVariablesPerRow([&rows](const QString &name, int row) -> QVariant {
            if (name == u"编码或条码"_s)
                return rows.value(row, u"barcode"_s);
            if (name == u"商品名称"_s)
                return rows.value(row, u"goodsname"_s);
            return {};
        });

        const TemplateLayout layout = printed.layout();
        // A 3 x 8 sheet holds 24 labels, so the 25th starts a second A4 page alone.
        QCOMPARE(layout.pageSize(), QSizeF(210, 297));
        QCOMPARE(layout.pageCount(), 2);
        const QStringList first = layout.pageTexts(0);
        QVERIFY2(first.contains(u"商品1"_s) && first.contains(u"商品24"_s),
                 qPrintable(first.join(u'|')));
        QVERIFY(!first.contains(u"商品25"_s));
        // The second page's texts are only the name and the formatted price; the barcode is not
        // among them.
        QCOMPARE(layout.pageTexts(1), (QStringList{u"商品25"_s, u"￥26.00"_s}));

        const QString png = m_dir.filePath(u"labels.png"_s);
        // The first page is rendered to a PNG so that zbarimg can decode its barcodes.
        QVERIFY(layout.render(0, 300).save(png));
        // --raw prints only the decoded data, one per line. Both lists are sorted because
        // zbarimg's order need not follow the sheet.
        QStringList read =
            run(u"zbarimg"_s, {u"--quiet"_s, u"--raw"_s, png}).split(u'\n', Qt::SkipEmptyParts);
        read.sort();
        QStringList expected;
        for (int row = 0; row < 24; ++row)
            expected << rows.value(row, u"barcode"_s).toString();
        expected.sort();
        QCOMPARE(read, expected);
        // Without --raw, zbarimg prefixes each result with its symbology, which shows the encoding
        // each barcode got.
        const QString typed = run(u"zbarimg"_s, {u"--quiet"_s, png});
        QVERIFY2(typed.contains(u"EAN-13:6921168509256"_s), qPrintable(typed));
        QVERIFY2(typed.contains(u"CODE-128:A-2"_s), qPrintable(typed));
    }
};

QTEST_MAIN(TestShippedTemplates)
#include "tst_shippedtemplates.moc"
