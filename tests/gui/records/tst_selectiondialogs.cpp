#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "gui/grid/DataGrid.h"
#include "gui/records/ClientSelectionDialog.h"
#include "gui/records/GoodsSelectionDialog.h"
#include "gui/records/SupplierSelectionDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
// Picks the dialog under test in data-driven rows; Q_DECLARE_METATYPE below lets QTest columns
// carry it.
enum class Kind
{
    Goods,
    Client,
    Supplier
};

// The column that holds each dialog's record key. The supplier key keeps the capital S of the
// Supplierinfo table column.
QString keyField(Kind kind)
{
    switch (kind) {
    case Kind::Goods:
        return u"goodsid"_s;
    case Kind::Client:
        return u"clientid"_s;
    case Kind::Supplier:
        return u"Supplierid"_s;
    }
    // Reached only for a value outside the three enumerators; the empty string then matches no
    // column.
    return {};
}

// Gives each test its own dialog as a SelectionDialog, so one test body can serve all three kinds.
std::unique_ptr<SelectionDialog> makeDialog(Kind kind)
{
    switch (kind) {
    case Kind::Goods:
        return std::make_unique<GoodsSelectionDialog>();
    case Kind::Client:
        return std::make_unique<ClientSelectionDialog>();
    case Kind::Supplier:
        return std::make_unique<SupplierSelectionDialog>();
    }
    // A null pointer for an unknown kind, which would fail at first use.
    return {};
}

// Goods, clients and suppliers that every test looks through; nothing here
// writes to the shop.
void fill(Database &db)
{
    db.execute(u"insert into goods_category(categoryid,category) values('1','饮料')"_s);
    db.execute(u"insert into goods_category(categoryid,category) values('2','零食')"_s);
    const auto goods = [&](const QString &id, const QString &category, const QString &name,
                           const QString &code, bool stopped) {
        // Every item gets an empty barcode and isstop from the caller. G003 is the one stopped
        // item; the tests expect it never to be listed, although it has stock and its name and
        // code match searches.
        db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,jianma,barcode,unit,"
                   "spec,remark,isspec,isstop) values(:id,:c,:n,:jm,'','瓶','','',false,:st)"_s,
                   {id, category, name, code, stopped});
    };
    goods(u"G001"_s, u"1"_s, u"可口可乐"_s, u"KKKL"_s, false);
    goods(u"G002"_s, u"1"_s, u"雪碧"_s, u"XB"_s, false);
    goods(u"G003"_s, u"1"_s, u"停用可乐"_s, u"TYKL"_s, true);
    goods(u"G004"_s, u"2"_s, u"薯片"_s, u"SP"_s, false);
    // Stock movements: G001 gets +10 and -3, so its stock shows as 7. G002 and G004 get none and
    // show 0. G003's 5 should stay hidden with the item.
    for (const auto &[goodsid, num] :
         {std::pair{u"G001"_s, 10.0}, std::pair{u"G001"_s, -3.0}, std::pair{u"G003"_s, 5.0}}) {
        db.execute(u"insert into transdetail(transcode,goodsid,num) values('X',:g,:n)"_s,
                   {goodsid, num});
    }

    // The shop starts with type 1 零散客户 and its client 000.
    db.execute(u"insert into client_category(categoryid,category) values('2','批发客户')"_s);
    const auto client = [&](const QString &id, const QString &type, const QString &name,
                            double rebate, int buyprice) {
        db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,linker,tel,"
                   "rebate,buyprice) values(:id,:t,:n,'','','',:r,:bp)"_s,
                   {id, type, name, rebate, buyprice});
    };
    // C001 stores buyprice 0 and C002 stores 1. The client grid shows these as 售价1 and 售价2, one
    // above the stored value.
    client(u"C001"_s, u"1"_s, u"张三"_s, 1, 0);
    client(u"C002"_s, u"2"_s, u"李四"_s, 0.9, 1);
    int n = 0;
    // Two documents for C001: a sale of 100 and a return of -30. The client grid sums them to 70;
    // C002 has none and shows 0.
    for (const auto &[type, money] :
         {std::pair{u"前台销售"_s, 100.0}, std::pair{u"销售退货"_s, -30.0}}) {
        // Transcodes T1 and T2 come from the pre-incremented counter, which keeps the keys
        // distinct.
        db.execute(u"insert into transinfo(transcode,transtype,csid,transmoney) "
                   "values(:tc,:tt,'C001',:m)"_s,
                   {u"T%1"_s.arg(++n), type, money});
    }

    db.execute(u"insert into Supplierinfo(Supplierid,Supplier,jianma,linker,tel) "
               "values('S01','东方食品','DFSP','王五','0755-1234')"_s);
    db.execute(u"insert into Supplierinfo(Supplierid,Supplier,jianma,linker,tel) "
               "values('S02','南方饮料','NFYL','赵六','0755-9876')"_s);
}

