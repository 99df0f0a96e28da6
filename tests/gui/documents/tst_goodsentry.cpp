/*
 * Drives the goods-entry panel of each bill window with real key events and checks how its figures
 * recompute and where Enter moves the focus. Each test builds a Shop fixture, which for its
 * lifetime installs a database holding one goods item, the station settings and a logged-in
 * session. The test then opens the window named by its data row through openWindow, shows it and
 * waits until it is active so the key clicks reach it. Controls are looked up under the object
 * names listed in each data row.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"
#include "gui/documents/OtherStockChangeWindow.h"
#include "gui/documents/PurchaseWindow.h"
#include "gui/documents/SplitAssemblyWindow.h"
#include "gui/documents/WholesaleWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

// A shop with one goods item, 果汁, bought and sold at 5.
struct Shop
{
    // The fixture's database, holding the one goods item the panels look up.
    TestShop shop;
    QTemporaryDir folder;
    // folder is declared before settings because members are built in declaration order, so the
    // temporary folder must exist before its paths are handed to the settings.
    StationSettings settings{folder.filePath(u"setup.ini"_s), folder.path()};
    ScriptedPrompt prompt;

    Shop()
    {
        // Installed before any window is built, since each test constructs its window only after
        // Shop.
        Database::setShared(&shop.db());
        StationSettings::setCurrent(&settings);
        Session::login(u"000"_s, u"系统管理员"_s, {});
        // inprice and all four sale prices are 5, so purchase, sale and the other windows alike
        // start G9 at a reference price of 5.
        shop.db().execute(
            u"insert into goodsinfo(goodsid,categoryid,goodsname,barcode,unit,inprice,costprice,"
            "priorprice,saleprice1,saleprice2,saleprice3,saleprice4,isspec,isstop,NoIntegral) "
            "values('G9','1','果汁','6909','瓶',5,4,5,5,5,5,5,false,false,false)"_s);
    }
    ~Shop()
    {
        // Undone in reverse order, so nothing still points at this fixture's database or settings
        // once it is destroyed.
        Session::reset();
        StationSettings::setCurrent(nullptr);
        Database::setShared(nullptr);
    }
};

// Maps a data tag to a new window; any tag not listed, such as "split", gets a split and assembly
// window.
std::unique_ptr<QDialog> openWindow(const QString &window)
{
    if (window == u"purchase"_s)
        return std::make_unique<PurchaseWindow>(PurchaseWindow::Purchase);
    if (window == u"purchase return"_s)
        return std::make_unique<PurchaseWindow>(PurchaseWindow::Return);
    if (window == u"sale"_s)
        return std::make_unique<WholesaleWindow>(WholesaleWindow::Sale);
    if (window == u"sale return"_s)
        return std::make_unique<WholesaleWindow>(WholesaleWindow::Return);
    if (window == u"other stock change"_s)
        return std::make_unique<OtherStockChangeWindow>();
    return std::make_unique<SplitAssemblyWindow>();
}

// Focused the way a user gets there, everything in it selected with
// Ctrl+A and typed over.
void typeOver(QLineEdit *edit, const QString &text)
{
    // Ctrl+A selects the old text so the typed keys replace it, and each keystroke passes through
    // the edit's own change handling as a user's would.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

} // namespace

// The goods-entry panel of every bill window as the user types into it: the
// box being typed in keeps what is typed, and the others follow it.
class TestGoodsEntry : public QObject
{
    Q_OBJECT

private slots:
    void typedFiguresFollow_data()
    {
        // code, quantity, reference price, discount, unit price, total
        QTest::addColumn<QStringList>("boxes");
        // False skips the discount step, because the split window shows that box but does not take
        // typing in it.
        QTest::addColumn<bool>("discountTyped");
        const QStringList panel{u"Edit2"_s,       u"VelNumEdit1"_s,     u"ATCurrencyEdit1"_s,
                                u"VelNumEdit2"_s, u"ATCurrencyEdit2"_s, u"ATCurrencyEdit3"_s};
        QTest::newRow("purchase") << panel << true;
        QTest::newRow("purchase return") << panel << true;
        QTest::newRow("sale") << panel << true;
        QTest::newRow("sale return") << panel << true;
        QTest::newRow("other stock change") << panel << true;
        // Split and assembly show the discount without letting it be typed.
        QTest::newRow("split head goods") << panel << false;
        QTest::newRow("split line")
            << QStringList{u"Edit4"_s,       u"VelNumEdit3"_s,     u"ATCurrencyEdit4"_s,
                           u"VelNumEdit4"_s, u"ATCurrencyEdit5"_s, u"ATCurrencyEdit6"_s}
            << false;
    }

    void typedFiguresFollow()
    {
        QFETCH(QStringList, boxes);
        QFETCH(bool, discountTyped);
        Shop s;
        // The data tag doubles as the window name; both split rows open the same split window and
        // differ only in which panel's boxes they use.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const auto window = openWindow(name.startsWith(u"split"_s) ? u"split"_s : name);
        window->show();
        window->activateWindow();
        // Key clicks go to the focused widget, so typing starts only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        auto *code = control<QLineEdit>(*window, boxes[0]);
        auto *quantity = control<NumberEdit>(*window, boxes[1]);
        auto *reference = control<MoneyEdit>(*window, boxes[2]);
        auto *discount = control<NumberEdit>(*window, boxes[3]);
        auto *unitPrice = control<MoneyEdit>(*window, boxes[4]);
        auto *total = control<MoneyEdit>(*window, boxes[5]);
        // reference discount unit price quantity total
        const auto figures = [&] {
            return u"%1 %2 %3 %4 %5"_s.arg(reference->value())
                .arg(discount->value())
                .arg(unitPrice->value())
                .arg(quantity->value())
                .arg(total->value());
        };

        code->setFocus();
        QTest::keyClicks(code, u"G9"_s);
        QTest::keyClick(code, Qt::Key_Return);
        // Entering G9 with Return fills the panel: reference 5, discount 1, unit price 5, quantity
        // 1, total 1 × 5 = 5.
        QCOMPARE(figures(), u"5 1 5 1 5"_s);

        // Quantity 12 at unit price 5 gives total 60.
        typeOver(quantity, u"12"_s);
        QCOMPARE(quantity->text(), u"12"_s);
        QCOMPARE(figures(), u"5 1 5 12 60"_s);
        // Backspace leaves "1" and total 5; Home then Delete empty the box, which counts as
        // quantity 0 and total 0 while the box keeps its empty text.
        QTest::keyClick(quantity, Qt::Key_Backspace);
        QCOMPARE(quantity->text(), u"1"_s);
        QCOMPARE(figures(), u"5 1 5 1 5"_s);
        QTest::keyClick(quantity, Qt::Key_Home);
        QTest::keyClick(quantity, Qt::Key_Delete);
        QCOMPARE(quantity->text(), QString());
        QCOMPARE(figures(), u"5 1 5 0 0"_s);
        QTest::keyClicks(quantity, u"12"_s);
        QCOMPARE(figures(), u"5 1 5 12 60"_s);

        if (discountTyped) {
            // Discount 0.9 of reference 5 gives unit price 4.5 and total 4.5 × 12 = 54.
            typeOver(discount, u"0.9"_s);
            QCOMPARE(discount->text(), u"0.9"_s);
            QCOMPARE(figures(), u"5 0.9 4.5 12 54"_s);
        }

        // The typed unit price works the discount back: 3.5 / 5 = 0.7, and the total becomes 3.5 ×
        // 12 = 42.
        typeOver(unitPrice, u"3.5"_s);
        QCOMPARE(unitPrice->text(), u"3.5"_s);
        QCOMPARE(figures(), u"5 0.7 3.5 12 42"_s);

        // The typed total works both back: unit price 21 / 12 = 1.75, discount 1.75 / 5 = 0.35.
        typeOver(total, u"21"_s);
        QCOMPARE(total->text(), u"21"_s);
        QCOMPARE(figures(), u"5 0.35 1.75 12 21"_s);
    }

    // Enter moves through the panel in reading order, past the boxes the
    // user does not type, to the add button; in the wholesale bill the price
    // level comes before its price.
    void enterMovesOn_data()
    {
        QTest::addColumn<QString>("window");
        // order lists the widgets in the sequence focus must visit, starting at the box focused
        // first and ending at the add button.
        QTest::addColumn<QStringList>("order"); // from the name box on
        const QStringList standard{u"ButtonEdit2"_s, u"VelNumEdit1"_s,     u"ATCurrencyEdit1"_s,
                                   u"VelNumEdit2"_s, u"ATCurrencyEdit2"_s, u"ATCurrencyEdit3"_s,
                                   u"BitBtn1"_s};
        QTest::newRow("purchase") << u"purchase"_s << standard;
        QTest::newRow("other stock change") << u"other stock change"_s << standard;
        QTest::newRow("sale") << u"sale"_s
                              << QStringList{
                                     u"ButtonEdit2"_s,     u"edtspec"_s,         u"VelNumEdit1"_s,
                                     u"ComboBox3"_s,       u"ATCurrencyEdit1"_s, u"VelNumEdit2"_s,
                                     u"ATCurrencyEdit2"_s, u"ATCurrencyEdit3"_s, u"BitBtn1"_s};
        // The head goods, then the panel of the lines.
        QTest::newRow("split") << u"split"_s
                               << QStringList{u"ButtonEdit2"_s, u"VelNumEdit1"_s,
                                              u"ATCurrencyEdit2"_s, u"ATCurrencyEdit3"_s,
                                              u"Edit4"_s};
        QTest::newRow("split lines")
            << u"split"_s
            << QStringList{u"ButtonEdit1"_s, u"VelNumEdit3"_s, u"ATCurrencyEdit5"_s,
                           u"ATCurrencyEdit6"_s, u"BitBtn3"_s};
    }

    void enterMovesOn()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, order);
        Shop s;
        const auto shown = openWindow(window);
        shown->show();
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        // Starting from the first name, Return is pressed on whatever has focus until as many
        // widgets as the row names have been visited.
        control<QWidget>(*shown, order.first())->setFocus();
        QStringList visited;
        // The loop ends early if no widget has focus, which leaves visited short and fails the
        // comparison below.
        for (QWidget *focused = QApplication::focusWidget();
             focused && visited.size() < order.size(); focused = QApplication::focusWidget()) {
            visited << focused->objectName();
            // The last widget gets no Return, so the add button is never pressed.
            if (visited.size() < order.size())
                QTest::keyClick(focused, Qt::Key_Return);
        }
        QCOMPARE(visited, order);
        // Pressing Enter through empty or default boxes raised no prompt on the way.
        QVERIFY(s.prompt.shown.isEmpty());
    }
};

QTEST_MAIN(TestGoodsEntry)
#include "tst_goodsentry.moc"
