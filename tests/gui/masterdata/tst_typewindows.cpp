/*
 * Qt Test cases for the list window and editor shared by the three TypeList kinds, most of them
 * data-driven with one row per kind. Each test builds a Shop fixture that points the shared
 * Database at a TestShop and logs in an administrator holding the list rights. ScriptedPrompt
 * records every message shown and answers questions from a queue. A modal editor opened by a tool
 * button is driven inside a callback queued on prompt.dialogs, and the assertions run after the
 * click returns. Windows are declared after the Shop, so they are destroyed before its destructor
 * clears the session and the shared database.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/data/Database.h"
#include "gui/grid/DataGrid.h"
#include "gui/masterdata/TypeEditor.h"
#include "gui/masterdata/TypeListWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Kind = TypeList::Kind;

// Lets QTest::addColumn<Kind> and QFETCH store the enum in the test data tables.
Q_DECLARE_METATYPE(TypeList::Kind)

// The list window and editor of payment modes, income/expense types and stock
// change types: one pair of classes for the three lists, with each list's
// names, fields, messages and refusals.
class TestTypeWindows : public QObject
{
    Q_OBJECT

private:
    // The rights the fixture's administrator holds; the rights test logs in again with only 101 to
    // see the tools switched off.
    static QStringList listRights() { return {u"310"_s, u"311"_s, u"312"_s}; }

    struct Shop
    {
        TestShop shop;
        ScriptedPrompt prompt;
        // The shared database is set before the login, and the destructor undoes both in reverse
        // order; windows and editors built without a database argument read it from there.
        Shop()
        {
            Database::setShared(&shop.db());
            Session::login(u"000"_s, u"系统管理员"_s, listRights());
        }
        ~Shop()
        {
            Session::reset();
            Database::setShared(nullptr);
        }
        // A row of the kind that is not built in; its key.
        QString add(Kind kind, const QString &name)
        {
            QString id;
            // Saves with an empty key so that TypeList assigns one and writes it to id; the
            // direction is the kind's first, or an empty string when the kind has none.
            const auto refusal =
                TypeList(shop.db(), kind)
                    .save(EditMode::Add,
                          {QString(), name, TypeList::directions(kind).value(0), u"备注"_s}, &id);
            // A refusal yields an empty key, which editSaysDoneAndCloses checks before using it.
            return refusal ? QString() : id;
        }
        // Returns nullopt when no row has that key, so remove uses its truth value to tell whether
        // the row was deleted.
        std::optional<TypeList::Entry> read(Kind kind, const QString &id)
        {
            return TypeList(shop.db(), kind).read(id);
        }
    };

    // Selects the shown row whose hidden key field matches; if several match, the last one wins.
    // If none matches, QCOMPARE records the failure but only returns from this helper.
    static void selectRow(TypeListWindow &list, const QString &key)
    {
        DataGrid *grid = list.grid();
        for (int row : grid->shownRows()) {
            if (grid->value(row, TypeList::keyField(list.kind())).toString() == key)
                grid->setCurrentRow(row);
        }
        QCOMPARE(list.currentKey(), key);
    }

    // Any modal editor that the click opens is run by the callback queued on prompt.dialogs before
    // the click returns.
    static void click(QWidget &window, const QString &button)
    {
        control<QToolButton>(window, button)->click();
    }

    // The payment mode editor names its name input LabeledEdit1 and the others use Edit1, as the
    // shapes data also checks.
    static QString nameInput(Kind kind)
    {
        return kind == Kind::PaymentModes ? u"LabeledEdit1"_s : u"Edit1"_s;
    }

    // When the prompt runs a dialog it records the editor's object name among its texts, so the
    // tests compare against these names.
    static QString editorNameOf(Kind kind)
    {
        switch (kind) {
        case Kind::PaymentModes:
            return u"TEdtPayMdFrm"_s;
        case Kind::IncomeExpenseTypes:
            return u"TEditInOutFrm"_s;
        case Kind::StockChangeTypes:
            return u"TEditStgCngTpFrm"_s;
        }
        // Reached only for a value outside the three enumerators.
        return {};
    }

private slots:
    // Each list's window and editor names, captions, columns and inputs.
    void shapes_data()
    {
        // names holds the window's object name and title, then the editor's object name and title;
        // titles lists the visible column titles; directions lists the combo items and is empty
        // where the editor has no combo.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("directions");

        QTest::newRow("payment modes")
            << Kind::PaymentModes
            << QStringList{u"TPayModeFrm"_s, u"付款方式"_s, u"TEdtPayMdFrm"_s, u"付款方式编辑"_s}
            << QStringList{u"付款方式"_s} << QStringList{u"LabeledEdit1"_s} << QStringList();
        QTest::newRow("income/expense types")
            << Kind::IncomeExpenseTypes
            << QStringList{u"TInOutTypeFrm"_s, u"收支类型"_s, u"TEditInOutFrm"_s, u"收支类型编辑"_s}
            << QStringList{u"类别名称"_s, u"收入/支出"_s, u"备注信息"_s}
            << QStringList{u"Edit1"_s, u"ComboBox1"_s, u"Edit2"_s}
            << QStringList{u"收入"_s, u"支出"_s};
        QTest::newRow("stock change types")
            << Kind::StockChangeTypes
            << QStringList{u"TStorageChangeTypeFrm"_s, u"库存变动类型管理"_s, u"TEditStgCngTpFrm"_s,
                           u"库存变动类型编辑"_s}
            << QStringList{u"类别名称"_s, u"出库/入库"_s} << QStringList{u"Edit1"_s, u"ComboBox1"_s}
            << QStringList{u"出库"_s, u"入库"_s};
    }

    void shapes()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, names);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, directions);
        Shop s;
        // One row that is not built in, on top of the built-in ones, so the expected counts below
        // are 5+1 and 4+1.
        s.add(kind, u"礼券"_s);
        TypeListWindow list(kind);
        QCOMPARE(list.objectName(), names.at(0));
        QCOMPARE(list.windowTitle(), names.at(1));

        // The key column is hidden; the name column counts the rows.
        DataGrid *grid = list.grid();
        QStringList shown;
        // Collects the titles of the visible columns in column order, so titles must list them in
        // that same order.
        for (int c = 0; c < grid->columns().size(); ++c) {
            if (grid->isColumnVisible(c))
                shown << grid->columns().at(c).title;
        }
        QCOMPARE(shown, titles);
        QVERIFY(!grid->isColumnVisible(grid->columnOf(TypeList::keyField(kind))));
        const int rows = grid->rowCount();
        // A new shop comes with five payment modes and four kinds of each other type.
        QCOMPARE(rows, kind == Kind::PaymentModes ? 6 : 5);
        // The footer of the name column carries the count, for example 共有记录：6条 for payment modes.
        QCOMPARE(grid->footerText(grid->columnOf(TypeList::nameField(kind))),
                 u"共有记录：%1条"_s.arg(rows));
        QStringList tools;
        // The button texts are taken in findChildren order and compared against one fixed order.
        for (const QToolButton *tool : list.findChildren<QToolButton *>())
            tools << tool->text();
        QCOMPARE(tools, (QStringList{u"添加"_s, u"修改"_s, u"删除"_s, u"返回系统"_s}));

        TypeEditor editor(kind, EditMode::Add, QString());
        QCOMPARE(editor.objectName(), names.at(2));
        QCOMPARE(editor.windowTitle(), names.at(3));
        QStringList present;
        // The order of these candidates fixes the order of present, so each inputs row lists the
        // names in this order.
        for (const QString &input : {u"LabeledEdit1"_s, u"Edit1"_s, u"ComboBox1"_s, u"Edit2"_s}) {
            if (editor.findChild<QWidget *>(input))
                present << input;
        }
        QCOMPARE(present, inputs);
        if (!directions.isEmpty()) {
            auto *combo = control<QComboBox>(editor, u"ComboBox1"_s);
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            QCOMPARE(items, directions);
            // A new editor starts on the first direction.
            QCOMPARE(combo->currentIndex(), 0);
        }
    }

    // An add is saved without a message: the new key is listed at once and
    // the editor stays open with the texts emptied, the direction kept and the
    // focus on the name; a second add takes the next key.
    void addGivesTheNextKeyWithoutAMessage_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("keys");
        // Only the income/expense editor has the remark input Edit2, so only that kind stores 月结;
        // for the others it stays empty.
        QTest::addColumn<QString>("storedRemark");

        // A fresh shop holds the built-in modes PM001 … PM005.
        QTest::newRow("payment modes")
            << Kind::PaymentModes << QStringList{u"PM006"_s, u"PM007"_s} << u""_s;
        QTest::newRow("income/expense types")
            << Kind::IncomeExpenseTypes << QStringList{u"5"_s, u"6"_s} << u"月结"_s;
        QTest::newRow("stock change types")
            << Kind::StockChangeTypes << QStringList{u"qtct05"_s, u"qtct06"_s} << u""_s;
    }

    void addGivesTheNextKeyWithoutAMessage()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, keys);
        QFETCH(QString, storedRemark);
        Shop s;
        TypeListWindow list(kind);
        const int before = list.grid()->rowCount();
        // The second direction, so the save must keep a choice other than the default; value(1)
        // gives an empty string when the kind has fewer than two directions.
        const QString direction = TypeList::directions(kind).value(1);

        // Runs in place of the user while BtnAdd's modal editor is open; the int it returns stands
        // for the dialog's result.
        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &editor = static_cast<TypeEditor &>(dialog);
            editor.show();
            // QVERIFY and QCOMPARE return from the function they sit in, and this callback must
            // return an int, so they are wrapped in a void lambda that is called at once.
            [&] { QVERIFY(QTest::qWaitForWindowActive(&editor)); }();
            auto *name = control<QLineEdit>(editor, nameInput(kind));
            auto *combo = editor.findChild<QComboBox *>(u"ComboBox1"_s);
            auto *remark = editor.findChild<QLineEdit *>(u"Edit2"_s);
            // The spaces around the name are trimmed on save, so the stored name is 礼券.
            name->setText(u" 礼券 "_s);
            if (combo)
                combo->setCurrentIndex(1);
            if (remark)
                remark->setText(u"月结"_s);
            // In add mode a save keeps the editor open and unaccepted, clears the texts, keeps the
            // direction and puts the focus back on the name, as checked below.
            editor.save();
            [&] {
                QVERIFY(editor.isVisible());
                QVERIFY(editor.result() != QDialog::Accepted);
                QCOMPARE(list.grid()->rowCount(), before + 1);
                QVERIFY(name->text().isEmpty());
                QCOMPARE(QApplication::focusWidget(), name);
                if (combo)
                    QCOMPARE(combo->currentText(), direction);
                if (remark)
                    QVERIFY(remark->text().isEmpty());
            }();
            name->setText(u"购物卡"_s);
            editor.save();
            // The second save has already stored the next key; the dialog then ends as if it were
            // closed.
            return int(QDialog::Rejected);
        });
        click(list, u"BtnAdd"_s);

        // Only the editor's name was recorded, so neither save put up a message.
        QCOMPARE(s.prompt.texts(), QStringList{editorNameOf(kind)});
        const auto first = s.read(kind, keys.at(0));
        QVERIFY(first);
        QCOMPARE(first->name, u"礼券"_s);
        QCOMPARE(first->direction, direction);
        QCOMPARE(first->remark, storedRemark);
        QVERIFY(!first->builtIn);
        const auto second = s.read(kind, keys.at(1));
        QVERIFY(second);
        QCOMPARE(second->name, u"购物卡"_s);
        QCOMPARE(second->direction, direction);
        QCOMPARE(list.grid()->rowCount(), before + 2);
    }

    // An edit loads the row, saves the change, says "操作完成！" and closes;
    // the list stays on the row and shows the new name.
    void editSaysDoneAndCloses_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("payment modes") << Kind::PaymentModes;
        QTest::newRow("income/expense types") << Kind::IncomeExpenseTypes;
        QTest::newRow("stock change types") << Kind::StockChangeTypes;
    }

    void editSaysDoneAndCloses()
    {
        QFETCH(Kind, kind);
        Shop s;
        // With 其它 added first, the edited row is not the first user row, so both the selection and
        // the save have to go by key.
        s.add(kind, u"其它"_s);
        const QString key = s.add(kind, u"礼券"_s);
        QVERIFY(!key.isEmpty());
        TypeListWindow list(kind);
        selectRow(list, key);
        const QString direction = TypeList::directions(kind).value(1);

        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &editor = static_cast<TypeEditor &>(dialog);
            auto *name = control<QLineEdit>(editor, nameInput(kind));
            auto *combo = editor.findChild<QComboBox *>(u"ComboBox1"_s);
            auto *remark = editor.findChild<QLineEdit *>(u"Edit2"_s);
            [&] {
                // The editor loads the stored row: combo index 0 because add saved the first
                // direction, and 备注 as the remark add wrote.
                QCOMPARE(name->text(), u"礼券"_s);
                if (combo)
                    QCOMPARE(combo->currentIndex(), 0);
                if (remark)
                    QCOMPARE(remark->text(), u"备注"_s);
            }();
            // The trailing space is trimmed, so 购物卡 is stored.
            name->setText(u"购物卡 "_s);
            if (combo)
                combo->setCurrentIndex(1);
            if (remark)
                remark->setText(u"改"_s);
            editor.save();
            // A successful edit save sets the editor's own result and closes it, and that result
            // is passed on.
            return editor.result();
        });
        click(list, u"BtnEdit"_s);

        QCOMPARE(s.prompt.texts(), (QStringList{editorNameOf(kind), u"操作完成！"_s}));
        QCOMPARE(s.prompt.shown.last().icon, Prompt::Icon::Information);
        const auto entry = s.read(kind, key);
        QCOMPARE(entry->name, u"购物卡"_s);
        QCOMPARE(entry->direction, direction);
        // The other kinds' editors have no remark input, and their save leaves the remark empty,
        // replacing the 备注 that add stored.
        QCOMPARE(entry->remark, kind == Kind::IncomeExpenseTypes ? u"改"_s : u""_s);
        QCOMPARE(list.currentKey(), key);
        QCOMPARE(list.grid()->currentValue(TypeList::nameField(kind)).toString(), u"购物卡"_s);
    }

    // A blank name is refused with the list's message and the focus on the
    // name; nothing is written and the editor stays open.
    void blankNameRefused_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("payment modes") << Kind::PaymentModes << u"请填写付款方式！"_s;
        QTest::newRow("income/expense types") << Kind::IncomeExpenseTypes << u"请填写类别名称！"_s;
        QTest::newRow("stock change types") << Kind::StockChangeTypes << u"请填写类别名称！"_s;
    }

    void blankNameRefused()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        Shop s;
        // Row count before the attempt, compared at the end to prove nothing was written.
        const int before = static_cast<int>(TypeList(s.shop.db(), kind).all().size());
        TypeEditor editor(kind, EditMode::Add, QString());
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // A name of spaces only counts as blank.
        control<QLineEdit>(editor, nameInput(kind))->setText(u"  "_s);
        // Moves the focus off the name so the check below proves the refusal puts it back.
        control<QWidget>(editor, u"BitBtn1"_s)->setFocus();
        editor.save();

        QCOMPARE(s.prompt.texts(), QStringList{message});
        QCOMPARE(s.prompt.shown.first().icon, Prompt::Icon::Error);
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(editor, nameInput(kind)));
        QVERIFY(editor.isVisible());
        QCOMPARE(TypeList(s.shop.db(), kind).all().size(), before);
    }

    // Built-in payment modes are refused before the editor opens and before
    // anything is deleted.
    void builtInPaymentModeRefused_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("message");
        QTest::newRow("edit") << u"BtnEdit"_s << u"系统默认项不能修改！"_s;
        QTest::newRow("delete") << u"BtnDelete"_s << u"系统默认项不能删除！"_s;
    }

    void builtInPaymentModeRefused()
    {
        QFETCH(QString, tool);
        QFETCH(QString, message);
        Shop s;
        TypeListWindow list(Kind::PaymentModes);
        // PM002 is one of the built-in modes a fresh shop has.
        selectRow(list, u"PM002"_s);
        const QString name = list.grid()->currentValue(u"paymode"_s).toString();
        // A yes is queued so that, if any confirmation were asked, it would consent; the mode must
        // still survive.
        s.prompt.answers.enqueue(true);
        click(list, tool);

        QCOMPARE(s.prompt.texts(), QStringList{message});
        QCOMPARE(s.prompt.shown.first().icon, Prompt::Icon::Error);
        QCOMPARE(s.read(Kind::PaymentModes, u"PM002"_s)->name, name);
        // Five rows are the built-in modes alone; nothing was added or deleted.
        QCOMPARE(list.grid()->rowCount(), 5);
    }

    // Delete: refused while the row is in use; otherwise payment modes go at
    // once and the other lists ask first.
    void remove_data()
    {
        QTest::addColumn<Kind>("kind");
        // inUse inserts a record that refers to the row; answer is the queued reply to the
        // confirmation; texts are the expected prompt texts; kept says whether the row survives.
        // The unused payment mode asks nothing, so its false answer is never used.
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("kept");

        const QString question = u"确定要删除吗？"_s;
        const QString inUse = u"此类型已发生业务，不能删除！"_s;
        QTest::newRow("payment mode, unused")
            << Kind::PaymentModes << false << false << QStringList() << false;
        QTest::newRow("payment mode, paid with")
            << Kind::PaymentModes << true << true << QStringList{u"此项目已使用，不能删除！"_s}
            << true;
        QTest::newRow("income type, yes")
            << Kind::IncomeExpenseTypes << false << true << QStringList{question} << false;
        QTest::newRow("income type, no")
            << Kind::IncomeExpenseTypes << false << false << QStringList{question} << true;
        QTest::newRow("income type with an entry")
            << Kind::IncomeExpenseTypes << true << true << QStringList{inUse} << true;
        QTest::newRow("stock change type, yes")
            << Kind::StockChangeTypes << false << true << QStringList{question} << false;
        QTest::newRow("stock change type, no")
            << Kind::StockChangeTypes << false << false << QStringList{question} << true;
        QTest::newRow("stock change type named by a document")
            << Kind::StockChangeTypes << true << true << QStringList{inUse} << true;
    }

    void remove()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, inUse);
        QFETCH(bool, answer);
        QFETCH(QStringList, texts);
        QFETCH(bool, kept);
        Shop s;
        Database &db = s.shop.db();
        // A second row of the same kind proves that delete removes only the selected key.
        const QString other = s.add(kind, u"其它"_s);
        const QString key = s.add(kind, u"礼券"_s);
        if (inUse) {
            switch (kind) {
            case Kind::PaymentModes:
                // A payment line that names the mode by its key.
                db.execute(u"insert into trans_money_list(transcode,paymode,paymoney) "
                           "values('XS250101120001',:pm,10)"_s,
                           {key});
                break;
            case Kind::IncomeExpenseTypes:
                db.execute(u"insert into costinfo(cid,eventdate,inmoney,outmoney,operid,remark,"
                           "inout) values(:cid,'2025-01-01 12:00:00',10,0,'000','','收入')"_s,
                           {key});
                break;
            case Kind::StockChangeTypes:
                // The stock document names the type by its name 礼券, not by its key.
                db.execute(u"insert into transinfo(transcode,transtype,transdate,operid) "
                           "values('QT250101120001','礼券','2025-01-01 12:00:00','000')"_s);
                break;
            }
        }
        TypeListWindow list(kind);
        const int before = list.grid()->rowCount();
        selectRow(list, key);
        // Used only when a confirmation is asked.
        s.prompt.answers.enqueue(answer);
        click(list, u"BtnDelete"_s);

        QCOMPARE(s.prompt.texts(), texts);
        if (inUse)
            QCOMPARE(s.prompt.shown.last().icon, Prompt::Icon::Error);
        QCOMPARE(bool(s.read(kind, key)), kept);
        QVERIFY(s.read(kind, other));
        // One row fewer only when the row was actually removed.
        QCOMPARE(list.grid()->rowCount(), kept ? before : before - 1);
    }

    // The payment mode list leaves its tools to everyone; the other lists
    // follow the operator's rights.
    void rights_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("payment modes") << Kind::PaymentModes << true;
        QTest::newRow("income/expense types") << Kind::IncomeExpenseTypes << false;
        QTest::newRow("stock change types") << Kind::StockChangeTypes << false;
    }

    void rights()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, enabled);
        Shop s;
        // Replaces the administrator with an operator holding only right 101 and none of the list
        // rights.
        Session::login(u"001"_s, u"收银员"_s, {u"101"_s});
        TypeListWindow list(kind);
        for (const QString &tool : {u"BtnAdd"_s, u"BtnEdit"_s, u"BtnDelete"_s})
            QCOMPARE(control<QToolButton>(list, tool)->isEnabled(), enabled);
        // Closing the window is never restricted by rights.
        QVERIFY(control<QToolButton>(list, u"BtnClose"_s)->isEnabled());
    }
};

QTEST_MAIN(TestTypeWindows)
#include "tst_typewindows.moc"
