/*
 * GUI tests for the goods list window and the goods editor. Each test builds a fresh Shop fixture:
 * a temporary folder, a test database seeded with two categories and three goods, a scripted
 * prompt and a logged-in session. The windows are then driven through their named child controls.
 * Dialogs that a list button opens modally are handled by callbacks queued on the prompt before
 * the click, and those callbacks inspect and drive the dialog. Results are checked against the
 * database, the grid's shown rows and the prompt's record of messages. Shop is always declared
 * before any window, so windows are destroyed first while the shared database and settings are
 * still registered.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/masterdata/Goods.h"
#include "core/masterdata/SalePriceNames.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"
#include "gui/grid/DataGrid.h"
#include "gui/masterdata/GoodsListWindow.h"
#include "gui/masterdata/PriceAdjustmentDialog.h"
#include "gui/records/CategoryTree.h"
#include "gui/records/GoodsEditor.h"
#include "gui/records/SalePriceNamesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// Registering EditMode with the meta-type system lets it serve as a QTest data column and a QFETCH
// type in the add/edit data-driven tests.
Q_DECLARE_METATYPE(smpos::EditMode)

// The goods list and the goods editor: what the editor copies and proposes
// while the user types, its refusals, add mode staying open in its category,
// the shop's sale-price names, the list's search, status filter and tree,
// the delete refusal and the column layout kept in the program folder.
class TestGoodsWindows : public QObject
{
    Q_OBJECT

private:
    // Fixture shared by every test. Members are initialised in declaration order, so the temporary
    // folder exists before settings takes its paths. The destructor's unregistering runs before
    // the members are destroyed.
    struct Shop
    {
        TestShop shop;
        ScriptedPrompt prompt;
        QTemporaryDir folder;
        // The setup.ini and program folder both live inside the temporary directory, so nothing a
        // window writes (layout, defItem.dat) outlives the test.
        StationSettings settings{folder.filePath(u"setup.ini"_s), folder.path()};

        Shop()
        {
            // Windows and Goods calls inside the code under test find the database and settings
            // through these globals, so they must be set before any window is built.
            Database::setShared(&shop.db());
            StationSettings::setCurrent(&settings);
            // A session must be logged in before windows open; the code list is passed exactly as
            // given.
            Session::login(u"000"_s, u"系统管理员"_s,
                           {u"310"_s, u"311"_s, u"312"_s, u"313"_s, u"314"_s});
            // The unit and max/min counts here are what choosingACategory and the add test expect
            // the editor to copy: choosing 零食 yields 袋, 50 and 5.
            addCategory(u"1"_s, u"饮料"_s, u"瓶"_s, 100, 10);
            addCategory(u"2"_s, u"零食"_s, u"袋"_s, 50, 5);

            Goods goods(shop.db());
            Goods::Record cola = item(u"6901"_s, u"可口可乐 500ml"_s, u"1"_s);
            cola.shortCode = u"KKKL"_s;
            cola.barcode = u"6901234567890"_s;
            cola.unit = u"听"_s;
            // The four sale prices are read back in edit mode through ATCurrencyEdit1, 3, 7 and 8,
            // in that order, and minSalePrice 3 shows in ATCurrencyEdit4.
            cola.salePrices = {3.5, 3.4, 3.3, 3.2};
            cola.minSalePrice = 3;
            cola.inPrice = 2.2;
            cola.costPrice = 2.3;
            cola.priorPrice = 2.1;
            // special makes the list's isspec column read 是 for 6901.
            cola.special = true;
            Goods::Record pepsi = item(u"6902"_s, u"百事可乐"_s, u"1"_s);
            // Because 6902 is stopped, the list's default status filter 正常 shows only 6901 and
            // 7001, which several tests expect.
            pepsi.stopped = true;
            for (const Goods::Record &record : {cola, pepsi, item(u"7001"_s, u"薯片"_s, u"2"_s)})
                goods.save(EditMode::Add, record);
        }
        ~Shop()
        {
            // Clears the globals so no later test or window reaches this fixture's database or
            // settings after they are destroyed.
            Session::reset();
            StationSettings::setCurrent(nullptr);
            Database::setShared(nullptr);
        }

        static Goods::Record item(const QString &id, const QString &name, const QString &category)
        {
            // Minimal record whose short code comes from Goods::shortCodeFor on the name, the same
            // derivation the editor applies while the name is typed.
            Goods::Record record;
            record.id = id;
            record.name = name;
            record.categoryId = category;
            record.shortCode = Goods::shortCodeFor(name);
            return record;
        }

        void addCategory(const QString &id, const QString &name, const QString &unit, double max,
                         double min)
        {
            // Categories are inserted with raw SQL, with values bound positionally to the named
            // placeholders and an empty remark.
            shop.db().execute(u"insert into goods_category(categoryid,category,unit,maxcount,"
                              "mincount,remark) values(:cid,:cg,:ut,:mac,:mic,'')"_s,
                              {id, name, unit, max, min});
        }

        // A fresh Goods reader over the same database; an empty optional means the id is absent,
        // which the delete test turns into a bool.
        std::optional<Goods::Record> read(const QString &id) { return Goods(shop.db()).read(id); }

        int goodsCount()
        {
            // Counts rows straight from the table, bypassing any list filter; it is 3 right after
            // setup.
            return shop.db().query(u"select count(*) as n from goodsinfo"_s).integer(u"n"_s);
        }
    };

    static QStringList gridIds(const ListWindow &list)
    {
        QStringList ids;
        // Collects goodsid only for rows the grid currently shows, so filters and searches are
        // reflected.
        for (int row : list.grid()->shownRows())
            ids << list.grid()->value(row, u"goodsid"_s).toString();
        // Sorting makes the comparison independent of the grid's row order.
        ids.sort();
        return ids;
    }

    static void selectRow(ListWindow &list, const QString &key)
    {
        DataGrid *grid = list.grid();
        // Makes the matching shown row current. If the key is not shown, no row changes and the
        // comparison below fails. A failing QCOMPARE here returns only from this helper.
        for (int row : grid->shownRows()) {
            if (grid->value(row, u"goodsid"_s).toString() == key)
                grid->setCurrentRow(row);
        }
        QCOMPARE(list.currentKey(), key);
    }

    static void click(QWidget &window, const QString &button)
    {
        // Looks up the tool button by object name and clicks it, which runs the same slot a user
        // click would.
        control<QToolButton>(window, button)->click();
    }

    static void typeInto(QLineEdit *edit, const QString &text)
    {
        // Focus then select-all makes the typed keys replace the old text. Real key events fire
        // the editor's text-change handlers the way typing does, unlike setText.
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    static MoneyEdit *money(QWidget &editor, int n)
    {
        // Price inputs are only told apart by their number suffix; for example, n = 7 finds
        // ATCurrencyEdit7, the third sale price.
        return control<MoneyEdit>(editor, u"ATCurrencyEdit%1"_s.arg(n));
    }

    // The caption the editor shows beside an input.
    static QString captionOf(QWidget &editor, const QString &input)
    {
        // A caption is the label whose buddy is the input; when no label points at it, an empty
        // string comes back.
        QWidget *target = control<QWidget>(editor, input);
        for (QLabel *label : editor.findChildren<QLabel *>()) {
            if (label->buddy() == target)
                return label->text();
        }
        return {};
    }

    static void showActive(QWidget &window)
    {
        window.show();
        // Waiting for activation matters because tests rely on focus moves, such as leaving the
        // purchase price, which need an active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    static void chooseCategory(QWidget &editor, const QString &name)
    {
        auto *box = control<QComboBox>(editor, u"ComboBox1"_s);
        // Looks the category up by its shown text. setCurrentIndex emits the change signals, so
        // the editor reacts as to a user choice.
        const int index = box->findText(name);
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
    }

private slots:
    // Any change of sale price 1 is copied into sale prices 2–4 and the
    // lowest price, in both modes; an item being edited first shows its own
    // stored prices.
    void salePriceOneIsCopied_data()
    {
        QTest::addColumn<EditMode>("mode");
        QTest::newRow("add") << EditMode::Add;
        QTest::newRow("edit") << EditMode::Edit;
    }

    // Edit mode first shows cola's stored 3.5, 3.4, 3.3, 3.2 and 3.0. Typing 5.8 into price 1 puts
    // 5.8 in inputs 3, 7, 8 and 4. Typing 5 into input 8 afterwards leaves input 1 at 5.8, so the
    // copying runs only from price 1 outward.
    void salePriceOneIsCopied()
    {
        QFETCH(EditMode, mode);
        Shop s;
        // Add mode passes an empty id; edit mode opens 6901.
        GoodsEditor editor(mode, mode == EditMode::Edit ? u"6901"_s : QString(), s.folder.path());
        showActive(editor);
        if (mode == EditMode::Edit) {
            QCOMPARE(money(editor, 1)->value(), 3.5);
            QCOMPARE(money(editor, 3)->value(), 3.4);
            QCOMPARE(money(editor, 7)->value(), 3.3);
            QCOMPARE(money(editor, 8)->value(), 3.2);
            QCOMPARE(money(editor, 4)->value(), 3.0);
        }
        typeInto(money(editor, 1), u"5.8"_s);
        for (int n : {3, 7, 8, 4})
            QCOMPARE(money(editor, n)->value(), 5.8);
        // The others can still be set apart afterwards.
        typeInto(money(editor, 8), u"5"_s);
        QCOMPARE(money(editor, 1)->value(), 5.8);
        QCOMPARE(money(editor, 8)->value(), 5.0);
    }

    // Leaving the purchase price of a new item sets its cost and last
    // purchase price; an item being edited keeps them.
    void leavingPurchasePrice_data()
    {
        QTest::addColumn<EditMode>("mode");
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("prior");
        QTest::newRow("add") << EditMode::Add << 2.6 << 2.6;
        QTest::newRow("edit") << EditMode::Edit << 2.3 << 2.1;
    }

    // Typing 2.6 as purchase price: in add mode, leaving the field sets cost and last purchase
    // price to 2.6. In edit mode they stay at cola's stored 2.3 and 2.1. The purchase price itself
    // stays 2.6 in both.
    void leavingPurchasePrice()
    {
        QFETCH(EditMode, mode);
        QFETCH(double, cost);
        QFETCH(double, prior);
        Shop s;
        GoodsEditor editor(mode, mode == EditMode::Edit ? u"6901"_s : QString(), s.folder.path());
        showActive(editor);
        typeInto(money(editor, 2), u"2.6"_s);
        // Not yet: only leaving the field copies.
        QCOMPARE(money(editor, 5)->value(), mode == EditMode::Add ? 0.0 : 2.3);
        // Moving focus to the cost input is what counts as leaving the purchase price.
        control<QWidget>(editor, u"ATCurrencyEdit5"_s)->setFocus(Qt::TabFocusReason);
        QCOMPARE(money(editor, 5)->value(), cost);
        QCOMPARE(money(editor, 6)->value(), prior);
        QCOMPARE(money(editor, 2)->value(), 2.6);
    }

    // Choosing a category brings its unit and stock bounds over what was
    // typed, and a proposed number when the station asks for one; typing a
    // name gives the short code.
    void choosingACategory_data()
    {
        QTest::addColumn<bool>("propose");
        QTest::newRow("numbers typed") << false;
        QTest::newRow("numbers proposed") << true;
    }

    void choosingACategory()
    {
        QFETCH(bool, propose);
        Shop s;
        s.settings.proposeGoodsNumber = propose;
        GoodsEditor editor(EditMode::Add, QString(), s.folder.path());
        showActive(editor);
        // Add mode starts with no category chosen.
        QCOMPARE(control<QComboBox>(editor, u"ComboBox1"_s)->currentIndex(), -1);
        // A unit and maximum are typed first so the test can show that the category's values
        // overwrite them.
        control<QLineEdit>(editor, u"Edit3"_s)->setText(u"箱"_s);
        control<NumberEdit>(editor, u"VelNumEdit1"_s)->setValue(999);
        chooseCategory(editor, u"零食"_s);
        QCOMPARE(control<QLineEdit>(editor, u"Edit3"_s)->text(), u"袋"_s);
        QCOMPARE(control<NumberEdit>(editor, u"VelNumEdit1"_s)->value(), 50.0);
        QCOMPARE(control<NumberEdit>(editor, u"VelNumEdit2"_s)->value(), 5.0);
        const QString number = control<QLineEdit>(editor, u"Edit4"_s)->text();
        // With proposing on, the number starts with '2' and has at least five characters with a
        // positive numeric tail. With it off, the number input stays empty.
        if (propose) {
            QVERIFY2(number.startsWith(u'2') && number.size() >= 5, qPrintable(number));
            QVERIFY(number.mid(1).toLongLong() > 0);
        } else {
            QCOMPARE(number, u""_s);
        }

        control<QLineEdit>(editor, u"Edit1"_s)->setText(u"乐事薯片 70g"_s);
        // 乐事薯片 70g gives LSSP70G: the space is dropped and the latin part is upper-cased after the
        // letters taken from the name.
        QCOMPARE(control<QLineEdit>(editor, u"Edit2"_s)->text(), u"LSSP70G"_s);
    }

    // After an add the editor stays open with the inputs cleared, the
    // category kept and a new number proposed in it, even when the station
    // does not propose numbers; the list shows the new item at once.
    void addModeKeepsTheCategoryAndProposesANumber()
    {
        // Numbers are not proposed by the station, to show that add mode proposes one after a save
        // anyway.
        Shop s;
        s.settings.proposeGoodsNumber = false;
        GoodsListWindow list(s.folder.path());
        QStringList afterFirst;
        // The editor is opened modally by BtnAdd through the prompt, so it can only be driven from
        // this queued callback. The inner void lambda exists because QCOMPARE and QVERIFY return
        // on failure, which an int-returning lambda could not do.
        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &editor = static_cast<GoodsEditor &>(dialog);
            [&] {
                showActive(editor);
                chooseCategory(editor, u"零食"_s);
                // Name and number carry surrounding spaces; they are stored trimmed as 乐事薯片 and
                // 7002.
                control<QLineEdit>(editor, u"Edit1"_s)->setText(u" 乐事薯片 "_s);
                control<QLineEdit>(editor, u"Edit4"_s)->setText(u" 7002 "_s);
                control<QLineEdit>(editor, u"Edit5"_s)->setText(u"6920001"_s);
                typeInto(money(editor, 1), u"6.5"_s);
                control<QPlainTextEdit>(editor, u"Memo1"_s)->setPlainText(u"新品"_s);
                control<QCheckBox>(editor, u"CheckBox3"_s)->setChecked(true);
                // The first save reports 操作完成！ and does not accept the dialog. The list already
                // shows 7002 while the editor is still open. Stopped 6902 stays out under the
                // default status filter.
                editor.save();

                QCOMPARE(s.prompt.lastText(), u"操作完成！"_s);
                QVERIFY(editor.result() != QDialog::Accepted);
                afterFirst = gridIds(list);
                QCOMPARE(control<QComboBox>(editor, u"ComboBox1"_s)->currentText(), u"零食"_s);
                for (const QString &name : {u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit5"_s})
                    QCOMPARE(control<QLineEdit>(editor, name)->text(), u""_s);
                QCOMPARE(money(editor, 1)->value(), 0.0);
                QCOMPARE(money(editor, 4)->value(), 0.0);
                QCOMPARE(control<NumberEdit>(editor, u"VelNumEdit1"_s)->value(), 0.0);
                QCOMPARE(control<QPlainTextEdit>(editor, u"Memo1"_s)->toPlainText(), u""_s);
                // Check boxes keep their state for the next item.
                QVERIFY(control<QCheckBox>(editor, u"CheckBox3"_s)->isChecked());
                const QString next = control<QLineEdit>(editor, u"Edit4"_s)->text();
                QVERIFY2(next.startsWith(u'2') && next.size() >= 5, qPrintable(next));

                // No number is typed, so the second save uses the number proposed under 零食.
                control<QLineEdit>(editor, u"Edit1"_s)->setText(u"虾条"_s);
                editor.save();
            }();
            // Rejected is returned, yet both saves are already in the database, as the checks
            // below show.
            return int(QDialog::Rejected);
        });
        click(list, u"BtnAdd"_s);

        QCOMPARE(afterFirst, (QStringList{u"6901"_s, u"7001"_s, u"7002"_s}));
        const auto chips = s.read(u"7002"_s);
        QVERIFY(chips);
        QCOMPARE(chips->name, u"乐事薯片"_s);
        QCOMPARE(chips->shortCode, u"LSSP"_s);
        QCOMPARE(chips->categoryId, u"2"_s);
        QCOMPARE(chips->unit, u"袋"_s);
        QCOMPARE(chips->barcode, u"6920001"_s);
        // All four prices and the lowest price are 6.5 because only price 1 was typed. The unit 袋
        // and maxCount 50 come from the chosen category.
        QCOMPARE(chips->salePrices, (std::array<double, 4>{6.5, 6.5, 6.5, 6.5}));
        QCOMPARE(chips->minSalePrice, 6.5);
        QCOMPARE(chips->maxCount, 50.0);
        QCOMPARE(chips->remark, u"新品"_s);
        // CheckBox3, checked before the first save, is stored as noPoints.
        QVERIFY(chips->noPoints);
        // That makes 5: the three seeded goods plus the two saved from the editor.
        QCOMPARE(s.goodsCount(), 5);
        // The second item went in under the number proposed for it.
        const auto prawns = Goods(s.shop.db()).search(u"虾条"_s, Goods::Status::All);
        QVERIFY(!prawns.isEmpty());
        QCOMPARE(prawns.text(u"categoryid"_s), u"2"_s);
        QVERIFY(prawns.text(u"goodsid"_s).startsWith(u'2'));
        // Four rows: 6901, 7001, 7002 and the second item, with stopped 6902 still filtered out.
        QCOMPARE(list.grid()->rowCount(), 4);
        // The prompt's log records the editor by its object name when it is shown, then one
        // completion message per save.
        QCOMPARE(s.prompt.texts(),
                 (QStringList{u"TGoodsEditFrm"_s, u"操作完成！"_s, u"操作完成！"_s}));
    }

    // Refusals in order, each with the focus on its input; nothing is written.
    void editorRefusesWithTheFocusOnTheInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no name") << u" "_s << u""_s << u""_s << u"请填写商品品名！"_s << u"Edit1"_s;
        QTest::newRow("no number")
            << u"雪碧"_s << u"  "_s << u"饮料"_s << u"请填写商品编号！"_s << u"Edit4"_s;
        QTest::newRow("no category")
            << u"雪碧"_s << u"6903"_s << u""_s << u"请选择商品类别！"_s << u"ComboBox1"_s;
        QTest::newRow("taken number")
            << u"雪碧"_s << u"6901"_s << u"饮料"_s << u"商品编号已存在，请更换！"_s << u"Edit4"_s;
    }

    void editorRefusesWithTheFocusOnTheInput()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, category);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Shop s;
        // Each row fills only some inputs. Whitespace-only name or number counts as empty. The
        // checks run name, number, category, then taken number, and only the first failing one is
        // reported.
        GoodsEditor editor(EditMode::Add, QString(), s.folder.path());
        showActive(editor);
        if (!category.isEmpty())
            chooseCategory(editor, category);
        control<QLineEdit>(editor, u"Edit1"_s)->setText(name);
        control<QLineEdit>(editor, u"Edit4"_s)->setText(number);
        // Focus starts on the memo, so the focus check below proves that save moved it to the
        // offending input.
        control<QWidget>(editor, u"Memo1"_s)->setFocus();
        editor.save();

        QCOMPARE(s.prompt.texts(), QStringList{message});
        QCOMPARE(s.prompt.shown.first().title, u"系统提示"_s);
        QCOMPARE(s.prompt.shown.first().icon, Prompt::Icon::Error);
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(editor, focus));
        QVERIFY(editor.isVisible());
        QCOMPARE(s.goodsCount(), 3);
    }

    // An item opened for editing shows every stored value, its own short code
    // rather than the name's, and its number fixed; the save closes the editor
    // and the list runs its tree node again.
    void editModeLoadsSavesAndCloses()
    {
        Shop s;
        GoodsListWindow list(s.folder.path());
        // Choosing category node 1 lists both its goods, stopped 6902 included, although the
        // status box still shows 正常.
        list.tree()->choose(u"1"_s);
        QCOMPARE(gridIds(list), (QStringList{u"6901"_s, u"6902"_s}));
        selectRow(list, u"6901"_s);
        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &editor = static_cast<GoodsEditor &>(dialog);
            [&] {
                QCOMPARE(editor.objectName(), u"TGoodsEditFrm"_s);
                QCOMPARE(editor.windowTitle(), u"商品资料编辑"_s);
                auto *number = control<QLineEdit>(editor, u"Edit4"_s);
                // In edit mode the number is shown but disabled, so the key cannot change.
                QVERIFY(!number->isEnabled());
                QCOMPARE(number->text(), u"6901"_s);
                QCOMPARE(control<QComboBox>(editor, u"ComboBox1"_s)->currentText(), u"饮料"_s);
                QCOMPARE(control<QLineEdit>(editor, u"Edit1"_s)->text(), u"可口可乐 500ml"_s);
                QCOMPARE(control<QLineEdit>(editor, u"Edit2"_s)->text(), u"KKKL"_s);
                QCOMPARE(control<QLineEdit>(editor, u"Edit3"_s)->text(), u"听"_s);
                QCOMPARE(control<QLineEdit>(editor, u"Edit5"_s)->text(), u"6901234567890"_s);
                QCOMPARE(money(editor, 2)->value(), 2.2);
                QVERIFY(control<QCheckBox>(editor, u"CheckBox1"_s)->isChecked());
                QVERIFY(!control<QCheckBox>(editor, u"CheckBox2"_s)->isChecked());

                // Renaming regenerates the short code: the stored KKKL becomes KKKL600ML. Checking
                // CheckBox2 is stored as stopped, and the cost price stays 2.3.
                control<QLineEdit>(editor, u"Edit1"_s)->setText(u"可口可乐 600ml"_s);
                control<QCheckBox>(editor, u"CheckBox2"_s)->setChecked(true);
                editor.save();
            }();
            // Returning the editor's own result lets the list see that the save accepted the
            // dialog, which triggers its refresh.
            return editor.result();
        });
        click(list, u"BtnEdit"_s);

        QCOMPARE(s.prompt.shown.last().text, u"操作完成！"_s);
        const auto cola = s.read(u"6901"_s);
        QCOMPARE(cola->name, u"可口可乐 600ml"_s);
        QCOMPARE(cola->shortCode, u"KKKL600ML"_s);
        QVERIFY(cola->stopped);
        QCOMPARE(cola->costPrice, 2.3);
        // Still the category's rows, the stopped item included, on the same row.
        QCOMPARE(gridIds(list), (QStringList{u"6901"_s, u"6902"_s}));
        QCOMPARE(list.currentKey(), u"6901"_s);
        QCOMPARE(list.grid()->currentValue(u"goodsname"_s).toString(), u"可口可乐 600ml"_s);
    }

    // defItem.dat names the sale-price columns and the editor's price labels;
    // without it the built-in captions stay.
    void salePriceNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("built in") << QStringList{}
                                  << QStringList{u"售价1"_s, u"售价2"_s, u"售价3"_s, u"售价4"_s}
                                  << QStringList{u"售   价1："_s, u"售   价2："_s, u"售   价3："_s,
                                                 u"售   价4："_s};
        const QStringList shop{u"零售价"_s, u"会员价"_s, u"批发价"_s, u"促销价"_s};
        QTest::newRow("defItem.dat")
            << shop << shop
            << QStringList{u"零售价："_s, u"会员价："_s, u"批发价："_s, u"促销价："_s};
    }

    void salePriceNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, captions);
        Shop s;
        // Only the named row writes defItem.dat; the built-in row leaves the folder without it.
        if (!names.isEmpty())
            SalePriceNames::write(SalePriceNames::filePath(s.folder.path()), names);

        GoodsListWindow list(s.folder.path());
        QStringList shownTitles;
        for (int i = 1; i <= 4; ++i) {
            // Headers are read through the view's model by field name, so a column moved elsewhere
            // would still be found.
            const int column = list.grid()->columnOf(u"saleprice%1"_s.arg(i));
            shownTitles
                << list.grid()->view()->model()->headerData(column, Qt::Horizontal).toString();
        }
        QCOMPARE(shownTitles, titles);

        GoodsEditor editor(EditMode::Add, QString(), s.folder.path());
        QStringList shownCaptions;
        // Inputs 1, 3, 7 and 8 are the four sale prices. Their captions add a full-width colon to
        // the configured name, or use the padded built-in text.
        for (int n : {1, 3, 7, 8})
            shownCaptions << captionOf(editor, u"ATCurrencyEdit%1"_s.arg(n));
        QCOMPARE(shownCaptions, captions);
    }

    // The list's shape: columns, footers, the status box.
    void listShowsItsColumnsAndFooters()
    {
        Shop s;
        GoodsListWindow list(s.folder.path());
        QCOMPARE(list.objectName(), u"TGoodsMngFrm"_s);
        QCOMPARE(list.windowTitle(), u"商品资料管理"_s);
        QStringList fields;
        for (const GridColumn &column : list.grid()->columns())
            fields << column.field;
        // All nineteen fields, in this order, as the grid defines them.
        QCOMPARE(fields,
                 (QStringList{u"goodsid"_s, u"goodsname"_s, u"barcode"_s, u"spec"_s, u"unit"_s,
                              u"category"_s, u"maxcount"_s, u"mincount"_s, u"saleprice1"_s,
                              u"saleprice2"_s, u"saleprice3"_s, u"saleprice4"_s, u"minsaleprice"_s,
                              u"inprice"_s, u"priorprice"_s, u"isspec"_s, u"costprice"_s,
                              u"remark"_s, u"isstop"_s}));
        auto *status = control<QComboBox>(list, u"ComboBox1"_s);
        QCOMPARE(status->currentText(), u"正常"_s);
        // The status box has three entries and starts on 正常, so the count footer reads 2: the two
        // goods that are not stopped.
        QCOMPARE(status->count(), 3);
        QCOMPARE(list.grid()->footerText(0), u"共有品种："_s);
        QCOMPARE(list.grid()->footerText(1), u"2"_s);
        selectRow(list, u"6901"_s);
        // The category column shows the category name rather than its id, and isspec shows 是 for
        // special goods.
        QCOMPARE(list.grid()->text(list.grid()->currentRow(), list.grid()->columnOf(u"category"_s)),
                 u"饮料"_s);
        QCOMPARE(list.grid()->text(list.grid()->currentRow(), list.grid()->columnOf(u"isspec"_s)),
                 u"是"_s);
    }

    // The search box searches while typing, together with the status box;
    // the root node lists every item whatever the status box shows.
    void searchStatusAndTree()
    {
        Shop s;
        GoodsListWindow list(s.folder.path());
        // The default status 正常 hides stopped 6902.
        QCOMPARE(gridIds(list), (QStringList{u"6901"_s, u"7001"_s}));

        // Lower-case kkkl finds cola through its short code KKKL, so the search ignores case.
        typeInto(control<QLineEdit>(list, u"Edit1"_s), u"kkkl"_s);
        QCOMPARE(gridIds(list), QStringList{u"6901"_s});
        // The spaces are trimmed. 百事可乐 also contains 可乐 but is stopped, so only 6901 matches.
        control<QLineEdit>(list, u"Edit1"_s)->setText(u" 可乐 "_s);
        QCOMPARE(gridIds(list), QStringList{u"6901"_s});
        control<QComboBox>(list, u"ComboBox1"_s)->setCurrentIndex(1); // 停用
        QCOMPARE(gridIds(list), QStringList{u"6902"_s});
        control<QComboBox>(list, u"ComboBox1"_s)->setCurrentIndex(2); // 所有
        QCOMPARE(gridIds(list), (QStringList{u"6901"_s, u"6902"_s}));
        // 23456 matches inside cola's barcode 6901234567890, and the footer count follows the
        // filtered rows.
        control<QLineEdit>(list, u"Edit1"_s)->setText(u"23456"_s);
        QCOMPARE(gridIds(list), QStringList{u"6901"_s});
        QCOMPARE(list.grid()->footerText(1), u"1"_s);

        control<QComboBox>(list, u"ComboBox1"_s)->setCurrentIndex(0);
        // The empty key is the root node, which lists all three goods, stopped 6902 included, even
        // with the box back on 正常.
        list.tree()->choose(QString());
        QCOMPARE(gridIds(list), (QStringList{u"6901"_s, u"6902"_s, u"7001"_s}));
        list.tree()->choose(u"2"_s);
        QCOMPARE(gridIds(list), QStringList{u"7001"_s});
        // "刷新" searches with an empty text; the box keeps its own.
        click(list, u"BtnRefresh"_s);
        QCOMPARE(gridIds(list), (QStringList{u"6901"_s, u"7001"_s}));
        QCOMPARE(control<QLineEdit>(list, u"Edit1"_s)->text(), u"23456"_s);
    }

    // Delete asks first, then refuses goods on a document line with a
    // warning; goods only on a held bill are deleted.
    void deleteAsksAndRefusesGoodsInUse_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("usedIn");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("kept");
        const QString question = u"确定要删除商品【薯片】吗？"_s;
        QTest::newRow("no") << false << QString() << QStringList{question} << true;
        QTest::newRow("yes") << true << QString() << QStringList{question} << false;
        QTest::newRow("on a document line")
            << true << u"transdetail"_s
            << QStringList{question, u"商品【薯片】已被使用，不能删除。"_s} << true;
        QTest::newRow("on a held bill only")
            << true << u"transsubdetail"_s << QStringList{question} << false;
    }

    void deleteAsksAndRefusesGoodsInUse()
    {
        QFETCH(bool, answer);
        QFETCH(QString, usedIn);
        QFETCH(QStringList, texts);
        QFETCH(bool, kept);
        Shop s;
        // A transdetail row for 7001 should block the delete; a transsubdetail row alone should
        // not.
        if (usedIn == u"transdetail"_s)
            s.shop.db().execute(u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,"
                                "rebate,reprice,num,nmoney) "
                                "values('XS0001','7001',1,2,1,2,1,2)"_s);
        else if (usedIn == u"transsubdetail"_s)
            s.shop.db().execute(u"insert into transsubdetail(transcode,goodsid,goodsname,unit,"
                                "goodscost,goodsprice,rebate,num,nmoney,outnum) "
                                "values('GD0001','7001','薯片','袋',1,2,1,1,2,0)"_s);
        GoodsListWindow list(s.folder.path());
        selectRow(list, u"7001"_s);
        // The queued answer replies to the confirmation. Answering no stops before any usage
        // check, so only the question is shown.
        s.prompt.answers.enqueue(answer);
        click(list, u"BtnDelete"_s);

        QCOMPARE(s.prompt.texts(), texts);
        // When a refusal follows the question, it is shown with the error icon.
        if (texts.size() > 1)
            QCOMPARE(s.prompt.shown.last().icon, Prompt::Icon::Error);
        QCOMPARE(bool(s.read(u"7001"_s)), kept);
        QCOMPARE(gridIds(list).contains(u"7001"_s), kept);
    }

    // The column layout is written to goodsdbgridlayout.ini when the list
    // closes and restored when it opens again.
    void layoutKeptInTheProgramFolder()
    {
        Shop s;
        const QString file = s.folder.filePath(u"goodsdbgridlayout.ini"_s);
        {
            GoodsListWindow list(s.folder.path());
            showActive(list);
            const int name = list.grid()->columnOf(u"goodsname"_s);
            // The width is set on the header section directly, as a drag would set it.
            list.grid()->view()->horizontalHeader()->resizeSection(name, 237);
            list.grid()->setColumnVisible(list.grid()->columnOf(u"remark"_s), false);
            // Nothing is written while the list is open; the file only appears once BtnClose
            // closes it.
            QVERIFY(!QFile::exists(file));
            click(list, u"BtnClose"_s);
            QVERIFY(!list.isVisible());
            QVERIFY(QFile::exists(file));
        }
        QSettings ini(file, QSettings::IniFormat);
        // Widths are stored per field name under gridlayout/width.
        QCOMPARE(ini.value(u"gridlayout/width/goodsname"_s).toInt(), 237);

        GoodsListWindow again(s.folder.path());
        // A new list over the same folder restores both the width and the hidden remark column.
        QCOMPARE(again.grid()->columnWidth(again.grid()->columnOf(u"goodsname"_s)), 237);
        QVERIFY(!again.grid()->isColumnVisible(again.grid()->columnOf(u"remark"_s)));
    }

    // "商品调价" opens the price adjustment; the label in the editor opens the
    // sale-price names.
    void nestedWindows()
    {
        Shop s;
        GoodsListWindow list(s.folder.path());
        QString opened;
        // Price adjustment is opened modally through the prompt, so the queued callback records
        // which dialog type arrived and then rejects it.
        s.prompt.dialogs.enqueue([&opened](QDialog &dialog) {
            if (qobject_cast<PriceAdjustmentDialog *>(&dialog))
                opened = u"prices"_s;
            return int(QDialog::Rejected);
        });
        click(list, u"BtnPriceAdjust"_s);
        QCOMPARE(opened, u"prices"_s);

        GoodsEditor editor(EditMode::Add, QString(), s.folder.path());
        s.prompt.dialogs.enqueue([&opened](QDialog &dialog) {
            if (qobject_cast<SalePriceNamesDialog *>(&dialog))
                opened = u"names"_s;
            return int(QDialog::Rejected);
        });
        // The editor's link label opens the sale-price names dialog. Emitting linkActivated runs
        // the same handler a click on the link emits.
        auto *link = control<QLabel>(editor, u"PriceNamesLink"_s);
        QVERIFY(link->text().contains(u"售价项目名称自定义"_s));
        emit link->linkActivated(u"names"_s);
        QCOMPARE(opened, u"names"_s);
    }
};

// QTEST_MAIN builds the application and runs every private slot, including each data row. The moc
// include is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestGoodsWindows)
#include "tst_goodswindows.moc"