// The keys of the listed rows, in the order shown.
QStringList listed(const SelectionDialog &dialog, const QString &field)
{
    // Walks only the rows the grid currently shows, in display order, so hidden or filtered rows
    // never appear.
    QStringList keys;
    for (int row : dialog.grid()->shownRows())
        keys << dialog.grid()->value(row, field).toString();
    return keys;
}

// Returns the source row whose key field equals key among the shown rows, or -1 when no shown row
// has it.
int rowOf(const SelectionDialog &dialog, const QString &field, const QString &key)
{
    for (int row : dialog.grid()->shownRows()) {
        if (dialog.grid()->value(row, field).toString() == key)
            return row;
    }
    return -1;
}

// A cell as the user sees it, through the column's delegate.
QString shownText(const SelectionDialog &dialog, int row, const QString &field)
{
    // The source row must be turned into a view row first. Its position in shownRows is the view's
    // row number, and the column comes from columnOf.
    QTableView *view = dialog.grid()->view();
    const QList<int> rows = dialog.grid()->shownRows();
    // indexOf returns -1 for a row that is not shown, which yields an invalid index and the "<no
    // cell>" text below.
    const QModelIndex index =
        view->model()->index(int(rows.indexOf(row)), dialog.grid()->columnOf(field));
    auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegateForIndex(index));
    if (!delegate || !index.isValid())
        return u"<no cell>"_s;
    // Goes through the delegate's displayText with the edit-role value, so any formatting the
    // column applies is what gets compared, e.g. a stored buyprice 0 shown as 售价1.
    return delegate->displayText(index.data(Qt::EditRole), view->locale());
}

QStringList treeNames(const SelectionDialog &dialog)
{
    QStringList names;
    // Reads only the first top-level item and its direct children; deeper levels are not
    // collected.
    QTreeWidgetItem *root = dialog.tree()->topLevelItem(0);
    names << root->text(0);
    for (int i = 0; i < root->childCount(); ++i)
        names << root->child(i)->text(0);
    return names;
}
} // namespace

// Required for QTest::addColumn<Kind> and QFETCH(Kind, ...) to store the enum in test data.
Q_DECLARE_METATYPE(Kind)

// The goods, client and supplier selection dialogs: what they list, the
// goods dialog's search-on-Enter setting, the keys that lead to the grid and
// pick, and what a caller reads after a pick.
class TestSelectionDialogs : public QObject
{
    Q_OBJECT

private:
    // Owns the database for the whole run; initTestCase fills it once and cleanupTestCase releases
    // it.
    std::unique_ptr<TestShop> m_shop;
    // Holds setup.ini for the per-test settings; the directory lives as long as the test object.
    QTemporaryDir m_dir;
    std::unique_ptr<StationSettings> m_settings;
    std::unique_ptr<ScriptedPrompt> m_prompt;

    // Waits until the window is active, because the focus checks and QTest key clicks below need a
    // focused, active window. QVERIFY returns from this helper only, not from the calling test.
    static void open(SelectionDialog &dialog)
    {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

    QString iniPath() const { return m_dir.filePath(u"setup.ini"_s); }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<TestShop>();
        fill(m_shop->db());
        // Dialogs query through the shared database, so it must be set before any dialog is built.
        Database::setShared(&m_shop->db());
    }

