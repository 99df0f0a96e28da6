/*
 * Checks that the report, lookup and list windows show every figure and total whole at their
 * opening size on two screen sizes. Shop fills a fresh program shop with large amounts, long goods
 * names and one long-standing member. Each data row holds an Open function that builds a window
 * and, for reports, runs it. The test sizes the window to the screen, shows it, and passes each
 * visible DataGrid through cutOff, which lists any cell or footer total too wide for its column.
 */
#include "ProgramShop.h"

#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/reports/SalesAnalysis.h"
#include "core/reports/StockReports.h"
#include "core/text/Formats.h"
#include "gui/frontdesk/SalesLookupWindow.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DataGridFooter.h"
#include "gui/grid/DataGridHeader.h"
#include "gui/masterdata/ClientListWindow.h"
#include "gui/masterdata/GoodsListWindow.h"
#include "gui/reports/BusinessSummaryWindow.h"
#include "gui/reports/DescribedReportWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QStyle>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

// Fixed once when the program starts, so the fixture's documents and the reports see the same day
// unless the run crosses midnight.
const QString Today = Formats::date(QDate::currentDate());

// A shop of large figures: a year of a busy shop's sales in a few documents,
// prices averaged to four decimals, long goods names, a member who joined
// long ago.
struct Shop : ProgramShop
{
    Shop()
    {
        // The category, the three goods, the member and the supplier must exist before any
        // document is written, because the documents refer to them by id.
        Database &db = shop.db();
        db.execute(
            u"insert into goods_category(categoryid,category,unit) values('1','饮料','瓶')"_s);
        const QStringList names{u"统一红烧牛肉面五连包超值装"_s, u"可口可乐"_s, u"农夫山泉"_s};
        for (int i = 0; i < names.size(); ++i) {
            db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,barcode,unit,inprice,"
                       "costprice,saleprice1,saleprice2,saleprice3,saleprice4,minsaleprice,"
                       "maxcount,mincount,isspec,isstop,NoIntegral) values(:id,'1',:n,:bc,'瓶',"
                       "84.3875,84.3875,9999.99,9999.99,9999.99,9999.99,9000,100000,10,false,"
                       "false,false)"_s,
                       {u"G00%1"_s.arg(i + 1), names.at(i), u"690123456789%1"_s.arg(i)});
        }
        db.execute(u"insert into clientinfo(clientid,categoryid,clientname,rebate,levelid,"
                   "integral,buyprice,memmode,indate) values('M001','1','张三',1,'MV01',123456,0,"
                   "'折扣模式','2024-01-01 08:30:00')"_s);
        db.execute(u"insert into Supplierinfo(Supplierid,Supplier,jianma) "
                   "values('S001','城东批发部','CDPFB')"_s);
        int number = 0;
        // Writes one document and three detail rows, one per goods, each carrying a third of the
        // quantity and money. sign sets the direction: the header money gets sign, and the detail
        // quantity gets the opposite sign.
        const auto document = [&](const QString &type, const QString &party, double sign,
                                  double quantity, double price) {
            // Numbers the documents 01, 02 and so on, padded to two digits, so each code stays
            // unique within one Shop.
            const QString code = u"XS2612130800%1"_s.arg(++number, 2, 10, QChar(u'0'));
            const double money = quantity * price;
            db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid,"
                       "transmoney,factmoney,yhmoney,remark,inoutflag) values(:tc,:tt,:td,:cs,"
                       "'000',:tm,:tm,0,'',0)"_s,
                       {code, type, Today + u" 09:00:00"_s, party, sign * money});
            for (int goods = 1; goods <= 3; ++goods)
                db.execute(
                    u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,"
                    "rebate,reprice,num,nmoney) values(:tc,:g,84.3875,:p,1,:p,:n,:m)"_s,
                    {code, u"G00%1"_s.arg(goods), price, -sign * quantity / 3, sign * money / 3});
        };
        // Purchase: 60000 × 84.3875 = 5,063,250, stored as −5,063,250. Each detail row gets
        // quantity +20000 and money −1,687,750.
        document(u"采购入库"_s, u"S001"_s, -1, 60000, 84.3875);
        // Six sales. The first is 9000 × 99.99 = 899,910, so each detail row gets quantity −3000
        // and money 299,970. The last is 9005 × 99.99 = 900,409.95.
        for (int i = 0; i < 6; ++i)
            document(u"销售出库"_s, u"M001"_s, 1, 9000 + i, 99.99);
    }
};

// Opens a window of the shop in the program folder given.
using Open = std::function<std::unique_ptr<QWidget>(const QString &folder)>;

// A described report that the user runs with "汇总".
Open report(std::function<ReportDescription()> describe)
{
    // The folder argument is ignored, since a described report needs only its description. If no
    // BitBtn1 is found, the window comes back without having run.
    return [describe](const QString &) -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<DescribedReportWindow>(describe());
        if (auto *run = w->findChild<QAbstractButton *>(u"BitBtn1"_s))
            run->click();
        return w;
    };
}

