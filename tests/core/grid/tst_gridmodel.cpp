/*
 * Tests GridModel, which binds a list of GridColumn definitions to a source model by field name,
 * and GridSortModel layered over it. The source is either a RecordSetModel holding a query result
 * or a LineTable of bill lines. Each test sets the columns, attaches a source and then fills or
 * edits it. It then checks display and edit roles, two-level header titles split on '|', footers
 * recomputed from the source, which cells take edits, and the GridSnapshot the exports read.
 * QAbstractItemModelTester instances report any breach of the item-model contract as a test
 * failure. The helpers collect one column's display texts or every footer text as a string list.
 */
#include "core/grid/GridModel.h"
#include "core/grid/GridSortModel.h"
#include "core/grid/LineTable.h"
#include "core/grid/RecordSetModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

using Footer = GridColumn::Footer;
using Kind = DisplayFormat::Kind;

// A goods report: the query's field names differ in case from the columns',
// one column's field is missing from the result, and the query has a field no
// column shows.
QList<GridColumn> reportColumns()
{
    // Each entry gives a field, a title, a display format and a footer. An empty format shows the
    // value as stored, and a '|' in the title separates band from caption.
    return {
        {u"goodsid"_s, u"商品编码"_s, {}, Footer::fixed(u"合计："_s)},
        {u"goodsname"_s, u"商品品名"_s, {}, Footer::count(u"0个品种"_s)},
        {u"cnum"_s, u"库存信息|数量"_s, {}, Footer::sum()},
        {u"cmoney"_s, u"库存信息|金额"_s, u"￥0.00"_s, Footer::sum()},
        {u"remark"_s, u"备注"_s, {}, {}},
    };
}

RecordSet reportRows()
{
    // The worked totals come from these rows. cnum sums to 9 + 10 = 19 because the null third
    // value is skipped. cmoney sums to 22.5 + 7.0 + 100.25 = 129.75.
    return RecordSet(
        QStringList{u"GoodsID"_s, u"goodsname"_s, u"CNUM"_s, u"cmoney"_s, u"categoryid"_s},
        QList<QVariantList>{
            {u"001"_s, u"可乐"_s, 9, 22.5, u"01"_s},
            {u"002"_s, u"面包"_s, 10, 7.0, u"02"_s},
            {u"003"_s, u"牛奶"_s, QVariant(), 100.25, u"01"_s},
        });
}

QStringList column(const QAbstractItemModel &model, int col)
{
    QStringList texts;
    // Reads through the QAbstractItemModel interface, so the same helper serves both the grid and
    // the sort proxy.
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, col).data().toString();
    return texts;
}

QStringList footers(const GridModel &model)
{
    QStringList texts;
    for (int col = 0; col < model.columnCount(); ++col)
        texts << model.footerCell(col).text;
    return texts;
}

} // namespace

