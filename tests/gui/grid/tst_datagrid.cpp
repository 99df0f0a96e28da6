/*
 * Drives a DataGrid through its public calls and checks what it shows: rows from a RecordSet or a
 * live LineTable, footer texts built from each column's footer, banded two-level titles,
 * title-click sorting, text search and its dialog, fit-to-width sizing, and a layout saved to and
 * restored from an INI file. Each test builds its own grid, from reportColumns and reportRows or
 * from columns of its own. Tests that click or type first show the grid and wait until it is
 * exposed or active. Dialogs and message boxes go through a ScriptedPrompt, which records each one
 * and answers it with a queued callback.
 */
#include "ScriptedPrompt.h"
#include "core/grid/GridModel.h"
#include "core/grid/LineTable.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DataGridFooter.h"
#include "gui/grid/DataGridHeader.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

using Footer = GridColumn::Footer;

// A goods report grid: a fixed text, a count, two sums under a band, and a
// hidden id column.
QList<GridColumn> reportColumns()
{
    // The tests use the positional values as field, title, display format, footer, visibility and
    // width. The "|" in a title puts a band above the column's own title, so cnum and cmoney share
    // one band. The hidden categoryid column still carries data that currentValue can read.
    return {
        {u"goodsid"_s, u"商品编码"_s, {}, Footer::fixed(u"合计："_s), true, 90},
        {u"goodsname"_s, u"商品品名"_s, {}, Footer::count(u"0条记录"_s), true, 120},
        {u"cnum"_s, u"库存信息|数量"_s, u"0.0"_s, Footer::sum(), true, 70},
        {u"cmoney"_s, u"库存信息|金额"_s, u"￥0.00"_s, Footer::sum(), true, 80},
        {u"categoryid"_s, u"类别"_s, {}, {}, false},
    };
}

// Three rows in query order A01, B02, C03; cnum sums to 6.5 and cmoney to 119.25. Sorting cmoney
// as numbers (9.0, 10.0, 100.25) gives a different order from sorting the same values as text.
RecordSet reportRows()
{
    return RecordSet(
        QStringList{u"goodsid"_s, u"goodsname"_s, u"cnum"_s, u"cmoney"_s, u"categoryid"_s},
        QList<QVariantList>{
            {u"A01"_s, u"可口可乐"_s, 3.0, 9.0, u"01"_s},
            {u"B02"_s, u"面包"_s, 1.5, 100.25, u"02"_s},
            {u"C03"_s, u"牛奶"_s, 2.0, 10.0, u"01"_s},
        });
}

// Collects every column's footer text, hidden ones included, so a hidden column appears as an
// empty string at its own index.
QStringList footers(const DataGrid &grid)
{
    QStringList texts;
    for (int c = 0; c < grid.columns().size(); ++c)
        texts << grid.footerText(c);
    return texts;
}

// shownRows lists record-set rows in display order and value reads by record row, so the result
// follows the current sort.
QStringList shownIds(const DataGrid &grid)
{
    QStringList ids;
    for (const int row : grid.shownRows())
        ids << grid.value(row, u"goodsid"_s).toString();
    return ids;
}

