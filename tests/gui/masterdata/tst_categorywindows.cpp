/*
 * Tests the goods category list window and its editor against a TestShop database. The Shop
 * fixture makes that database the shared one, logs in with rights 310 to 312 and adds three
 * categories, which get ids 1 to 3. Shop is built before any window in every test, so windows
 * constructed afterwards see its data and session; its destructor logs out and clears the shared
 * database. Dialogs opened from toolbar buttons are driven by callbacks queued on the
 * ScriptedPrompt, and answers for questions are queued the same way. Results are checked through
 * the grid, the prompt log and fresh reads through GoodsCategories.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/data/Database.h"
#include "core/masterdata/GoodsCategories.h"
#include "gui/controls/NumberEdit.h"
#include "gui/grid/DataGrid.h"
#include "gui/masterdata/GoodsCategoryEditor.h"
#include "gui/masterdata/GoodsCategoryListWindow.h"

#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Category = GoodsCategories::Category;

// The goods category list and its editor.
class TestCategoryWindows : public QObject
{
    Q_OBJECT

private:
    // Members are built in declaration order, so the test database exists before the prompt and
    // before the constructor body runs.
    struct Shop
    {
        TestShop shop;
        ScriptedPrompt prompt;
        Shop()
        {
            // Set before login and before any window is built. The destructor undoes the steps in
            // reverse order.
            Database::setShared(&shop.db());
            Session::login(u"000"_s, u"系统管理员"_s, {u"310"_s, u"311"_s, u"312"_s});
            for (const QString &name : {u"饮料"_s, u"零食"_s, u"日化"_s})
                categories().save(EditMode::Add, {QString(), name, u"瓶"_s, 100, 5, QString()});
        }
        ~Shop()
        {
            Session::reset();
            Database::setShared(nullptr);
        }
        // A new GoodsCategories over the same database on each call, so every read sees what has
        // been saved so far.
        GoodsCategories categories() { return GoodsCategories(shop.db()); }
        // One goods row in the given category; this is what makes a category count as in use.
        void addGoods(const QString &categoryId)
        {
            shop.db().execute(u"insert into goodsinfo(goodsid,categoryid,goodsname) "
                              "values('0001',:cid,'可口可乐 500ml')"_s,
                              {categoryId});
        }
    };

    // Moves the grid's current row to the row with that category id; with duplicate ids the last
    // match wins. The QCOMPARE confirms that the list's current key follows the grid.
    static void selectRow(ListWindow &list, const QString &key)
    {
        DataGrid *grid = list.grid();
        for (int row : grid->shownRows()) {
            if (grid->value(row, u"categoryid"_s).toString() == key)
                grid->setCurrentRow(row);
        }
        QCOMPARE(list.currentKey(), key);
    }

    static void click(QWidget &window, const QString &button)
    {
        control<QToolButton>(window, button)->click();
    }

    // The category id is ignored; only the editable fields are filled.
    static void fill(QDialog &editor, const Category &category)
    {
        control<QLineEdit>(editor, u"LabeledEdit1"_s)->setText(category.name);
        control<QLineEdit>(editor, u"LabeledEdit2"_s)->setText(category.unit);
        control<NumberEdit>(editor, u"VelNumEdit1"_s)->setValue(category.maxCount);
        control<NumberEdit>(editor, u"VelNumEdit2"_s)->setValue(category.minCount);
        control<QLineEdit>(editor, u"LabeledEdit3"_s)->setText(category.remark);
    }

private slots:
    void listShowsTheCategories()
    {
        Shop s;
        GoodsCategoryListWindow list;
        QCOMPARE(list.objectName(), u"TGoodsCategoryMngFrm"_s);
        QCOMPARE(list.windowTitle(), u"商品类别管理"_s);
        DataGrid *grid = list.grid();
        QStringList titles;
        // Only visible columns count, so the hidden categoryid column is left out of the titles.
        for (int c = 0; c < grid->columns().size(); ++c) {
            if (grid->isColumnVisible(c))
                titles << grid->columns().at(c).title;
        }
        QCOMPARE(titles, (QStringList{u"类别名称"_s, u"参考单位"_s, u"参考上限"_s, u"参考下限"_s,
                                      u"备注信息"_s}));
        QVERIFY(!grid->isColumnVisible(grid->columnOf(u"categoryid"_s)));
        QCOMPARE(grid->rowCount(), 3);
        // The record count is shown in the footer of the category column.
        QCOMPARE(grid->footerText(grid->columnOf(u"category"_s)), u"共有记录：3条"_s);
        QStringList tools;
        // Compared in the order findChildren returns the buttons.
        for (const QToolButton *tool : list.findChildren<QToolButton *>())
            tools << tool->text();
        QCOMPARE(tools, (QStringList{u"添加"_s, u"修改"_s, u"删除"_s, u"返回系统"_s}));
    }

    // After a delete of the highest category the next add takes its number
    // again. Add mode stays open, cleared, with the focus on the name, and
    // says "操作完成！" after each save.
    void addStaysOpenAndReusesTheHighestNumber()
    {
        Shop s;
        GoodsCategoryListWindow list;
        // Deleting the highest id, 3, leaves ids 1 and 2. The queued yes answers the delete
        // question.
        selectRow(list, u"3"_s);
        s.prompt.answers.enqueue(true);
        click(list, u"BtnDelete"_s);
        QCOMPARE(list.grid()->rowCount(), 2);

        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &editor = static_cast<GoodsCategoryEditor &>(dialog);
            editor.show();
            // QVERIFY and QCOMPARE return from the enclosing function when they fail. That
            // function must return an int here, so the checks run inside void lambdas invoked on
            // the spot.
            [&] { QVERIFY(QTest::qWaitForWindowActive(&editor)); }();
            [&] {
                QCOMPARE(editor.objectName(), u"TEditGoodsCategoryFrm"_s);
                QCOMPARE(editor.windowTitle(), u"商品类别编辑"_s);
            }();
            // Padded text on purpose: the saved row holds it trimmed, as the reads after the click
            // show.
            fill(editor, {QString(), u" 酒水 "_s, u" 箱 "_s, 50.5, 2.5, u" 常温 "_s});
            // The focus is moved away first, so the later focus check proves that the save put it
            // back on the name.
            control<QWidget>(editor, u"LabeledEdit3"_s)->setFocus();
            editor.save();
            [&] {
                QVERIFY(editor.isVisible());
                QCOMPARE(list.grid()->rowCount(), 3);
                QCOMPARE(s.prompt.lastText(), u"操作完成！"_s);
                for (const QString &input :
                     {u"LabeledEdit1"_s, u"LabeledEdit2"_s, u"LabeledEdit3"_s})
                    QVERIFY(control<QLineEdit>(editor, input)->text().isEmpty());
                QCOMPARE(control<NumberEdit>(editor, u"VelNumEdit1"_s)->value(), 0.0);
                QCOMPARE(control<NumberEdit>(editor, u"VelNumEdit2"_s)->value(), 0.0);
                QCOMPARE(QApplication::focusWidget(), control<QWidget>(editor, u"LabeledEdit1"_s));
            }();
            // The second save in the same editor gets id 4, one past the reused 3.
            fill(editor, {QString(), u"冷冻"_s, QString(), 0, 0, QString()});
            editor.save();
            return int(QDialog::Rejected);
        });
        click(list, u"BtnAdd"_s);

        // The log holds the delete question, then the editor under its object name, then one
        // "操作完成！" per save.
        QCOMPARE(s.prompt.texts(), (QStringList{u"确定删除此记录吗？"_s, u"TEditGoodsCategoryFrm"_s,
                                                u"操作完成！"_s, u"操作完成！"_s}));
        // After the delete the highest id was 2, so the next add got 3 again. The values match the
        // trimmed input and the 50.5 and 2.5 limits.
        const auto reused = s.categories().read(u"3"_s);
        QVERIFY(reused);
        QCOMPARE(reused->name, u"酒水"_s);
        QCOMPARE(reused->unit, u"箱"_s);
        QCOMPARE(reused->maxCount, 50.5);
        QCOMPARE(reused->minCount, 2.5);
        QCOMPARE(reused->remark, u"常温"_s);
        QCOMPARE(s.categories().read(u"4"_s)->name, u"冷冻"_s);
        QCOMPARE(list.grid()->rowCount(), 4);
    }

    // An edit loads the row, says "操作完成！" after the save and closes; the
    // list stays on the row and shows the change.
    void editSavesAndCloses()
    {
        Shop s;
        // Changed before the list is built, so both the list and the editor load the edited
        // values.
        s.categories().save(EditMode::Edit, {u"2"_s, u"零食"_s, u"袋"_s, 80, 8, u"散装"_s});
        GoodsCategoryListWindow list;
        selectRow(list, u"2"_s);
        // Not shown and not waited for; the loaded values are already in the fields when the
        // callback runs.
        s.prompt.dialogs.enqueue([](QDialog &dialog) {
            [&] {
                QCOMPARE(control<QLineEdit>(dialog, u"LabeledEdit1"_s)->text(), u"零食"_s);
                QCOMPARE(control<QLineEdit>(dialog, u"LabeledEdit2"_s)->text(), u"袋"_s);
                QCOMPARE(control<NumberEdit>(dialog, u"VelNumEdit1"_s)->value(), 80.0);
                QCOMPARE(control<NumberEdit>(dialog, u"VelNumEdit2"_s)->value(), 8.0);
                QCOMPARE(control<QLineEdit>(dialog, u"LabeledEdit3"_s)->text(), u"散装"_s);
            }();
            fill(dialog, {QString(), u"糖果"_s, u"包"_s, 60, 6, QString()});
            static_cast<GoodsCategoryEditor &>(dialog).save();
            return dialog.result();
        });
        click(list, u"BtnEdit"_s);

        QCOMPARE(s.prompt.texts(), (QStringList{u"TEditGoodsCategoryFrm"_s, u"操作完成！"_s}));
        // The done message carries the Information icon, and the editor itself is logged with the
        // kind "dialog".
        QCOMPARE(s.prompt.shown.last().icon, Prompt::Icon::Information);
        QCOMPARE(s.prompt.shown.first().kind, u"dialog"_s);
        const auto edited = s.categories().read(u"2"_s);
        QCOMPARE(edited->name, u"糖果"_s);
        QCOMPARE(edited->unit, u"包"_s);
        QCOMPARE(edited->maxCount, 60.0);
        QCOMPARE(edited->minCount, 6.0);
        // Empty because fill was given an empty remark, which overwrote 散装.
        QCOMPARE(edited->remark, u""_s);
        QCOMPARE(list.currentKey(), u"2"_s);
        QCOMPARE(list.grid()->currentValue(u"category"_s).toString(), u"糖果"_s);
        // Category 1 keeps its seeded name, so the edit touched only row 2.
        QCOMPARE(s.categories().read(u"1"_s)->name, u"饮料"_s);
    }

    void blankNameRefusedWithTheFocusOnIt()
    {
        Shop s;
        // Built directly on category 1, without a list window.
        GoodsCategoryEditor editor(EditMode::Edit, u"1"_s);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // Whitespace only counts as blank.
        control<QLineEdit>(editor, u"LabeledEdit1"_s)->setText(u"  "_s);
        control<QLineEdit>(editor, u"LabeledEdit2"_s)->setText(u"箱"_s);
        // The focus starts elsewhere so the check below shows that the refusal moved it to the
        // name.
        control<QWidget>(editor, u"LabeledEdit3"_s)->setFocus();
        editor.save();

        QCOMPARE(s.prompt.texts(), QStringList{u"请填写类别名称！"_s});
        QCOMPARE(s.prompt.shown.first().icon, Prompt::Icon::Error);
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(editor, u"LabeledEdit1"_s));
        QVERIFY(editor.isVisible());
        // The unit is still the seeded 瓶, so nothing at all was saved.
        QCOMPARE(s.categories().read(u"1"_s)->unit, u"瓶"_s);
    }

    // Delete asks first; a category that goods use is refused after the Yes.
    void deleteAsksFirstAndRefusesACategoryInUse_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("used");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("kept");
        const QString question = u"确定删除此记录吗？"_s;
        // No leaves the row and shows only the question. Yes deletes it. For a category in use,
        // yes is followed by a refusal and the row stays.
        QTest::newRow("no") << false << false << QStringList{question} << true;
        QTest::newRow("yes") << true << false << QStringList{question} << false;
        QTest::newRow("used by goods")
            << true << true << QStringList{question, u"此类别已使用，不能删除！"_s} << true;
    }

    void deleteAsksFirstAndRefusesACategoryInUse()
    {
        QFETCH(bool, answer);
        QFETCH(bool, used);
        QFETCH(QStringList, texts);
        QFETCH(bool, kept);
        Shop s;
        // Goods in category 2 make it in use.
        if (used)
            s.addGoods(u"2"_s);
        GoodsCategoryListWindow list;
        selectRow(list, u"2"_s);
        s.prompt.answers.enqueue(answer);
        click(list, u"BtnDelete"_s);

        QCOMPARE(s.prompt.texts(), texts);
        QCOMPARE(bool(s.categories().read(u"2"_s)), kept);
        // The grid and its footer count follow the outcome: 3 rows when kept, 2 when deleted.
        QCOMPARE(list.grid()->rowCount(), kept ? 3 : 2);
        QCOMPARE(list.grid()->footerText(list.grid()->columnOf(u"category"_s)),
                 u"共有记录：%1条"_s.arg(kept ? 3 : 2));
    }

    void toolsFollowTheOperatorsRights()
    {
        Shop s;
        // A second login replaces the rights. With only 310 of the three, Add stays enabled and
        // Edit and Delete do not; Close needs no right.
        Session::login(u"001"_s, u"收银员"_s, {u"310"_s});
        GoodsCategoryListWindow list;
        QVERIFY(control<QToolButton>(list, u"BtnAdd"_s)->isEnabled());
        QVERIFY(!control<QToolButton>(list, u"BtnEdit"_s)->isEnabled());
        QVERIFY(!control<QToolButton>(list, u"BtnDelete"_s)->isEnabled());
        QVERIFY(control<QToolButton>(list, u"BtnClose"_s)->isEnabled());
    }
};

QTEST_MAIN(TestCategoryWindows)
#include "tst_categorywindows.moc"
