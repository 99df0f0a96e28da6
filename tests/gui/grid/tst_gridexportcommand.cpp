/*
 * Runs GridExportCommand::run on a small filled DataGrid and checks the file it writes. An
 * ExportPrompt answers the save dialog: queued file names and filters act as the user's choices,
 * and every prompt shown is recorded so tests can count them and read their texts. run returns the
 * written path, or an empty string when nothing is written. All tests write into one temporary
 * directory checked in initTestCase.
 */
#include "ScriptedPrompt.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DataGridHeader.h"
#include "gui/grid/GridExportCommand.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

using Footer = GridColumn::Footer;

// The scripted prompt, also choosing the save dialog's filter.
class ExportPrompt : public ScriptedPrompt
{
public:
    // Filters to hand back as the user's choice, one for each save prompt.
    QQueue<QString> filters;
    QString offeredFilter;

    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter, QString *selectedFilter) override
    {
        // Records the filter the command offered before anything replaces it.
        offeredFilter = selectedFilter ? *selectedFilter : QString();
        const QString name =
            ScriptedPrompt::saveFileName(parent, caption, folder, filter, selectedFilter);
        // The selection is replaced only after the base prompt has recorded the call, and only
        // while queued filters remain; otherwise the command's own choice stands.
        if (selectedFilter && !filters.isEmpty())
            *selectedFilter = filters.dequeue();
        return name;
    }
};

// With withRows false the grid stays as before its first query: it has columns and footers but no
// record set.
void fill(DataGrid &grid, bool withRows = true)
{
    grid.setColumns({
        {u"goodsid"_s, u"商品编码"_s, {}, Footer::fixed(u"合计："_s)},
        {u"goodsname"_s, u"商品品名"_s, {}, Footer::count(u"0条记录"_s)},
        {u"cnum"_s, u"库存信息|数量"_s, u"0.0"_s, Footer::sum()},
        {u"cmoney"_s, u"库存信息|金额"_s, u"￥0.00"_s, Footer::sum()},
    });
    if (!withRows)
        return;
    grid.setRecordSet(RecordSet(QStringList{u"goodsid"_s, u"goodsname"_s, u"cnum"_s, u"cmoney"_s},
                                QList<QVariantList>{
                                    {u"A01"_s, u"可口可乐"_s, 3.0, 9.0},
                                    {u"B02"_s, u"面包"_s, 1.5, 100.25},
                                    {u"C03"_s, u"牛奶"_s, 2.0, 10.0},
                                }));
}

QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    // A file that cannot be opened gives an empty array, so the startsWith checks fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// "导出数据": the save dialog, the format it chose and the grid as it stands.
class TestGridExportCommand : public QObject
{
    Q_OBJECT

private:
    // All tests share this directory and files from earlier tests stay in it. cancelWritesNothing
    // is declared first, and QtTest runs slots in declaration order, so it still sees the
    // directory empty.
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void cancelWritesNothing()
    {
        ExportPrompt prompt;
        DataGrid grid;
        fill(grid);
        // With no file name queued, run returns empty, shows only the save prompt and writes
        // nothing.
        QVERIFY(GridExportCommand::run(grid).isEmpty());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.at(0).kind, u"save"_s);
        QVERIFY(QDir(m_dir.path()).isEmpty());
    }

    // Excel 97 is offered first and chosen unless the user picks another.
    void offersFourFormatsExcelFirst()
    {
        ExportPrompt prompt;
        DataGrid grid;
        fill(grid);
        // The chosen name has no extension; the default .xls filter supplies it.
        prompt.fileNames.enqueue(m_dir.filePath(u"库存"_s));
        const QString written = GridExportCommand::run(grid);
        // The recorded text of the save prompt is the filter list, in this order.
        QCOMPARE(prompt.shown.at(0).text,
                 u".xls (*.xls);;.txt (*.txt);;.htm (*.htm);;.xlsx (*.xlsx)"_s);
        QCOMPARE(prompt.offeredFilter, u".xls (*.xls)"_s);
        QCOMPARE(written, m_dir.filePath(u"库存.xls"_s));
        QVERIFY(readAll(written).startsWith("\xD0\xCF\x11\xE0"));
        QCOMPARE(prompt.shown.size(), 1);
    }

    void chosenFilterSetsFormatAndExtension_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("start");
        // The start column gives each format's expected first bytes; for text these are followed
        // by the first column title.
        QTest::newRow("text, no extension")
            << u".txt (*.txt)"_s << u"a"_s << u"a.txt"_s << QByteArray("\xEF\xBB\xBF商品编码");
        // An extension already present, in any case, is not added again.
        QTest::newRow("excel, upper-case extension kept")
            << u".xls (*.xls)"_s << u"b.XLS"_s << u"b.XLS"_s << QByteArray("\xD0\xCF\x11\xE0", 4);
        QTest::newRow("html") << u".htm (*.htm)"_s << u"c"_s << u"c.htm"_s
                              << QByteArray("<!DOCTYPE html>");
        QTest::newRow("xlsx") << u".xlsx (*.xlsx)"_s << u"d"_s << u"d.xlsx"_s << QByteArray("PK");
    }

    void chosenFilterSetsFormatAndExtension()
    {
        QFETCH(QString, filter);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QByteArray, start);
        ExportPrompt prompt;
        prompt.fileNames.enqueue(m_dir.filePath(chosen));
        prompt.filters.enqueue(filter);
        DataGrid grid;
        fill(grid);
        QCOMPARE(GridExportCommand::run(grid), m_dir.filePath(written));
        QVERIFY(readAll(m_dir.filePath(written)).startsWith(start));
        // Where an extension was added, no file exists under the bare chosen name.
        QVERIFY(!QFile::exists(m_dir.filePath(chosen)) || chosen == written);
    }

    // Every row in the order shown, not only the selected one; the shown
    // columns in their order; the footer.
    void writesTheGridAsItStands()
    {
        ExportPrompt prompt;
        DataGrid grid;
        fill(grid);
        // cmoney moved first, goodsname hidden, rows sorted by cnum descending (A01 3.0, C03 2.0,
        // B02 1.5) and a current row set; the output must still match shown.txt byte for byte.
        grid.header()->moveSection(grid.header()->visualIndex(3), 0);
        grid.setColumnVisible(1, false);
        grid.sortByColumn(2, Qt::DescendingOrder);
        grid.setCurrentRow(1);
        prompt.fileNames.enqueue(m_dir.filePath(u"shown"_s));
        prompt.filters.enqueue(u".txt (*.txt)"_s);
        const QString written = GridExportCommand::run(grid);
        QFile expected(QStringLiteral(SMPOS_EXPECTED_DIR) + u"/shown.txt"_s);
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(readAll(written), expected.readAll());
    }

    // A grid before its first query, or after one that found nothing, exports
    // its titles and footer without complaint.
    void emptyGridExportsCompletely()
    {
        ExportPrompt prompt;
        DataGrid grid;
        fill(grid, false);
        prompt.fileNames.enqueue(m_dir.filePath(u"empty"_s));
        prompt.filters.enqueue(u".txt (*.txt)"_s);
        const QString written = GridExportCommand::run(grid);
        // Titles are tab-separated and written in full with the band and "|". Lines end in CR LF,
        // and the footer is the last line with no line ending after it.
        QCOMPARE(readAll(written),
                 QByteArray("\xEF\xBB\xBF商品编码\t商品品名\t库存信息|数量\t库存信息|金额\r\n"
                            "合计：\t0条记录\t0.0\t￥0.00"));
        // Only the save prompt appears; an empty grid raises no message.
        QCOMPARE(prompt.shown.size(), 1);
    }

    void unwritableFileIsReported()
    {
        ExportPrompt prompt;
        DataGrid grid;
        fill(grid);
        // The folder nosuch does not exist, so the file cannot be opened for writing.
        const QString chosen = m_dir.filePath(u"nosuch/out.xls"_s);
        prompt.fileNames.enqueue(chosen);
        QVERIFY(GridExportCommand::run(grid).isEmpty());
        QCOMPARE(prompt.shown.size(), 2);
        // The second prompt is the error box, whose text starts with the quoted path; QVERIFY2
        // prints the actual text if it does not.
        QCOMPARE(prompt.shown.at(1).icon, Prompt::Icon::Error);
        QCOMPARE(prompt.shown.at(1).title, u"系统提示"_s);
        QVERIFY2(prompt.shown.at(1).text.startsWith(u"无法写入文件“"_s + chosen + u"”："_s),
                 qPrintable(prompt.shown.at(1).text));
    }
};

QTEST_MAIN(TestGridExportCommand)
#include "tst_gridexportcommand.moc"