void clickTitle(DataGrid &grid, int column)
{
    DataGridHeader *header = grid.header();
    // The lower half holds the column's own title under a band.
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() * 3 / 4);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// The data grid: footer, two-level titles, sorting, find, line tables and the
// saved layout.
class TestDataGrid : public QObject
{
    Q_OBJECT

private slots:
    void showsQueryRowsWithFooter()
    {
        DataGrid grid;
        // Both testers watch their models from before setColumns and setRecordSet, so an
        // inconsistent signal or index during those calls fails the test through QtTest.
        QAbstractItemModelTester shown(grid.view()->model(),
                                       QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester columns(grid.gridModel(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.setColumns(reportColumns());
        grid.setRecordSet(reportRows());

        QCOMPARE(grid.rowCount(), 3);
        // Cell text goes through the column format: 100.25 with "￥0.00" becomes "￥100.25", while
        // 1.5 with "0.0" stays "1.5".
        QCOMPARE(grid.text(1, 3), u"￥100.25"_s);
        QCOMPARE(grid.text(1, 2), u"1.5"_s);
        // The fixed text is kept as given and the count template has its 0 replaced by 3. The sums
        // are 3.0+1.5+2.0 = 6.5 and 9.0+100.25+10.0 = 119.25, each in its column format. The
        // hidden column gives an empty string.
        QCOMPARE(footers(grid),
                 (QStringList{u"合计："_s, u"3条记录"_s, u"6.5"_s, u"￥119.25"_s, QString()}));
        QVERIFY(!grid.footer()->isHidden());
        QVERIFY(!grid.isColumnVisible(4));
        QCOMPARE(grid.columnWidth(1), 120);
        // A hidden column gets no footer cell area.
        QVERIFY(grid.footer()->cellRect(4).isEmpty());
        // The cursor starts on the first row; a window reads its fields,
        // shown or not.
        QCOMPARE(grid.currentRow(), 0);
        // Record row 0 is A01, whose hidden categoryid is "01".
        QCOMPARE(grid.currentValue(u"categoryid"_s).toString(), u"01"_s);
        QVERIFY(grid.view()->selectionBehavior() == QAbstractItemView::SelectRows);
        // Query rows are selected whole and take no editing, unlike the line table further down.
        QCOMPARE(grid.view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    void twoLevelTitles()
    {
        DataGrid grid;
        grid.resize(600, 300);
        QList<GridColumn> plain = reportColumns();
        for (GridColumn &c : plain)
            c.title = c.caption();
        grid.setColumns(plain);
        const int plainHeight = grid.header()->sizeHint().height();
        QVERIFY(!grid.header()->hasBands());

        grid.setColumns(reportColumns());
        DataGridHeader *header = grid.header();
        QVERIFY(header->hasBands());
        // Bands double the header height.
        QCOMPARE(header->sizeHint().height(), plainHeight * 2);
        // The model's header data holds only the lower title, not the band.
        QCOMPARE(grid.view()->model()->headerData(2, Qt::Horizontal).toString(), u"数量"_s);
        // One band over both its columns, half the header high; plain titles
        // have none.
        const QRect band = header->bandRect(2);
        QCOMPARE(header->bandRect(3), band);
        QCOMPARE(band.left(), header->sectionViewportPosition(2));
        QCOMPARE(band.width(), header->sectionSize(2) + header->sectionSize(3));
        // A column with no band gets a null rect.
        QVERIFY(header->bandRect(0).isNull());

        // A hidden column inside a band does not split it.
        QList<GridColumn> split = reportColumns();
        // Inserting at 3 puts the hidden cost column between cnum (2) and cmoney (now 4). The band
        // still runs from 2 to 4 and is as wide as the two shown sections only.
        split.insert(3, {u"cost"_s, u"库存信息|成本"_s, {}, {}, false});
        grid.setColumns(split);
        QCOMPARE(header->bandRect(2), header->bandRect(4));
        QCOMPARE(header->bandRect(2).width(), header->sectionSize(2) + header->sectionSize(4));
    }

    // Each footer cell sits under its column, with row numbers on and when
    // the grid is scrolled sideways.
    void footerLinesUpWithTheColumns()
    {
        DataGrid grid;
        grid.setColumns(reportColumns());
        grid.setRecordSet(reportRows());
        grid.setRowNumbers(true);
        // The shown widths 90+120+70+80 = 360 plus the row-number area exceed 260, which forces
        // the horizontal scrolling used below.
        grid.resize(260, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Moving cmoney to the front makes visual and logical order differ. Footer cells are
        // looked up by logical column and must still follow.
        grid.header()->moveSection(grid.header()->visualIndex(3), 0);
        // The view's viewport and the footer are different widgets, so both lambdas map into grid
        // coordinates before comparing.
        auto columnLeft = [&](int column) {
            return grid.view()
                ->viewport()
                ->mapTo(&grid, QPoint(grid.view()->columnViewportPosition(column), 0))
                .x();
        };
        auto footerLeft = [&](int column) {
            return grid.footer()->mapTo(&grid, grid.footer()->cellRect(column).topLeft()).x();
        };
        for (const int column : {0, 1, 2, 3})
            QCOMPARE(footerLeft(column), columnLeft(column));
        QCOMPARE(grid.footer()->cellRect(3).width(), grid.view()->columnWidth(3));

        // The scroll bar under the footer moves the rows and the footer alike.
        auto *scroll = grid.findChild<QScrollBar *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(scroll && scroll->isVisible() && scroll->maximum() > 0);
        scroll->setValue(scroll->maximum());
        // Moving the grid's bar moves the view's bar to the same value.
        QCOMPARE(grid.view()->horizontalScrollBar()->value(), scroll->maximum());
        for (const int column : {0, 1, 2, 3})
            QCOMPARE(footerLeft(column), columnLeft(column));
    }

    void fitToWidthKeepsProportions()
    {
        DataGrid grid;
        grid.setColumns(reportColumns());
        grid.setRecordSet(reportRows());
        grid.setFitToWidth(true);
        grid.resize(700, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        auto shownWidth = [&] {
            int sum = 0;
            // Only the four shown columns count; column 4 is hidden.
            for (int c = 0; c < 4; ++c)
                sum += grid.columnWidth(c);
            return sum;
        };
        QCOMPARE(shownWidth(), grid.view()->viewport()->width());
        // Checks the 90:120 proportion without division. |w1*90 - w0*120| <= 240 puts w1 within
        // about 2.7 pixels of w0*4/3, which allows for rounding.
        QVERIFY(qAbs(grid.columnWidth(1) * 90 - grid.columnWidth(0) * 120) <= 2 * 120);
        grid.resize(500, 300);
        // Processing events lets the resize reach the grid before the widths are read.
        QApplication::processEvents();
        QCOMPARE(shownWidth(), grid.view()->viewport()->width());
        QVERIFY(grid.columnWidth(1) > grid.columnWidth(0));
    }

    // Columns without a width of their own share the grid's width by what
    // they hold; when that is more than there is, the narrow ones keep theirs.
    void fitToWidthSharesByContent()
    {
        DataGrid grid;
        // These columns have no width, format or footer of their own, so fit-to-width must size
        // them from their contents.
        grid.setColumns(
            {{u"goodsid"_s, u"编号"_s}, {u"goodsname"_s, u"品名"_s}, {u"unit"_s, u"单位"_s}});
        grid.setRecordSet(
            RecordSet(QStringList{u"goodsid"_s, u"goodsname"_s, u"unit"_s},
                      QList<QVariantList>{
                          {u"A1"_s, u"一个名字很长很长很长的商品（规格五百克装）"_s, u"个"_s}}));
        grid.setFitToWidth(true);
        grid.resize(900, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const auto shownWidth = [&] {
            return grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2);
        };
        QCOMPARE(shownWidth(), grid.view()->viewport()->width());
        // The long name takes most of the width, well over three times the one-character unit
        // column.
        QVERIFY(grid.columnWidth(1) > 3 * grid.columnWidth(2));

        // unitNeeds is the unit header's size hint; nameNeeds is the width the long name cell asks
        // for.
        const int unitNeeds = grid.view()->horizontalHeader()->sectionSizeHint(2);
        const int nameNeeds =
            grid.view()->sizeHintForIndex(grid.view()->model()->index(0, 1)).width();
        // The total given is less than the columns ask for, so the unit column must keep at least
        // its hint and the name column gives way.
        grid.resize(nameNeeds / 2 + 2 * unitNeeds, 200);
        QApplication::processEvents();
        QCOMPARE(shownWidth(), grid.view()->viewport()->width());
        QVERIFY(grid.columnWidth(2) >= unitNeeds);
        QVERIFY(grid.columnWidth(1) < nameNeeds);
    }

    void emptyResultKeepsTitlesAndFooter()
    {
        DataGrid grid;
        grid.setColumns(reportColumns());
        grid.setRecordSet(reportRows());
        // The grid gets an empty RecordSet after a full one, so the footer and cursor must reset
        // rather than keep the old values.
        grid.setRecordSet(RecordSet());
        QCOMPARE(grid.rowCount(), 0);
        // -1 means no current row when there are no rows.
        QCOMPARE(grid.currentRow(), -1);
        QVERIFY(grid.recordSet().isEmpty());
        // The model keeps all five columns, the hidden one included, with no rows.
        QCOMPARE(grid.view()->model()->columnCount(), 5);
        QCOMPARE(footers(grid),
                 (QStringList{u"合计："_s, u"0条记录"_s, u"0.0"_s, u"￥0.00"_s, QString()}));
        const GridSnapshot s = grid.snapshot();
        // The snapshot has only the four shown columns, keeps the full banded title with its "|",
        // and has no rows.
        QCOMPARE(s.columnCount(), 4);
        QCOMPARE(s.columns.at(3).title, u"库存信息|金额"_s);
        QVERIFY(s.rows.isEmpty());
        QCOMPARE(s.footer.at(1).text, u"0条记录"_s);
    }

    // Clicking a title sorts the rows shown, numbers as numbers, up then
    // down; the footer and the current row stay with their data.
    void titleClickSorts()
    {
        DataGrid grid;
        grid.setColumns(reportColumns());
        grid.setRecordSet(reportRows());
        grid.setRowNumbers(true);
        grid.resize(600, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Record row 1 is B02, which must stay current through both sorts.
        grid.setCurrentRow(1);
        const QStringList before = footers(grid);

        clickTitle(grid, 3);
        // Ascending by cmoney as numbers, 9.0, 10.0, 100.25, gives A01, C03, B02; as text it would
        // give C03, B02, A01.
        QCOMPARE(shownIds(grid), (QStringList{u"A01"_s, u"C03"_s, u"B02"_s}));
        QCOMPARE(grid.header()->sortIndicatorOrder(), Qt::AscendingOrder);
        // A second click on the same title reverses the order.
        clickTitle(grid, 3);
        QCOMPARE(shownIds(grid), (QStringList{u"B02"_s, u"C03"_s, u"A01"_s}));
        QCOMPARE(footers(grid), before);
        // currentRow counts record-set rows, so B02 is still 1 although it is now shown first.
        QCOMPARE(grid.currentRow(), 1);
        QCOMPARE(grid.currentValue(u"goodsid"_s).toString(), u"B02"_s);
        // The vertical header numbers shown positions from 1, whatever record each position holds.
        QCOMPARE(grid.view()->model()->headerData(0, Qt::Vertical).toInt(), 1);
        QCOMPARE(grid.view()->model()->headerData(2, Qt::Vertical).toInt(), 3);

        // A new query keeps the chosen order; clearing it gives the query's.
        grid.setRecordSet(reportRows());
        QCOMPARE(shownIds(grid), (QStringList{u"B02"_s, u"C03"_s, u"A01"_s}));
        grid.clearSort();
        QCOMPARE(shownIds(grid), (QStringList{u"A01"_s, u"B02"_s, u"C03"_s}));

        grid.setSortable(false);
        // With sorting off, a title click leaves the query order unchanged.
        clickTitle(grid, 3);
        QCOMPARE(shownIds(grid), (QStringList{u"A01"_s, u"B02"_s, u"C03"_s}));
    }

    // A bill's line table: the grid follows every change, the footer sums
    // run along, and only the column opened for editing takes typing.
    void showsALineTable()
    {
        LineTable lines({u"goodsid"_s, u"salecount"_s, u"totalmoney"_s});
        DataGrid grid;
        QAbstractItemModelTester shown(grid.view()->model(),
                                       QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Only salecount has a false seventh value, and below it is the column that takes typing;
        // goodsid, without it, takes none.
        grid.setColumns({
            {u"goodsid"_s, u"编号"_s, {}, Footer::fixed(u"合计："_s)},
            {u"salecount"_s, u"数量"_s, {}, Footer::sum(), true, 0, false},
            {u"totalmoney"_s, u"金额"_s, u"￥0.00"_s, Footer::sum()},
        });
        // setModel binds the grid to the live table, so later appends, edits and removals show
        // without any further call here.
        grid.setModel(&lines);
        grid.resize(500, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Any key press is an edit trigger, so typing a character opens an editor.
        QVERIFY(grid.view()->editTriggers() & QAbstractItemView::AnyKeyPressed);

        lines.append({{u"goodsid"_s, u"001"_s}, {u"salecount"_s, 2}, {u"totalmoney"_s, 5.0}});
        lines.append({{u"goodsid"_s, u"002"_s}, {u"salecount"_s, 1}, {u"totalmoney"_s, 3.5}});
        QCOMPARE(grid.rowCount(), 2);
        // The first appended line becomes current.
        QCOMPARE(grid.currentRow(), 0);
        // The count sum 2+1 = 3 has no format; the money sum 5.0+3.5 = 8.5 shows as "￥8.50".
        QCOMPARE(footers(grid), (QStringList{u"合计："_s, u"3"_s, u"￥8.50"_s}));

        // Typing into the quantity cell edits the line.
        QAbstractItemModel *model = grid.view()->model();
        grid.view()->setFocus();
        grid.view()->setCurrentIndex(model->index(1, 1));
        QTest::keyClicks(grid.view(), u"7"_s);
        QApplication::processEvents();
        // After processEvents the open editor holds focus, which is how it is found.
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid.view());
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits through a queued call.
        QApplication::processEvents();
        // The second line's count becomes 7, so the footer sum is 2+7 = 9.
        QCOMPARE(lines.number(1, u"salecount"_s), 7.0);
        QCOMPARE(grid.footerText(1), u"9"_s);

        // The id column is read-only: typing there changes nothing.
        grid.view()->setCurrentIndex(model->index(0, 0));
        QTest::keyClicks(grid.view(), u"9"_s);
        QCOMPARE(lines.text(0, u"goodsid"_s), u"001"_s);

        lines.remove(0);
        // Removing the first line leaves only 002, with count 7 and ￥3.50.
        QCOMPARE(footers(grid), (QStringList{u"合计："_s, u"7"_s, u"￥3.50"_s}));
        QCOMPARE(grid.text(0, 0), u"002"_s);
    }

    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<DataGrid::Match>("match");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<int>("row");
        // Each row gives text, column (-1 for all shown columns), match mode, case sensitivity and
        // the expected record row, -1 when nothing matches.
        QTest::newRow("part of a name") << u"奶"_s << -1 << DataGrid::Match::Anywhere << false << 2;
        // Matching is done on the formatted text, so "￥100.25" matches B02's cmoney.
        QTest::newRow("as shown, money")
            << u"￥100.25"_s << -1 << DataGrid::Match::Whole << false << 1;
        // 面 is only part of 面包, so a whole-cell match finds nothing.
        QTest::newRow("whole cell only") << u"面"_s << -1 << DataGrid::Match::Whole << false << -1;
        // Without case sensitivity "c0" begins C03.
        QTest::newRow("beginning") << u"c0"_s << -1 << DataGrid::Match::Beginning << false << 2;
        QTest::newRow("case sensitive")
            << u"c0"_s << -1 << DataGrid::Match::Beginning << true << -1;
        // Column 1 is goodsname, where A01 does not appear.
        QTest::newRow("one column") << u"A01"_s << 1 << DataGrid::Match::Anywhere << false << -1;
        // Only B02's hidden categoryid holds "02" as a whole cell, so nothing is found.
        QTest::newRow("hidden columns are not searched")
            << u"02"_s << -1 << DataGrid::Match::Whole << false << -1;
    }

    void find()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(DataGrid::Match, match);
        QFETCH(bool, caseSensitive);
        QFETCH(int, row);
        DataGrid grid;
        grid.setColumns(reportColumns());
        grid.setRecordSet(reportRows());
        QCOMPARE(grid.find(text, column, match, caseSensitive), row >= 0);
        // A failed search leaves the cursor on row 0, where it started.
        QCOMPARE(grid.currentRow(), row >= 0 ? row : 0);
    }

    // "查找下一个" goes on from the current row and round to the top.
    void findNextGoesRound()
    {
        DataGrid grid;
        grid.setColumns(reportColumns());
        grid.setRecordSet(reportRows());
        grid.sortByColumn(3, Qt::DescendingOrder); // B02, C03, A01
        // Record row 1 is B02, shown first, so the search starts after it.
        grid.setCurrentRow(1);
        // Every id contains "0", so each call moves to the next shown row, and the call after A01
        // wraps back to the top.
        QVERIFY(grid.find(u"0"_s, 0));
        QCOMPARE(grid.currentValue(u"goodsid"_s).toString(), u"C03"_s);
        QVERIFY(grid.find(u"0"_s, 0));
        QCOMPARE(grid.currentValue(u"goodsid"_s).toString(), u"A01"_s);
        QVERIFY(grid.find(u"0"_s, 0));
        QCOMPARE(grid.currentValue(u"goodsid"_s).toString(), u"B02"_s);
    }

    void findDialog()
    {
        ScriptedPrompt prompt;
        DataGrid grid;
        grid.setColumns(reportColumns());
        grid.setRecordSet(reportRows());
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.view()->setFocus();

        int rowAfterFirst = -2;
        int rowAfterSecond = -2;
        // Each queued callback answers the next dialog shown and returns its result code. Here it
        // types into the dialog's named controls and presses find-next as a user would.
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto *text = dialog.findChild<QLineEdit *>(u"EdtFindText"_s);
            auto *next = dialog.findChild<QPushButton *>(u"BtnFindNext"_s);
            if (!text || !next)
                return int(QDialog::Accepted); // fails below
            text->setText(u"牛"_s);
            next->click();
            rowAfterFirst = grid.currentRow();
            text->setText(u"鸡蛋"_s);
            next->click();
            rowAfterSecond = grid.currentRow();
            return int(QDialog::Rejected);
        });
        // Ctrl+F on the view opens the find dialog; the callback has run by the time keyClick
        // returns.
        QTest::keyClick(grid.view(), Qt::Key_F, Qt::ControlModifier);
        // Two prompts are recorded: the dialog itself and the not-found message raised from inside
        // it.
        QCOMPARE(prompt.shown.size(), 2);
        QCOMPARE(prompt.shown.at(0).kind, u"dialog"_s);
        QCOMPARE(prompt.shown.at(0).title, u"查找"_s);
        // 牛 is found in 牛奶, record row 2.
        QCOMPARE(rowAfterFirst, 2);
        // Nothing found: said so, and the cursor stays.
        QCOMPARE(rowAfterSecond, 2);
        QCOMPARE(prompt.shown.at(1).text, u"没有找到“鸡蛋”！"_s);
        QCOMPARE(prompt.shown.at(1).title, u"系统提示"_s);

        // The dialog opens again with the last text.
        QString offered;
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            if (auto *text = dialog.findChild<QLineEdit *>(u"EdtFindText"_s))
                offered = text->text();
            return int(QDialog::Rejected);
        });
        // showFind opens the same dialog directly.
        grid.showFind();
        QCOMPARE(offered, u"鸡蛋"_s);
    }

    // Order, widths, visibility and row height go to the INI file and come
    // back into a new grid; names the file does not know keep their place.
    void layoutRoundTrip()
    {
        // The directory and the INI file in it are removed when the test ends.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ini = dir.filePath(u"goodsdbgridlayout.ini"_s);
        {
            DataGrid grid;
            grid.setColumns(reportColumns());
            DataGridHeader *header = grid.header();
            // visualIndex turns logical column 3 into its current position before the move.
            header->moveSection(header->visualIndex(3), 0); // cmoney first
            grid.setColumnVisible(1, false);
            // Visibility is saved both ways: goodsname hidden and the normally hidden categoryid
            // shown.
            grid.setColumnVisible(4, true);
            // resizeSection takes a logical index, so this sets goodsid, not the moved cmoney.
            header->resizeSection(0, 150);
            grid.view()->verticalHeader()->setDefaultSectionSize(31);
            // The grid is destroyed at the end of the block, and the file is then read through a
            // separate QSettings.
            grid.saveLayout(ini);
        }
        QSettings file(ini, QSettings::IniFormat);
        // The order is saved as field names in visual order, hidden columns included.
        QCOMPARE(
            file.value(u"gridlayout/order"_s).toStringList(),
            (QStringList{u"cmoney"_s, u"goodsid"_s, u"goodsname"_s, u"cnum"_s, u"categoryid"_s}));

        DataGrid restored;
        restored.setColumns(reportColumns());
        restored.setRecordSet(reportRows());
        restored.restoreLayout(ini);
        const GridSnapshot s = restored.snapshot();
        QStringList titles;
        for (const GridSnapshot::Column &c : s.columns)
            titles << c.title;
        // Snapshot columns follow the restored visual order, leave out the hidden goodsname and
        // include categoryid.
        QCOMPARE(titles,
                 (QStringList{u"库存信息|金额"_s, u"商品编码"_s, u"库存信息|数量"_s, u"类别"_s}));
        QCOMPARE(restored.columnWidth(0), 150);
        // goodsid, logical 0, comes second in the snapshot and keeps its saved 150.
        QCOMPARE(s.columns.at(1).width, 150);
        QVERIFY(!restored.isColumnVisible(1));
        QCOMPARE(restored.view()->verticalHeader()->defaultSectionSize(), 31);
        // The first shown cell is A01's cmoney, 9.0 in "￥0.00" format.
        QCOMPARE(s.rows.at(0).at(0).text, u"￥9.00"_s);

        // A grid with a column the file does not know, and without one it
        // knows: the known ones take the saved order, the new one follows.
        QList<GridColumn> changed = reportColumns();
        // Drops cnum, which the file still lists, and puts barcode, which the file lacks, first.
        changed.removeAt(2);
        changed.insert(0, {u"barcode"_s, u"条码"_s});
        DataGrid newer;
        newer.setColumns(changed);
        newer.restoreLayout(ini);
        QStringList order;
        // logicalIndex maps each position back to a column to read the resulting order.
        for (int visual = 0; visual < newer.header()->count(); ++visual)
            order << newer.columns().at(newer.header()->logicalIndex(visual)).field;
        QCOMPARE(order, (QStringList{u"cmoney"_s, u"goodsid"_s, u"goodsname"_s, u"categoryid"_s,
                                     u"barcode"_s}));

        // No saved layout: the grid keeps its own.
        DataGrid fresh;
        fresh.setColumns(reportColumns());
        fresh.restoreLayout(dir.filePath(u"missing.ini"_s));
        // 90 is the width reportColumns gives goodsid.
        QCOMPARE(fresh.columnWidth(0), 90);
        QVERIFY(fresh.isColumnVisible(1));
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