// What of a grid does not show whole at its width: "title: text".
QStringList cutOff(const DataGrid &grid)
{
    QStringList cut;
    const QTableView *view = grid.view();
    // Cells and footer can use different fonts, so each is measured with its own metrics.
    const QFontMetrics cells = view->fontMetrics();
    const QFontMetrics footer = grid.footer()->fontMetrics();
    // The horizontal room the view keeps around cell text. With a metric of 2, this is 2 × (2 + 1)
    // = 6 pixels.
    const int margin =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    // Text wider than eighteen of this character is exempt. No usual width could show it whole, so
    // it is not reported.
    const int longestWhole = cells.horizontalAdvance(QString(18, QChar(0x6C49)));
    const int shortName = cells.horizontalAdvance(QString(6, QChar(0x6C49)));
    for (int column = 0; column < grid.columns().size(); ++column) {
        if (!grid.isColumnVisible(column))
            continue;
        const int width = grid.columnWidth(column);
        const QString title = grid.columns().at(column).title;
        const QString total = grid.footerText(column);
        // Footer totals get a fixed 8-pixel allowance. Their measured width and the column width
        // are reported, which shows how much room is missing.
        if (!total.isEmpty() && footer.horizontalAdvance(total) > width - 8)
            cut << title + u": "_s + total +
                       u" (%1 in %2)"_s.arg(footer.horizontalAdvance(total)).arg(width);
        for (int row = 0; row < grid.rowCount(); ++row) {
            const QString text = grid.text(row, column);
            // A Chinese name may end in "…" where room is short, but keeps
            // six characters; figures, dates and codes show whole.
            const bool name = std::any_of(text.begin(), text.end(),
                                          [](QChar c) { return c.script() == QChar::Script_Han; });
            // A name only has to fit six characters' worth of space. For example, a 13-character
            // goods name needs min(13 chars, 6 chars) = the width of 6 characters, plus the
            // margin.
            const int needed = name ? std::min(cells.horizontalAdvance(text), shortName)
                                    : cells.horizontalAdvance(text);
            if (needed <= longestWhole && needed > width - margin)
                cut << title + u": "_s + text;
        }
    }
    // The same text repeated on many rows, such as a unit or a date, is reported once.
    cut.removeDuplicates();
    return cut;
}

} // namespace

// Needed so that QTest::addColumn<Open> and QFETCH can store the function in a data row.
Q_DECLARE_METATYPE(Open)

// Every grid shows its figures and totals whole at the window's opening
// size: no "￥1190…", no "2024-01-01 0…".
class TestFiguresWhole : public QObject
{
    Q_OBJECT

private slots:
    void gridsShowTheirFiguresWhole_data()
    {
        QTest::addColumn<Open>("open");
        QTest::addColumn<QSize>("screen");
        const QSize wide(1280, 1024);
        const QSize usual(1024, 768);
        // Six windows at each of the two screen sizes. The two list windows below are only tried
        // at the smaller one.
        for (const QSize &screen : {wide, usual}) {
            const QString at = u" at %1"_s.arg(screen.width());
            QTest::newRow(qPrintable(u"current stock"_s + at))
                << Open(report(&StockReports::currentStock)) << screen;
            QTest::newRow(qPrintable(u"sales flow"_s + at))
                << Open(report([] { return SalesAnalysis::documentFlow(Trade::Sales); })) << screen;
            QTest::newRow(qPrintable(u"purchase flow"_s + at))
                << Open(report([] { return SalesAnalysis::documentFlow(Trade::Purchases); }))
                << screen;
            QTest::newRow(qPrintable(u"margin"_s + at))
                << Open(report(&SalesAnalysis::margin)) << screen;
            QTest::newRow(qPrintable(u"business summary"_s + at))
                << Open([](const QString &) -> std::unique_ptr<QWidget> {
                       auto w = std::make_unique<BusinessSummaryWindow>();
                       // Unlike report(), this dereferences the button without a check, so a
                       // missing BitBtn1 crashes the row instead of passing silently.
                       w->findChild<QAbstractButton *>(u"BitBtn1"_s)->click();
                       return w;
                   })
                << screen;
            QTest::newRow(qPrintable(u"sales lookup, all"_s + at))
                << Open([](const QString &) -> std::unique_ptr<QWidget> {
                       auto w = std::make_unique<SalesLookupWindow>(SalesLookup::Kind::Sales);
                       auto *preset = w->findChild<QComboBox *>(u"ComboBox1"_s);
                       preset->setFocus();
                       QTest::keyClick(preset, Qt::Key_End); // 所有, the last
                       w->findChild<QAbstractButton *>(u"BitBtn1"_s)->click();
                       return w;
                   })
                << screen;
        }
        // These list windows read from the program folder passed in, which is the only use of the
        // argument.
        QTest::newRow("clients") << Open([](const QString &folder) {
            return std::unique_ptr<QWidget>(std::make_unique<ClientListWindow>(folder));
        }) << usual;
        QTest::newRow("goods") << Open([](const QString &folder) {
            return std::unique_ptr<QWidget>(std::make_unique<GoodsListWindow>(folder));
        }) << usual;
    }

    void gridsShowTheirFiguresWhole()
    {
        QFETCH(Open, open);
        QFETCH(QSize, screen);
        Shop s;
        // s must outlive w, since the window works on the shop's database and folder.
        std::unique_ptr<QWidget> w = open(s.shop.folder());
        // As the window manager places it: never larger than the screen.
        w->resize(w->size().boundedTo(screen - QSize(0, 32)));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QList<DataGrid *> grids = w->findChildren<DataGrid *>();
        QVERIFY(!grids.isEmpty());
        bool anyRows = false;
        for (const DataGrid *grid : grids) {
            // Hidden grids, such as those on pages not shown, are not judged, because their widths
            // are not those the user sees.
            if (!grid->isVisible())
                continue;
            anyRows = anyRows || grid->rowCount() > 0;
            const QStringList cut = cutOff(*grid);
            QVERIFY2(cut.isEmpty(), qPrintable(grid->objectName() + u": "_s + cut.join(u", "_s)));
        }
        // Guards against a vacuous pass. If no visible grid got any rows, nothing was measured,
        // and empty grids would show no cut-off text.
        QVERIFY(anyRows);
    }
};

QTEST_MAIN(TestFiguresWhole)
#include "tst_figureswhole.moc"