    void cleanupTestCase()
    {
        // Cleared before the shop is destroyed, so nothing keeps pointing at a deleted database.
        Database::setShared(nullptr);
        m_shop.reset();
    }

    void init()
    {
        // Removing the ini makes each test start from default settings, e.g. searchOnEnterOnly
        // off, whatever an earlier test clicked.
        QFile::remove(iniPath());
        m_settings = std::make_unique<StationSettings>(iniPath(), m_dir.path());
        // Dialogs read the current settings when they are built, so this must come before any
        // dialog exists.
        StationSettings::setCurrent(m_settings.get());
        m_prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        // A failing query shows up as a message; none is expected anywhere.
        for (const ScriptedPrompt::Shown &shown : m_prompt->shown)
            QVERIFY2(shown.kind != u"message"_s, qPrintable(shown.text));
        // The prompt, then the current settings pointer, then the settings object: the pointer is
        // cleared before the object it points to is freed.
        m_prompt.reset();
        StationSettings::setCurrent(nullptr);
        m_settings.reset();
    }

    void openingLists_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("searchOnEnterOnly");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("keys");
        // The typed text is set before opening. Leading and trailing blanks are expected to be
        // ignored, and of the items whose names contain 可乐 only G001 is listed, since G003 is
        // stopped.
        QTest::newRow("goods the caller typed")
            << Kind::Goods << false << u" 可乐 "_s << QStringList{u"G001"_s};
        QTest::newRow("goods in use")
            << Kind::Goods << false << QString() << QStringList{u"G001"_s, u"G002"_s, u"G004"_s};
        QTest::newRow("goods on Enter only: nothing, though the caller typed")
            << Kind::Goods << true << u"可乐"_s << QStringList{};
        QTest::newRow("clients the caller typed")
            << Kind::Client << false << u"张"_s << QStringList{u"C001"_s};
        // searchOnEnterOnly is a goods setting: with it on, the client dialog still lists all
        // three clients, including the shop's own 000.
        QTest::newRow("clients, the goods setting not applying")
            << Kind::Client << true << QString() << QStringList{u"000"_s, u"C001"_s, u"C002"_s};
        // The supplier dialog ignores preset text at opening and lists both suppliers, while the
        // search box keeps the text.
        QTest::newRow("every supplier, whatever the caller typed")
            << Kind::Supplier << false << u"东方"_s << QStringList{u"S01"_s, u"S02"_s};
    }

    void openingLists()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, searchOnEnterOnly);
        QFETCH(QString, typed);
        QFETCH(QStringList, keys);
        // Set before makeDialog, since the dialog reads the setting as it opens.
        m_settings->searchOnEnterOnly = searchOnEnterOnly;
        auto dialog = makeDialog(kind);
        dialog->searchBox()->setText(typed);
        open(*dialog);
        QCOMPARE(listed(*dialog, keyField(kind)), keys);
        // The typed text must survive opening even when it is not used to filter.
        QCOMPARE(dialog->searchBox()->text(), typed);
        // Typing starts in the search box, never in the grid, where a key
        // of the client dialog would pick.
        QVERIFY(dialog->searchBox()->hasFocus());
    }

    void searchOnEnterOnlyWaitsForEnter()
    {
        // The preset "kk" plus the typed "kl" gives "kkkl". That should match only KKKL, and only
        // once Enter is pressed.
        m_settings->searchOnEnterOnly = true;
        GoodsSelectionDialog dialog;
        dialog.searchBox()->setText(u"kk"_s);
        open(dialog);
        // The setting shows as the checked box CheckBox1.
        QVERIFY(control<QCheckBox>(dialog, u"CheckBox1"_s)->isChecked());
        QTest::keyClicks(dialog.searchBox(), u"kl"_s);
        // Typing alone must not filter or fill the grid while the setting is on.
        QCOMPARE(dialog.grid()->rowCount(), 0);
        QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
        QCOMPARE(listed(dialog, u"goodsid"_s), QStringList{u"G001"_s});
        // Enter both runs the search and moves focus to the grid without picking, so the dialog
        // stays open.
        QVERIFY(dialog.grid()->view()->hasFocus());
        QVERIFY(dialog.isVisible());
    }

    void clickingTheBoxStoresTheSetting()
    {
        GoodsSelectionDialog dialog;
        open(dialog);
        auto *box = control<QCheckBox>(dialog, u"CheckBox1"_s);
        QVERIFY(!box->isChecked());
        // Three rows: G001, G002 and G004, with the stopped G003 left out.
        QCOMPARE(dialog.grid()->rowCount(), 3);

        box->click();
        QVERIFY(m_settings->searchOnEnterOnly);
        // A second StationSettings on the same ini proves the click wrote the file and did not
        // just change memory.
        StationSettings reread(iniPath(), m_dir.path());
        reread.loadIni();
        QVERIFY(reread.searchOnEnterOnly);
        // From now on typing waits for Enter.
        QTest::keyClicks(dialog.searchBox(), u"sp"_s);
        // Still 3 rows after typing "sp", because the search waits for Enter; Enter then narrows
        // the list to G004 (code SP).
        QCOMPARE(dialog.grid()->rowCount(), 3);
        QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
        QCOMPARE(listed(dialog, u"goodsid"_s), QStringList{u"G004"_s});
        {
            // In its own scope so the second dialog is destroyed before the first one is used
            // again. It must open checked and empty, as the opening list is suppressed.
            GoodsSelectionDialog later;
            open(later);
            QVERIFY(control<QCheckBox>(later, u"CheckBox1"_s)->isChecked());
            QCOMPARE(later.grid()->rowCount(), 0);
        }

        // Unchecking stores false again, and the same reread object reloads the ini to confirm it.
        box->click();
        QVERIFY(!m_settings->searchOnEnterOnly);
        reread.loadIni();
        QVERIFY(!reread.searchOnEnterOnly);
        // With the setting off, clearing the text refilters at once, back to all 3 rows.
        dialog.searchBox()->clear();
        QCOMPARE(dialog.grid()->rowCount(), 3);
    }

    void treeNodes_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("keys");
        // Each tree has a root node followed by one node per category or client type.
        const QStringList goodsNames{u"所有类别"_s, u"饮料"_s, u"零食"_s};
        const QStringList clientNames{u"所有类别"_s, u"零散客户"_s, u"批发客户"_s};
        // Category 1 holds G001, G002 and the stopped G003; only the first two are expected.
        QTest::newRow("goods category, its stopped item left out")
            << Kind::Goods << u"1"_s << goodsNames << QStringList{u"G001"_s, u"G002"_s};
        QTest::newRow("goods category")
            << Kind::Goods << u"2"_s << goodsNames << QStringList{u"G004"_s};
        // An empty node id selects the root, which lists every category.
        QTest::newRow("goods root") << Kind::Goods << QString() << goodsNames
                                    << QStringList{u"G001"_s, u"G002"_s, u"G004"_s};
        QTest::newRow("client type")
            << Kind::Client << u"2"_s << clientNames << QStringList{u"C002"_s};
        QTest::newRow("client root") << Kind::Client << QString() << clientNames
                                     << QStringList{u"000"_s, u"C001"_s, u"C002"_s};
    }

    void treeNodes()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, node);
        QFETCH(QStringList, names);
        QFETCH(QStringList, keys);
        auto dialog = makeDialog(kind);
        open(*dialog);
        QCOMPARE(treeNames(*dialog), names);
        // "zzzz" first empties the grid, so the rows compared afterwards can only come from
        // choosing the node, which overrides the search text.
        QTest::keyClicks(dialog->searchBox(), u"zzzz"_s);
        QCOMPARE(dialog->grid()->rowCount(), 0);
        dialog->tree()->choose(node);
        QCOMPARE(listed(*dialog, keyField(kind)), keys);
    }

    void stoppedGoodsAreNotFound()
    {
        GoodsSelectionDialog dialog;
        open(dialog);
        // KKKL and the stopped TYKL.
        QTest::keyClicks(dialog.searchBox(), u"kl"_s);
        // "kl" matches the codes KKKL and TYKL, but only G001 is expected.
        QCOMPARE(listed(dialog, u"goodsid"_s), QStringList{u"G001"_s});
        // Setting the text directly also refilters: 停用 matches only the stopped item's name, so
        // the grid stays empty.
        dialog.searchBox()->setText(u"停用"_s);
        QCOMPARE(dialog.grid()->rowCount(), 0);
    }

    void cellsShown_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // 10 received less 3 sold gives 7 on hand.
        QTest::newRow("stock on hand") << Kind::Goods << u"G001"_s << u"sumnum"_s << u"7"_s;
        QTest::newRow("goods never moved") << Kind::Goods << u"G002"_s << u"sumnum"_s << u"0"_s;
        // Sale 100 plus the return -30 gives 70.
        QTest::newRow("a sale less a return")
            << Kind::Client << u"C001"_s << u"summoney"_s << u"70"_s;
        QTest::newRow("client who bought nothing")
            << Kind::Client << u"C002"_s << u"summoney"_s << u"0"_s;
        QTest::newRow("sale price stored 0")
            << Kind::Client << u"C001"_s << u"buyprice"_s << u"售价1"_s;
        QTest::newRow("sale price stored 1")
            << Kind::Client << u"C002"_s << u"buyprice"_s << u"售价2"_s;
    }

    void cellsShown()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, key);
        QFETCH(QString, field);
        QFETCH(QString, text);
        auto dialog = makeDialog(kind);
        open(*dialog);
        // Locates the row by key, so the test does not depend on row order.
        const int row = rowOf(*dialog, keyField(kind), key);
        QVERIFY(row >= 0);
        QCOMPARE(shownText(*dialog, row, field), text);
    }

    void footers_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("footer");
        QTest::newRow("goods") << Kind::Goods << QStringList{u"合计："_s, u"3个记录"_s};
        QTest::newRow("clients") << Kind::Client << QStringList{u"共有记录："_s, u"3"_s};
    }

    void footers()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, footer);
        auto dialog = makeDialog(kind);
        open(*dialog);
        // Only the first two footer cells are compared. The goods footer counts 3 records because
        // the stopped item is left out; the clients are 000, C001 and C002.
        QCOMPARE((QStringList{dialog->grid()->footerText(0), dialog->grid()->footerText(1)}),
                 footer);
    }

    void emptyResultCannotBeChosen_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("goods") << Kind::Goods;
        QTest::newRow("client") << Kind::Client;
        QTest::newRow("supplier") << Kind::Supplier;
    }

    void emptyResultCannotBeChosen()
    {
        QFETCH(Kind, kind);
        auto dialog = makeDialog(kind);
        open(*dialog);
        // "zzzz" matches nothing in any of the three kinds, so the grid is empty.
        QTest::keyClicks(dialog->searchBox(), u"zzzz"_s);
        QCOMPARE(dialog->grid()->rowCount(), 0);
        // BitBtn1 is the pick button; with no row it must leave the dialog open.
        control<QPushButton>(*dialog, u"BitBtn1"_s)->click();
        QVERIFY(dialog->isVisible());
        dialog->grid()->view()->setFocus();
        // Enter, and a letter that would pick in the client dialog, both do nothing on an empty
        // grid.
        QTest::keyClick(dialog->grid()->view(), Qt::Key_Return);
        QTest::keyClick(dialog->grid()->view(), Qt::Key_A);
        QVERIFY(dialog->isVisible());
        // No value can be read, since no row was chosen.
        QVERIFY(!dialog->value(keyField(kind)).isValid());

        // Escape from the search box is the one way out here, and it ends Rejected.
        QTest::keyClick(dialog->searchBox(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    void keysInTheGrid_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("picks");
        // In the client grid any letter, digit or blank picks the current row, while arrows keep
        // moving through the rows.
        QTest::newRow("client: a letter") << Kind::Client << int(Qt::Key_K) << true;
        QTest::newRow("client: a digit") << Kind::Client << int(Qt::Key_7) << true;
        QTest::newRow("client: a blank") << Kind::Client << int(Qt::Key_Space) << true;
        QTest::newRow("client: Enter") << Kind::Client << int(Qt::Key_Return) << true;
        QTest::newRow("client: an arrow moves on") << Kind::Client << int(Qt::Key_Up) << false;
        QTest::newRow("goods: Enter") << Kind::Goods << int(Qt::Key_Return) << true;
        QTest::newRow("goods: keypad Enter") << Kind::Goods << int(Qt::Key_Enter) << true;
        // In the goods and supplier grids only Enter, from either the main keyboard or the keypad,
        // picks.
        QTest::newRow("goods: a letter does not pick") << Kind::Goods << int(Qt::Key_K) << false;
        QTest::newRow("supplier: Enter") << Kind::Supplier << int(Qt::Key_Return) << true;
        QTest::newRow("supplier: a letter does not pick")
            << Kind::Supplier << int(Qt::Key_K) << false;
    }

    void keysInTheGrid()
    {
        QFETCH(Kind, kind);
        QFETCH(int, key);
        QFETCH(bool, picks);
        auto dialog = makeDialog(kind);
        open(*dialog);
        const QStringList keys = listed(*dialog, keyField(kind));
        QCOMPARE_GE(keys.size(), 2);
        // The second shown row is made current, so a pick proves it returns the current row rather
        // than the first one.
        dialog->grid()->setCurrentRow(dialog->grid()->shownRows().at(1));
        dialog->grid()->view()->setFocus();
        QTest::keyClick(dialog->grid()->view(), Qt::Key(key));
        // A pick closes the dialog and sets Accepted; otherwise it stays open, with result still
        // Rejected from construction.
        QCOMPARE(!dialog->isVisible(), picks);
        QCOMPARE(dialog->result(), int(picks ? QDialog::Accepted : QDialog::Rejected));
        if (picks)
            QCOMPARE(dialog->value(keyField(kind)).toString(), keys.at(1));
    }

    void keysLeadToTheGrid_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("toGrid");
        // Edit1 is the search box, TV1 the tree, CheckBox1 the search-on-Enter box, BitBtn1 选择 and
        // BitBtn2 取消.
        const int down = Qt::Key_Down, up = Qt::Key_Up, enter = Qt::Key_Return;
        QTest::newRow("goods: Enter in the search box")
            << Kind::Goods << u"Edit1"_s << enter << QString() << true;
        QTest::newRow("goods: Down in the search box")
            << Kind::Goods << u"Edit1"_s << down << QString() << true;
        QTest::newRow("goods: Up in the search box")
            << Kind::Goods << u"Edit1"_s << up << QString() << true;
        QTest::newRow("goods: Down in the tree")
            << Kind::Goods << u"TV1"_s << down << QString() << true;
        QTest::newRow("goods: Down on the check box")
            << Kind::Goods << u"CheckBox1"_s << down << QString() << true;
        QTest::newRow("goods: Up on 取消")
            << Kind::Goods << u"BitBtn2"_s << up << QString() << true;
        // With the grid empty Down keeps focus where it is, but Enter still moves focus to the
        // grid (the row after this).
        QTest::newRow("goods: Down with nothing listed stays")
            << Kind::Goods << u"Edit1"_s << down << u"zzzz"_s << false;
        QTest::newRow("goods: Enter with nothing listed still moves")
            << Kind::Goods << u"Edit1"_s << enter << u"zzzz"_s << true;
        QTest::newRow("client: Enter in the search box")
            << Kind::Client << u"Edit1"_s << enter << QString() << true;
        QTest::newRow("client: Down in the tree")
            << Kind::Client << u"TV1"_s << down << QString() << true;
        QTest::newRow("supplier: Down in the search box")
            << Kind::Supplier << u"Edit1"_s << down << QString() << true;
        QTest::newRow("supplier: Down on 选择")
            << Kind::Supplier << u"BitBtn1"_s << down << QString() << true;
    }

    void keysLeadToTheGrid()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(bool, toGrid);
        auto dialog = makeDialog(kind);
        open(*dialog);
        // An empty typed string leaves the full list in place.
        QTest::keyClicks(dialog->searchBox(), typed);
        auto *start = control<QWidget>(*dialog, from);
        start->setFocus();
        // Guards the key press: if setFocus failed, the outcome would mean nothing.
        QVERIFY(start->hasFocus());
        QTest::keyClick(start, Qt::Key(key));
        QCOMPARE(dialog->grid()->view()->hasFocus(), toGrid);
        // Focus must have left the start widget exactly when it reached the grid.
        QCOMPARE(start->hasFocus(), !toGrid);
        // Reaching the grid never picks.
        QVERIFY(dialog->isVisible());
    }

    void tabFollowsTheLayout()
    {
        GoodsSelectionDialog dialog;
        open(dialog);
        QStringList order;
        // Follows the focus chain from the search box once around, back to it. Only widgets that
        // Tab can reach count: visible, enabled, and with TabFocus in their policy.
        for (QWidget *w = dialog.searchBox()->nextInFocusChain(); w != dialog.searchBox();
             w = w->nextInFocusChain()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                order << w->objectName();
        }
        QCOMPARE(order, (QStringList{u"TV1"_s, u"GridView"_s, u"CheckBox1"_s, u"BitBtn1"_s,
                                     u"BitBtn2"_s}));
    }

    void callerReadsTheChosenRow_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QVariantMap>("fields");
        // 选择 is BitBtn1. Each row lists the fields the caller should read back and their expected
        // text.
        QTest::newRow("goods through 选择")
            << Kind::Goods << u"G002"_s << false
            << QVariantMap{{u"goodsid"_s, u"G002"_s}, {u"goodsname"_s, u"雪碧"_s}};
        // The rebate 0.9 is compared as text, so the dialog's value must convert to exactly "0.9".
        QTest::newRow("client through 选择") << Kind::Client << u"C002"_s << false
                                             << QVariantMap{{u"clientid"_s, u"C002"_s},
                                                            {u"clientname"_s, u"李四"_s},
                                                            {u"rebate"_s, u"0.9"_s},
                                                            {u"buyprice"_s, u"1"_s}};
        // The supplier case picks with a double click on the current cell instead of the button.
        QTest::newRow("supplier through a double click")
            << Kind::Supplier << u"S02"_s << true
            << QVariantMap{{u"Supplierid"_s, u"S02"_s}, {u"Supplier"_s, u"南方饮料"_s}};
    }

    void callerReadsTheChosenRow()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, key);
        QFETCH(bool, doubleClick);
        QFETCH(QVariantMap, fields);
        auto dialog = makeDialog(kind);
        // The user's part: find the row and pick it.
        m_prompt->dialogs.enqueue([&](QDialog &shown) {
            shown.show();
            if (!QTest::qWaitForWindowActive(&shown))
                return -1;
            // shown and dialog are the same object; dialog is used for its SelectionDialog
            // helpers.
            const int row = rowOf(*dialog, keyField(kind), key);
            if (row < 0)
                return -2;
            dialog->grid()->setCurrentRow(row);
            if (doubleClick) {
                QTableView *view = dialog->grid()->view();
                const QRect cell = view->visualRect(view->currentIndex());
                // Press, release, double click, release, as a real double click comes.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell.center());
            } else {
                control<QPushButton>(shown, u"BitBtn1"_s)->click();
            }
            // The dialog's own result after the pick is what exec reports.
            return shown.result();
        });
        QCOMPARE(Prompt::current().exec(*dialog), int(QDialog::Accepted));
        // Fields are read after exec returns, i.e. after the dialog closed, to check the values
        // outlive the pick.
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            QCOMPARE(dialog->value(it.key()).toString(), it.value().toString());
    }

    void cancelEndsRejected()
    {
        SupplierSelectionDialog dialog;
        open(dialog);
        // The grid has rows, so the Rejected result comes from 取消 (BitBtn2) itself and not from an
        // empty list.
        QVERIFY(dialog.grid()->rowCount() > 0);
        control<QPushButton>(dialog, u"BitBtn2"_s)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestSelectionDialogs)
#include "tst_selectiondialogs.moc"