// The grid's columns over a query result or a line table: field binding,
// display texts, footers, sorting and the snapshot the exports read.
class TestGridModel : public QObject
{
    Q_OBJECT

private slots:
    void showsQueryRowsByFieldName()
    {
        RecordSetModel rows;
        QAbstractItemModelTester rowsTester(&rows,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        GridModel grid;
        QAbstractItemModelTester gridTester(&grid,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Columns come first, then the source, then the data. The grid must therefore rebind its
        // fields when the record set arrives after setSourceModel.
        grid.setColumns(reportColumns());
        grid.setSourceModel(&rows);
        rows.setRecordSet(reportRows());

        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(grid.columnCount(), 5);
        QCOMPARE(column(grid, 0), (QStringList{u"001"_s, u"002"_s, u"003"_s}));
        // The null CNUM in the third row shows as an empty text, not as 0.
        QCOMPARE(column(grid, 2), (QStringList{u"9"_s, u"10"_s, QString()}));
        // The format pads 7.0 to two decimals, giving ￥7.00.
        QCOMPARE(column(grid, 3), (QStringList{u"￥22.50"_s, u"￥7.00"_s, u"￥100.25"_s}));
        // remark has no field in the result, so each of its cells is empty rather than an error.
        QCOMPARE(column(grid, 4), (QStringList{QString(), QString(), QString()}));
        // EditRole returns the stored value unformatted.
        QCOMPARE(grid.index(0, 3).data(Qt::EditRole), QVariant(22.5));
        // The money column aligns right, while the text column below aligns left.
        QCOMPARE(grid.index(0, 3).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(grid.index(0, 1).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignLeft | Qt::AlignVCenter));
        // A field no column shows is still there for the window.
        QCOMPARE(grid.sourceValue(2, u"categoryid"_s).toString(), u"01"_s);
        // An unknown field gives a null QVariant here. LineTable::value throws in the same case.
        QVERIFY(grid.sourceValue(2, u"nosuch"_s).isNull());
    }

    void twoLevelTitles()
    {
        GridModel grid;
        grid.setColumns(reportColumns());
        // DisplayRole returns the caption after '|', BandRole the part before it, and TitleRole
        // the whole title.
        QCOMPARE(grid.headerData(2, Qt::Horizontal).toString(), u"数量"_s);
        QCOMPARE(grid.headerData(2, Qt::Horizontal, GridModel::BandRole).toString(), u"库存信息"_s);
        QCOMPARE(grid.headerData(2, Qt::Horizontal, GridModel::TitleRole).toString(),
                 u"库存信息|数量"_s);
        QCOMPARE(grid.headerData(0, Qt::Horizontal).toString(), u"商品编码"_s);
        // A title without '|' has an empty band.
        QVERIFY(grid.headerData(0, Qt::Horizontal, GridModel::BandRole).toString().isEmpty());
        QCOMPARE(grid.headerData(3, Qt::Horizontal, GridModel::FieldRole).toString(), u"cmoney"_s);
    }

    void footerCells()
    {
        RecordSetModel rows;
        rows.setRecordSet(reportRows());
        GridModel grid;
        grid.setColumns(reportColumns());
        grid.setSourceModel(&rows);
        // The fixed footer keeps its text, and the count replaces the 0 in its text, so 0个品种
        // becomes 3个品种. Sums use the column's format: cnum has none and shows 19, cmoney shows
        // ￥129.75. remark has no footer and gives an empty text.
        QCOMPARE(footers(grid),
                 (QStringList{u"合计："_s, u"3个品种"_s, u"19"_s, u"￥129.75"_s, QString()}));
        QCOMPARE(grid.footerCell(0).kind, Kind::Text);
        // A count footer is an Integer holding the row count, so exports can store it as a number.
        QCOMPARE(grid.footerCell(1).kind, Kind::Integer);
        QCOMPARE(grid.footerCell(1).number, 3.0);
        QCOMPARE(grid.footerCell(3).kind, Kind::Number);
        QCOMPARE(grid.footerCell(3).number, 129.75);
        // A column with no footer yields Kind::Empty. hasFooter is still true because other
        // columns have one.
        QCOMPARE(grid.footerCell(4).kind, Kind::Empty);
        QVERIFY(grid.hasFooter());
    }

    // No result set: the titles and the footer stay, with nothing counted.
    void emptyResultKeepsTitlesAndFooter()
    {
        RecordSetModel rows;
        QAbstractItemModelTester rowsTester(&rows,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        GridModel grid;
        QAbstractItemModelTester gridTester(&grid,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.setColumns(reportColumns());
        grid.setSourceModel(&rows);
        rows.setRecordSet(reportRows());
        // The source now has no columns at all. The grid keeps its own five columns while showing
        // no rows.
        rows.setRecordSet(RecordSet());
        QCOMPARE(rows.columnCount(), 0);
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(grid.columnCount(), 5);
        // With nothing counted, the footers fall back to their texts with zero: cnum shows 0 and
        // cmoney shows ￥0.00.
        QCOMPARE(footers(grid),
                 (QStringList{u"合计："_s, u"0个品种"_s, u"0"_s, u"￥0.00"_s, QString()}));
        // The first list gives the column indices in shown order and the second gives the source
        // rows. An empty row list gives a snapshot with titles and footer only.
        const GridSnapshot s = grid.snapshot({0, 1, 2, 3, 4}, {});
        QCOMPARE(s.columnCount(), 5);
        QCOMPARE(s.columns.at(3).title, u"库存信息|金额"_s);
        QVERIFY(s.rows.isEmpty());
        QCOMPARE(s.footer.size(), 5);
    }

    void footerFollowsTheLineTable()
    {
        LineTable lines({u"goodsid"_s, u"salecount"_s, u"totalmoney"_s});
        GridModel grid;
        QAbstractItemModelTester tester(&grid,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Only salecount is opened for editing. Its 0.0 format shows 1.5 + 2 as 3.5.
        grid.setColumns({
            {u"goodsid"_s, u"商品编码"_s, {}, Footer::count(u"合计：0条"_s)},
            {u"salecount"_s, u"数量"_s, u"0.0"_s, Footer::sum(), true, 0, false},
            {u"totalmoney"_s, u"金额"_s, u"￥0.00"_s, Footer::sum()},
        });
        grid.setSourceModel(&lines);
        // The spy is attached after setSourceModel, so it counts only the changes made by the
        // appends below.
        QSignalSpy footerChanged(&grid, &GridModel::footerChanged);

        lines.append({{u"goodsid"_s, u"001"_s}, {u"salecount"_s, 2}, {u"totalmoney"_s, 5.0}});
        lines.append({{u"goodsid"_s, u"002"_s}, {u"salecount"_s, 1.5}, {u"totalmoney"_s, 4.5}});
        // Each append must raise footerChanged at least once. More than one signal is allowed.
        QVERIFY(footerChanged.size() >= 2);
        // The totals are 2 + 1.5 = 3.5 and 5.0 + 4.5 = 9.50, and the count fills 合计：2条.
        QCOMPARE(footers(grid), (QStringList{u"合计：2条"_s, u"3.5"_s, u"￥9.50"_s}));

        // A value changed directly in the line table reaches the grid: the footer becomes 10 + 4.5
        // = 14.50 and the cell is reformatted.
        lines.setValue(0, u"totalmoney"_s, 10.0);
        QCOMPARE(grid.footerCell(2).text, u"￥14.50"_s);
        QCOMPARE(grid.index(0, 2).data().toString(), u"￥10.00"_s);

        // Only the column the window opened for editing takes edits, and they
        // land in the line table.
        QVERIFY(!(grid.flags(grid.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(grid.flags(grid.index(0, 1)) & Qt::ItemIsEditable);
        QVERIFY(!grid.setData(grid.index(0, 0), u"999"_s));
        // The edit is written to the line table, and the footer follows with 4 + 1.5 = 5.5.
        QVERIFY(grid.setData(grid.index(0, 1), 4));
        QCOMPARE(lines.number(0, u"salecount"_s), 4.0);
        QCOMPARE(grid.footerCell(1).text, u"5.5"_s);

        lines.remove(0);
        QCOMPARE(footers(grid), (QStringList{u"合计：1条"_s, u"1.5"_s, u"￥4.50"_s}));
        // After clear, each footer shows zero in its own format, so salecount shows 0.0.
        lines.clear();
        QCOMPARE(footers(grid), (QStringList{u"合计：0条"_s, u"0.0"_s, u"￥0.00"_s}));
    }

    // A view that sizes its columns when told of new rows or values reads the
    // new totals then, not the ones before the change.
    void footerIsNewWhenViewsHearOfAChange()
    {
        LineTable lines({u"goodsid"_s, u"totalmoney"_s});
        GridModel grid;
        grid.setColumns({
            {u"goodsid"_s, u"商品编码"_s, {}, Footer::count(u"0条"_s)},
            {u"totalmoney"_s, u"金额"_s, u"￥0.00"_s, Footer::sum()},
        });
        grid.setSourceModel(&lines);
        QStringList heard;
        // Records what a view would read while handling each signal. The footer must therefore be
        // recomputed before the grid emits.
        const auto read = [&] { heard << footers(grid).join(u' '); };
        connect(&grid, &QAbstractItemModel::rowsInserted, this, read);
        connect(&grid, &QAbstractItemModel::dataChanged, this, read);
        connect(&grid, &QAbstractItemModel::rowsRemoved, this, read);
        connect(&grid, &QAbstractItemModel::modelReset, this, read);
        QCOMPARE(footers(grid).join(u' '), u"0条 ￥0.00"_s); // read once, before any change

        // A large value must print in full with two decimals, not in exponent form.
        lines.append({{u"goodsid"_s, u"001"_s}, {u"totalmoney"_s, 5400959.85}});
        lines.setValue(0, u"totalmoney"_s, 12.5);
        lines.append({{u"goodsid"_s, u"002"_s}, {u"totalmoney"_s, 1.0}});
        lines.remove(0);
        lines.clear();
        // There are five changes and five readings. Each change raises exactly one of the four
        // connected signals, and each reading already sees the new totals: 12.50 + 1.00 = 13.50
        // after the second append, and 1.00 after removing the first line.
        QCOMPARE(heard, (QStringList{u"1条 ￥5400959.85"_s, u"1条 ￥12.50"_s, u"2条 ￥13.50"_s,
                                     u"1条 ￥1.00"_s, u"0条 ￥0.00"_s}));
    }

    // Ticks as check boxes: 0/1 from SQLite and booleans read alike, an
    // editable one is ticked through the check state into the line table,
    // a read-only one is not, and the snapshot carries the tick as a mark.
    void checkBoxColumns()
    {
        LineTable lines({u"issel"_s, u"goodsid"_s, u"isstop"_s});
        GridModel grid;
        QAbstractItemModelTester tester(&grid,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Built with field and title only, then opened for editing and shown as a check box.
        GridColumn tick{u"issel"_s, u"打印"_s};
        tick.readOnly = false;
        tick.checkBox = true;
        // Left at its default, this column stays read-only, as the flag checks below show.
        GridColumn stopped{u"isstop"_s, u"停用"_s};
        stopped.checkBox = true;
        grid.setColumns({tick, {u"goodsid"_s, u"商品编号"_s}, stopped});
        grid.setSourceModel(&lines);
        lines.append({{u"issel"_s, false}, {u"goodsid"_s, u"001"_s}, {u"isstop"_s, 1}});
        // A null tick and integer 0 or 1 are read below the same way as booleans.
        lines.append({{u"issel"_s, QVariant()}, {u"goodsid"_s, u"002"_s}, {u"isstop"_s, 0}});

        const auto state = [&](int row, int col) {
            return grid.index(row, col).data(Qt::CheckStateRole).toInt();
        };
        QCOMPARE(state(0, 0), int(Qt::Unchecked));
        QCOMPARE(state(1, 0), int(Qt::Unchecked));
        QCOMPARE(state(0, 2), int(Qt::Checked));
        QCOMPARE(state(1, 2), int(Qt::Unchecked));
        // A check-box cell shows no display text, so the raw value is not drawn beside the box.
        QVERIFY(grid.index(0, 0).data(Qt::DisplayRole).toString().isEmpty());
        // A column that is not a check box reports no check state at all.
        QVERIFY(!grid.index(0, 1).data(Qt::CheckStateRole).isValid());

        QVERIFY(grid.flags(grid.index(0, 0)) & Qt::ItemIsUserCheckable);
        // An editable check box is user-checkable but not text-editable.
        QVERIFY(!(grid.flags(grid.index(0, 0)) & Qt::ItemIsEditable));
        // The read-only check box is not checkable, so the setData below is refused and isstop
        // stays 1.
        QVERIFY(!(grid.flags(grid.index(0, 2)) & Qt::ItemIsUserCheckable));
        QVERIFY(grid.setData(grid.index(1, 0), Qt::Checked, Qt::CheckStateRole));
        // The tick is stored as a boolean true, whatever the row held before.
        QCOMPARE(lines.value(1, u"issel"_s), QVariant(true));
        QVERIFY(!grid.setData(grid.index(0, 2), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(lines.value(0, u"isstop"_s).toInt(), 1);

        // In the snapshot, a ticked cell's text is √. An unticked editable cell has an empty text,
        // and an unticked read-only one is Kind::Empty.
        const GridSnapshot s = grid.snapshot({0, 1, 2}, {0, 1});
        QCOMPARE(s.rows[0][0].text, QString());
        QCOMPARE(s.rows[1][0].text, u"√"_s);
        QCOMPARE(s.rows[0][2].text, u"√"_s);
        QCOMPARE(s.rows[1][2].kind, Kind::Empty);
    }

    void queryRowsAreReadOnly()
    {
        RecordSetModel rows;
        rows.setRecordSet(reportRows());
        GridModel grid;
        QList<GridColumn> columns = reportColumns();
        // Opening the money column for editing does not help, because a RecordSetModel source
        // keeps every cell non-editable.
        columns[3].readOnly = false;
        grid.setColumns(columns);
        grid.setSourceModel(&rows);
        QVERIFY(!(grid.flags(grid.index(0, 3)) & Qt::ItemIsEditable));
    }

    // Sorting reorders the shown rows by stored value; the footer is over all
    // rows and does not move; row numbers count from the top as shown.
    void sortingKeepsTheFooter()
    {
        LineTable lines({u"goodsid"_s, u"totalmoney"_s});
        GridModel grid;
        grid.setColumns({
            {u"goodsid"_s, u"商品编码"_s, {}, Footer::fixed(u"合计："_s)},
            {u"totalmoney"_s, u"金额"_s, u"￥0.00"_s, Footer::sum()},
        });
        grid.setSourceModel(&lines);
        GridSortModel sorted;
        QAbstractItemModelTester tester(&sorted,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The footers are read from the grid, not from the proxy, so they cannot follow the shown
        // order.
        sorted.setSourceModel(&grid);
        for (const auto &[id, money] :
             QList<std::pair<QString, double>>{{u"A"_s, 9.0}, {u"B"_s, 10.0}, {u"C"_s, 100.0}})
            lines.append({{u"goodsid"_s, id}, {u"totalmoney"_s, money}});
        const QStringList before = footers(grid);

        sorted.sort(1, Qt::DescendingOrder);
        QCOMPARE(column(sorted, 0), (QStringList{u"C"_s, u"B"_s, u"A"_s}));
        QCOMPARE(sorted.sourceRows(), (QList<int>{2, 1, 0}));
        // Vertical header numbers count shown positions from 1, not source rows.
        QCOMPARE(sorted.headerData(0, Qt::Vertical).toInt(), 1);
        QCOMPARE(footers(grid), before);

        // A line added while sorted takes its place in the order.
        lines.append({{u"goodsid"_s, u"D"_s}, {u"totalmoney"_s, 50.0}});
        // The new line with 50 falls between 100 and 10. The footer becomes 9 + 10 + 100 + 50 =
        // 169.
        QCOMPARE(column(sorted, 0), (QStringList{u"C"_s, u"D"_s, u"B"_s, u"A"_s}));
        QCOMPARE(grid.footerCell(1).text, u"￥169.00"_s);

        // A column of -1 removes the sort and restores entry order, D included.
        sorted.sort(-1);
        QCOMPARE(column(sorted, 0), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    }

    void snapshotFollowsTheShownOrder()
    {
        RecordSetModel rows;
        rows.setRecordSet(reportRows());
        GridModel grid;
        QList<GridColumn> columns = reportColumns();
        columns[0].width = 80;
        grid.setColumns(columns);
        grid.setSourceModel(&rows);

        // Snapshot column 0 is grid column 3, snapshot column 1 is grid column 0 (width 80) and
        // snapshot column 2 is grid column 2. Snapshot row 0 is source row 2, the 003 line.
        const GridSnapshot s = grid.snapshot({3, 0, 2}, {2, 0});
        QCOMPARE(s.columnCount(), 3);
        QCOMPARE(s.columns.at(0).title, u"库存信息|金额"_s);
        QCOMPARE(s.columns.at(1).width, 80);
        QCOMPARE(s.band(0), u"库存信息"_s);
        QCOMPARE(s.caption(0), u"金额"_s);
        QCOMPARE(s.rows.size(), 2);
        const QList<GridSnapshot::Cell> first = s.rows.at(0);
        // A formatted number keeps its value and format as well as its text, so a workbook can
        // store it as a number.
        QCOMPARE(first.at(0).kind, Kind::Number);
        QCOMPARE(first.at(0).text, u"￥100.25"_s);
        QCOMPARE(first.at(0).number, 100.25);
        QCOMPARE(first.at(0).format, u"￥0.00"_s);
        // 003 stays Text despite its digits, because its column has no number format.
        QCOMPARE(first.at(1).kind, Kind::Text);
        QCOMPARE(first.at(1).text, u"003"_s);
        QCOMPARE(first.at(2).kind, Kind::Empty);
        QCOMPARE(s.rows.at(1).at(2).kind, Kind::Integer);
        QCOMPARE(s.rows.at(1).at(2).number, 9.0);
        // The footer follows the snapshot's column order, so the money total comes first.
        QCOMPARE(s.footer.at(0).text, u"￥129.75"_s);
        QCOMPARE(s.footer.at(1).text, u"合计："_s);
    }

    void sourceGoneLeavesAnEmptyGrid()
    {
        GridModel grid;
        QAbstractItemModelTester tester(&grid,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.setColumns(reportColumns());
        {
            RecordSetModel rows;
            rows.setRecordSet(reportRows());
            // The source model is destroyed at the end of this block while the grid still refers
            // to it.
            grid.setSourceModel(&rows);
            QCOMPARE(grid.rowCount(), 3);
        }
        // The grid must notice the source's destruction: it shows no rows and its footers fall
        // back to zero texts.
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(grid.footerCell(1).text, u"0个品种"_s);
    }
};

// Runs without a QApplication, so the models under test need no GUI event loop.
QTEST_APPLESS_MAIN(TestGridModel)
#include "tst_gridmodel.moc"
