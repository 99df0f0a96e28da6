/*
 * Tests the client list and editor, the member level list and editor, and the client type list and
 * editor as a user drives them. The Shop fixture makes a TestShop database the shared one,
 * installs StationSettings on a temporary program folder as the current settings, and logs in with
 * allRights. It then adds client type 2, level MV02, and clients C001 and C002 next to the
 * built-in client 000. Windows receive the program folder, which holds price names and report
 * templates. Dialogs are driven by callbacks queued on the ScriptedPrompt, yes/no answers are
 * queued, and saved data is checked by direct queries through column().
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/masterdata/ClientTypes.h"
#include "core/masterdata/SalePriceNames.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"
#include "gui/grid/DataGrid.h"
#include "gui/masterdata/ClientListWindow.h"
#include "gui/masterdata/ClientTypeEditor.h"
#include "gui/masterdata/ClientTypeListWindow.h"
#include "gui/masterdata/MemberLevelEditor.h"
#include "gui/masterdata/MemberLevelListWindow.h"
#include "gui/records/ClientEditor.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The client list and editor, the member levels and the client types as a
// user works them: defaults of a new client, choices kept in add mode, the
// sale-price names, the zero-discount question, delete refusals, clearing
// points and printing the list through its template.
class TestClientWindows : public QObject
{
    Q_OBJECT

private:
    // Rights 310 to 314 and 407. levelList logs in again with 313 alone to show which tools then
    // stay enabled.
    static QStringList allRights()
    {
        return {u"310"_s, u"311"_s, u"312"_s, u"313"_s, u"314"_s, u"407"_s};
    }

    // A shop with the built-in client 000 and two more of other types and
    // levels, a program folder and the station settings.
    struct Shop
    {
        TestShop shop;
        ScriptedPrompt prompt;
        // Declared before settings, which is built from the folder's paths; member order makes
        // sure the folder exists first.
        QTemporaryDir folder;
        StationSettings settings{folder.filePath(u"setup.ini"_s), folder.path()};

        // The shared database, the current settings and the login are all set before any window is
        // built. The destructor undoes them in reverse order.
        Shop()
        {
            Database::setShared(&shop.db());
            StationSettings::setCurrent(&settings);
            Session::login(u"000"_s, u"系统管理员"_s, allRights());
            Database &db = shop.db();
            // Type 1 (零散客户) and level MV01 (普通会员) already exist in the shop, as the editor's boxes
            // show; this adds type 2 and level MV02.
            db.execute(
                u"insert into client_category(categoryid,category) values('2','批发客户')"_s);
            db.execute(u"insert into mem_level_info(levelid,levelname,mrebate,integral) "
                       "values('MV02','金卡会员',0.9,1000)"_s);
            addClient(u"C001"_s, u"张三超市"_s, u"1"_s, u"MV01"_s, 0, 120);
            // Short code, contact, phone and address for C001; the search by "zscs" and the
            // printed list use them.
            db.execute(u"update clientinfo set jianma='ZSCS',linker='李四',tel='010-8888',"
                       "address='北京路1号' where clientid='C001'"_s);
            addClient(u"C002"_s, u"王五商店"_s, u"2"_s, u"MV02"_s, 1, 1500);
        }
        ~Shop()
        {
            Session::reset();
            StationSettings::setCurrent(nullptr);
            Database::setShared(nullptr);
        }
        // Binds by position: the list {id, type, name, level, points, price} fills :id, :t, :n,
        // :l, :p and :b. C002, for example, gets integral 1500 and buyprice 1. Every client starts
        // with discount 1, mode 折扣模式 and isdef false.
        void addClient(const QString &id, const QString &name, const QString &type,
                       const QString &level, int price, double points)
        {
            shop.db().execute(
                u"insert into clientinfo(clientid,categoryid,clientname,indate,rebate,levelid,"
                "integral,buyprice,memmode,isdef) values(:id,:t,:n,'2025-03-01',1,:l,:p,:b,"
                "'折扣模式',false)"_s,
                {id, type, name, level, points, price});
        }
        // Returns a null QVariant when the client does not exist; tests use this to check for
        // absence.
        QVariant column(const QString &id, const QString &field)
        {
            const auto rs = shop.db().query(u"select * from clientinfo where clientid=:id"_s, {id});
            return rs.isEmpty() ? QVariant() : rs.value(field);
        }
        int clientCount()
        {
            return shop.db().query(u"select count(*) as n from clientinfo"_s).integer(u"n"_s);
        }
    };

    // Same as the category helper but keyed on any field; with duplicates the last matching row
    // becomes current.
    static void selectRow(ListWindow &list, const QString &field, const QString &key)
    {
        DataGrid *grid = list.grid();
        for (int row : grid->shownRows()) {
            if (grid->value(row, field).toString() == key)
                grid->setCurrentRow(row);
        }
        QCOMPARE(list.currentKey(), key);
    }

    // The text a grid shows in a column for the row of a client.
    static QString shown(ListWindow &list, const QString &id, const QString &field)
    {
        DataGrid *grid = list.grid();
        for (int row : grid->shownRows()) {
            if (grid->value(row, u"clientid"_s).toString() == id)
                return grid->text(row, grid->columnOf(field));
        }
        return u"<not listed>"_s;
    }

    // Ids in display order, after any filter the tree or the search box applies.
    static QStringList listedIds(ListWindow &list)
    {
        QStringList ids;
        for (int row : list.grid()->shownRows())
            ids << list.grid()->value(row, u"clientid"_s).toString();
        return ids;
    }

    static QStringList items(QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    static void click(QWidget &window, const QString &button)
    {
        control<QToolButton>(window, button)->click();
    }

    static QComboBox *box(QWidget &editor, const QString &name)
    {
        return control<QComboBox>(editor, name);
    }

private slots:
    // A new client: discount 1, today, the station's member mode, the first
    // level and price, and no type until the user picks one.
    void newClientDefaults_data()
    {
        QTest::addColumn<int>("defMemType");
        QTest::addColumn<QString>("mode");
        QTest::newRow("discount mode") << 0 << u"折扣模式"_s;
        QTest::newRow("stored-value mode") << 1 << u"储值模式"_s;
    }

    void newClientDefaults()
    {
        QFETCH(int, defMemType);
        QFETCH(QString, mode);
        Shop s;
        // 0 and 1 pick the mode shown first in a new client, 折扣模式 and 储值模式 respectively.
        s.settings.defaultMemberMode = defMemType;
        // Built directly in add mode with the program folder, from which it takes the price names.
        ClientEditor editor(EditMode::Add, QString(), s.folder.path());
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));

        QCOMPARE(editor.objectName(), u"TEditClientFrm"_s);
        QCOMPARE(editor.windowTitle(), u"客户资料编辑"_s);
        QCOMPARE(control<NumberEdit>(editor, u"VelNumEdit1"_s)->value(), 1.0);
        QCOMPARE(control<QDateEdit>(editor, u"DateTimePicker1"_s)->date(), QDate::currentDate());
        QCOMPARE(box(editor, u"ComboBox3"_s)->currentText(), mode);
        QCOMPARE(items(box(editor, u"ComboBox3"_s)), (QStringList{u"折扣模式"_s, u"储值模式"_s}));
        QCOMPARE(items(box(editor, u"ComboBox4"_s)), (QStringList{u"普通会员"_s, u"金卡会员"_s}));
        QCOMPARE(box(editor, u"ComboBox4"_s)->currentText(), u"普通会员"_s);
        QCOMPARE(box(editor, u"ComboBox2"_s)->currentIndex(), 0);
        QCOMPARE(items(box(editor, u"ComboBox1"_s)), (QStringList{u"零散客户"_s, u"批发客户"_s}));
        // -1 means no type is chosen, while the price box starts at index 0.
        QCOMPARE(box(editor, u"ComboBox1"_s)->currentIndex(), -1);
        QCOMPARE(control<MoneyEdit>(editor, u"ATCurrencyEdit1"_s)->value(), 0.0);
        // The stored-value balance is shown but cannot be typed; for a new client it is 0.
        QVERIFY(control<MoneyEdit>(editor, u"ATCurrencyEdit1"_s)->isReadOnly());

        // The type must be chosen; the refusal puts the focus on its box.
        control<QLineEdit>(editor, u"Edit1"_s)->setText(u"C009"_s);
        control<QLineEdit>(editor, u"Edit2"_s)->setText(u"赵六"_s);
        // The short code is derived from the name as it is set: 赵六 gives ZL.
        QCOMPARE(control<QLineEdit>(editor, u"Edit3"_s)->text(), u"ZL"_s);
        // Another page is made current first, so the refusal must move the focus to the type box
        // itself.
        control<QTabWidget>(editor, u"PageControl1"_s)->setCurrentIndex(1);
        editor.save();
        QCOMPARE(s.prompt.texts(), QStringList{u"请选择客户类型！"_s});
        QCOMPARE(s.prompt.shown.last().icon, Prompt::Icon::Error);
        QCOMPARE(QApplication::focusWidget(), box(editor, u"ComboBox1"_s));
        // The refusal saved nothing.
        QVERIFY(s.column(u"C009"_s, u"clientid"_s).isNull());

        // Index 0 is 零散客户; the save now passes.
        box(editor, u"ComboBox1"_s)->setCurrentIndex(0);
        editor.save();
        QCOMPARE(s.prompt.lastText(), u"操作完成！"_s);
        QCOMPARE(s.column(u"C009"_s, u"memmode"_s).toString(), mode);
        QCOMPARE(s.column(u"C009"_s, u"levelid"_s).toString(), u"MV01"_s);
        QCOMPARE(s.column(u"C009"_s, u"rebate"_s).toDouble(), 1.0);
        QCOMPARE(s.column(u"C009"_s, u"buyprice"_s).toInt(), 0);
        // The entry date is stored as today's date in yyyy-MM-dd form.
        QCOMPARE(s.column(u"C009"_s, u"indate"_s).toString(),
                 QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    }

    // Added from the list: the editor stays open, cleared for the next
    // client but keeping type, level, mode and price; the list shows each.
    void addModeKeepsTheChoices()
    {
        Shop s;
        ClientListWindow list(s.folder.path());
        // Three rows: 000, C001 and C002.
        QCOMPARE(list.grid()->rowCount(), 3);
        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &editor = static_cast<ClientEditor &>(dialog);
            editor.show();
            [&] { QVERIFY(QTest::qWaitForWindowActive(&editor)); }();
            // Type 批发客户, price index 2, mode 储值模式 and level 金卡会员: the choices that must survive
            // the save.
            box(editor, u"ComboBox1"_s)->setCurrentIndex(1);
            box(editor, u"ComboBox2"_s)->setCurrentIndex(2);
            box(editor, u"ComboBox3"_s)->setCurrentIndex(1);
            box(editor, u"ComboBox4"_s)->setCurrentIndex(1);
            control<NumberEdit>(editor, u"VelNumEdit1"_s)->setValue(0.8);
            // The padded id is saved trimmed, as M001.
            control<QLineEdit>(editor, u"Edit1"_s)->setText(u" M001 "_s);
            control<QLineEdit>(editor, u"Edit2"_s)->setText(u"可口可乐"_s);
            control<QTabWidget>(editor, u"PageControl1"_s)->setCurrentIndex(1);
            control<QLineEdit>(editor, u"Edit6"_s)->setText(u"0571-1"_s);
            editor.save();
            [&] {
                QCOMPARE(s.prompt.lastText(), u"操作完成！"_s);
                QVERIFY(editor.isVisible());
                QCOMPARE(list.grid()->rowCount(), 4);
                QVERIFY(control<QLineEdit>(editor, u"Edit1"_s)->text().isEmpty());
                QVERIFY(control<QLineEdit>(editor, u"Edit2"_s)->text().isEmpty());
                QVERIFY(control<QLineEdit>(editor, u"Edit6"_s)->text().isEmpty());
                // After the save, the text fields and discount go back to their defaults, the
                // first page is current and the id field has the focus; the four boxes keep their
                // choices.
                QCOMPARE(control<NumberEdit>(editor, u"VelNumEdit1"_s)->value(), 1.0);
                QCOMPARE(control<QTabWidget>(editor, u"PageControl1"_s)->currentIndex(), 0);
                QCOMPARE(QApplication::focusWidget(), control<QWidget>(editor, u"Edit1"_s));
                QCOMPARE(box(editor, u"ComboBox1"_s)->currentText(), u"批发客户"_s);
                QCOMPARE(box(editor, u"ComboBox2"_s)->currentIndex(), 2);
                QCOMPARE(box(editor, u"ComboBox3"_s)->currentText(), u"储值模式"_s);
                QCOMPARE(box(editor, u"ComboBox4"_s)->currentText(), u"金卡会员"_s);
            }();
            control<QLineEdit>(editor, u"Edit1"_s)->setText(u"M002"_s);
            control<QLineEdit>(editor, u"Edit2"_s)->setText(u"百事"_s);
            editor.save();
            return int(QDialog::Rejected);
        });
        click(list, u"BtnAdd"_s);

        QCOMPARE(list.grid()->rowCount(), 5);
        // KKKL is the short code derived from 可口可乐.
        QCOMPARE(s.column(u"M001"_s, u"jianma"_s).toString(), u"KKKL"_s);
        QCOMPARE(s.column(u"M001"_s, u"tel"_s).toString(), u"0571-1"_s);
        QCOMPARE(s.column(u"M001"_s, u"rebate"_s).toDouble(), 0.8);
        // The second client gets 1.0 because the discount was reset after the first save.
        QCOMPARE(s.column(u"M002"_s, u"rebate"_s).toDouble(), 1.0);
        for (const QString &id : {u"M001"_s, u"M002"_s}) {
            QCOMPARE(s.column(id, u"categoryid"_s).toString(), u"2"_s);
            QCOMPARE(s.column(id, u"levelid"_s).toString(), u"MV02"_s);
            QCOMPARE(s.column(id, u"memmode"_s).toString(), u"储值模式"_s);
            // The price choice is stored as its index, 2, for both clients.
            QCOMPARE(s.column(id, u"buyprice"_s).toInt(), 2);
        }
        QCOMPARE(shown(list, u"M002"_s, u"category"_s), u"批发客户"_s);
        QCOMPARE(shown(list, u"M002"_s, u"levelname"_s), u"金卡会员"_s);
    }

    // With defItem.dat the prices go by its names in file order, in the
    // grid's "使用售价" and in the editor's box; the column keeps 0..3.
    void salePriceNames_data()
    {
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("names");
        const QStringList builtIn{u"售价1"_s, u"售价2"_s, u"售价3"_s, u"售价4"_s};
        const QStringList own{u"零售价"_s, u"会员价"_s, u"批发价"_s, u"团购价"_s};
        QTest::newRow("defItem.dat") << own << own;
        QTest::newRow("no file") << QStringList() << builtIn;
    }

    void salePriceNames()
    {
        QFETCH(QStringList, file);
        QFETCH(QStringList, names);
        Shop s;
        // The price names file is written only for the first data row; the other row runs with no
        // file.
        if (!file.isEmpty())
            SalePriceNames::write(SalePriceNames::filePath(s.folder.path()), file);
        // A top-up of 88.5 for C002 feeds the list's balance column. C001 has none and shows an
        // empty cell.
        s.shop.db().execute(u"insert into client_fill_money(clientid,eventmoney,eventtype,"
                            "eventdate,remark,operid) values('C002',88.5,'会员充值',"
                            "'2025-03-01 10:00:00','','000')"_s);

        ClientListWindow list(s.folder.path());
        QCOMPARE(list.grid()->columns().at(list.grid()->columnOf(u"buyprice"_s)).title,
                 u"使用售价"_s);
        QCOMPARE(shown(list, u"C001"_s, u"buyprice"_s), names[0]);
        QCOMPARE(shown(list, u"C002"_s, u"buyprice"_s), names[1]);
        QCOMPARE(shown(list, u"C002"_s, u"remain"_s), u"88.50"_s);
        QCOMPARE(shown(list, u"C001"_s, u"remain"_s), u""_s);
        // The stored value stays the index 1 while the grid shows its name.
        QCOMPARE(s.column(u"C002"_s, u"buyprice"_s).toInt(), 1);

        selectRow(list, u"clientid"_s, u"C002"_s);
        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &editor = static_cast<ClientEditor &>(dialog);
            [&] {
                QCOMPARE(items(box(editor, u"ComboBox2"_s)), names);
                QCOMPARE(box(editor, u"ComboBox2"_s)->currentText(), names[1]);
                QCOMPARE(box(editor, u"ComboBox1"_s)->currentText(), u"批发客户"_s);
                QCOMPARE(box(editor, u"ComboBox4"_s)->currentText(), u"金卡会员"_s);
                QCOMPARE(control<NumberEdit>(editor, u"VelNumEdit2"_s)->value(), 1500.0);
                QCOMPARE(control<MoneyEdit>(editor, u"ATCurrencyEdit1"_s)->value(), 88.5);
                // In edit mode the id is shown but cannot be changed.
                QVERIFY(!control<QLineEdit>(editor, u"Edit1"_s)->isEnabled());
                QCOMPARE(control<QLineEdit>(editor, u"Edit1"_s)->text(), u"C002"_s);
            }();
            // Index 3 is stored as 3 and shown as the fourth name.
            box(editor, u"ComboBox2"_s)->setCurrentIndex(3);
            editor.save();
            return editor.result();
        });
        click(list, u"BtnEdit"_s);
        QCOMPARE(s.prompt.lastText(), u"操作完成！"_s);
        QCOMPARE(s.column(u"C002"_s, u"buyprice"_s).toInt(), 3);
        QCOMPARE(shown(list, u"C002"_s, u"buyprice"_s), names[3]);
    }

    // The type tree lists a type's clients whatever the search box holds;
    // the search box lists what it finds as the user types.
    void typeTreeAndSearch()
    {
        Shop s;
        ClientListWindow list(s.folder.path());
        // Made visible so that key clicks reach the search box.
        list.setVisible(true);
        QCOMPARE(list.objectName(), u"TClientInfoFrm"_s);
        QCOMPARE(list.windowTitle(), u"客户资料管理"_s);
        QCOMPARE(list.tree()->categoryCount(), 2);
        QCOMPARE(list.grid()->footerText(list.grid()->columnOf(u"category"_s)), u"共有记录：3条"_s);
        QVERIFY(!list.grid()->isColumnVisible(list.grid()->columnOf(u"area"_s)));

        // Lowercase "zscs" matches C001's short code ZSCS. Choosing type 2 then lists C002
        // although the text is still in the box, and an empty choice lists all three clients.
        QTest::keyClicks(list.searchBox(), u"zscs"_s);
        QCOMPARE(listedIds(list), QStringList{u"C001"_s});
        list.tree()->choose(u"2"_s);
        QCOMPARE(listedIds(list), QStringList{u"C002"_s});
        list.tree()->choose(QString());
        QCOMPARE(listedIds(list), (QStringList{u"000"_s, u"C001"_s, u"C002"_s}));
    }

    // A level of discount 0 is saved only after Yes; No keeps the editor
    // open with the focus on the discount. A missing name is refused first.
    void zeroDiscountLevel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("focus");
        // The question asked before saving a level whose discount is 0.
        const QString question = u"折扣为零，是否继续？"_s;
        QTest::newRow("yes") << u"员工"_s << true << QStringList{question, u"操作完成！"_s} << true
                             << u"Edit1"_s;
        QTest::newRow("no") << u"员工"_s << false << QStringList{question} << false
                            << u"VelNumEdit1"_s;
        // A blank name is refused before the zero-discount question, so the queued answer is never
        // used.
        QTest::newRow("no name") << u" "_s << true << QStringList{u"请填写级别名称！"_s} << false
                                 << u"Edit1"_s;
    }

    void zeroDiscountLevel()
    {
        QFETCH(QString, name);
        QFETCH(bool, answer);
        QFETCH(QStringList, texts);
        QFETCH(bool, saved);
        QFETCH(QString, focus);
        Shop s;
        MemberLevelEditor editor(EditMode::Add, QString());
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QCOMPARE(editor.windowTitle(), u"会员级别编辑"_s);
        QCOMPARE(control<NumberEdit>(editor, u"VelNumEdit1"_s)->value(), 1.0);
        control<QLineEdit>(editor, u"Edit1"_s)->setText(name);
        // Discount 0 triggers the question; 200 is the points value that must be saved.
        control<NumberEdit>(editor, u"VelNumEdit1"_s)->setValue(0);
        control<NumberEdit>(editor, u"VelNumEdit2"_s)->setValue(200);
        // The focus starts on the points box, so each focus check shows where the save or the
        // refusal moved it.
        control<QWidget>(editor, u"VelNumEdit2"_s)->setFocus();
        s.prompt.answers.enqueue(answer);
        editor.save();

        QCOMPARE(s.prompt.texts(), texts);
        QVERIFY(editor.isVisible());
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(editor, focus));
        // A saved level gets MV03, the next id after MV01 and MV02.
        const auto rs = s.shop.db().query(u"select * from mem_level_info where levelid='MV03'"_s);
        QCOMPARE(!rs.isEmpty(), saved);
        if (saved) {
            QCOMPARE(rs.text(u"levelname"_s), u"员工"_s);
            QCOMPARE(rs.number(u"mrebate"_s), 0.0);
            QCOMPARE(rs.number(u"integral"_s), 200.0);
            // Cleared for the next level.
            QVERIFY(control<QLineEdit>(editor, u"Edit1"_s)->text().isEmpty());
            QCOMPARE(control<NumberEdit>(editor, u"VelNumEdit1"_s)->value(), 1.0);
            QCOMPARE(control<NumberEdit>(editor, u"VelNumEdit2"_s)->value(), 0.0);
        } else {
            // Refused or declined, the editor keeps the typed name.
            QCOMPARE(control<QLineEdit>(editor, u"Edit1"_s)->text(), name);
        }
    }

    // The level list opens from the client list and applies no rights; a
    // level in use is refused before any question.
    void levelList()
    {
        Shop s;
        // Right 313 alone: Add and the points reset are disabled, while the level list still
        // opens.
        Session::login(u"001"_s, u"收银员"_s, {u"313"_s});
        ClientListWindow clients(s.folder.path());
        QVERIFY(!control<QToolButton>(clients, u"BtnAdd"_s)->isEnabled());
        QVERIFY(!control<QToolButton>(clients, u"BtnClearPoints"_s)->isEnabled());
        // The top-up needs no right of its own.
        QVERIFY(control<QToolButton>(clients, u"BtnTopUp"_s)->isEnabled());
        // MV03 is not used by any client, so it can be deleted.
        s.shop.db().execute(u"insert into mem_level_info(levelid,levelname,mrebate,integral) "
                            "values('MV03','银卡会员',0.95,500)"_s);
        // This yes is used only by the second delete, because the delete of MV02, which C002 uses,
        // is refused before any question.
        s.prompt.answers.enqueue(true);
        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &levels = static_cast<MemberLevelListWindow &>(dialog);
            [&] {
                QCOMPARE(levels.objectName(), u"TMemLevelSetFrm"_s);
                QCOMPARE(levels.windowTitle(), u"会员级别设置"_s);
                for (const QString &tool : {u"BtnAdd"_s, u"BtnEdit"_s, u"BtnDelete"_s})
                    QVERIFY(control<QToolButton>(levels, tool)->isEnabled());
                QCOMPARE(levels.grid()->rowCount(), 3);
                QCOMPARE(levels.grid()->footerText(0), u"共有记录：3条"_s);
                selectRow(levels, u"levelid"_s, u"MV02"_s);
                click(levels, u"BtnDelete"_s);
                QCOMPARE(s.prompt.shown.size(), 2); // the list, then the refusal
                QCOMPARE(s.prompt.lastText(), u"此级别已使用，不能删除！"_s);
                selectRow(levels, u"levelid"_s, u"MV03"_s);
                click(levels, u"BtnDelete"_s);
                QCOMPARE(s.prompt.lastText(), u"确定要删除此级别吗？"_s);
                QCOMPARE(levels.grid()->rowCount(), 2);
            }();
            return int(QDialog::Rejected);
        });
        // The level list opens as a dialog and runs the queued callback.
        click(clients, u"BtnLevels"_s);
        // The queue is empty, so the callback ran.
        QVERIFY(s.prompt.dialogs.isEmpty());
        // The delete inside the level list reached the database.
        QVERIFY(!s.shop.db().exists(u"select * from mem_level_info where levelid='MV03'"_s));
    }

    // Delete asks first; the built-in client and a client with a sale
    // return are refused with a warning, a client with only stored value
    // goes.
    void deleteClient_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("kept");
        QTest::newRow("built in") << u"000"_s << true
                                  << QStringList{u"确定要删除客户【零散客户】吗？"_s,
                                                 u"客户【零散客户】为系统默认客户，不能删除。"_s}
                                  << true;
        QTest::newRow("sale return") << u"C001"_s << true
                                     << QStringList{u"确定要删除客户【张三超市】吗？"_s,
                                                    u"客户【张三超市】已被使用，不能删除。"_s}
                                     << true;
        QTest::newRow("stored value only")
            << u"C002"_s << true << QStringList{u"确定要删除客户【王五商店】吗？"_s} << false;
        QTest::newRow("answered no")
            << u"C002"_s << false << QStringList{u"确定要删除客户【王五商店】吗？"_s} << true;
    }

    void deleteClient()
    {
        QFETCH(QString, id);
        QFETCH(bool, answer);
        QFETCH(QStringList, texts);
        QFETCH(bool, kept);
        Shop s;
        Database &db = s.shop.db();
        // A sale return naming C001 makes that client count as used.
        db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid) "
                   "values('XT0001','销售退货','2025-03-02 10:00:00','C001','000')"_s);
        // C002 has only a top-up, which does not stop its deletion.
        db.execute(u"insert into client_fill_money(clientid,eventmoney,eventtype,eventdate,"
                   "remark,operid) values('C002',50,'会员充值','2025-03-01 10:00:00','','000')"_s);
        ClientListWindow list(s.folder.path());
        selectRow(list, u"clientid"_s, id);
        s.prompt.answers.enqueue(answer);
        click(list, u"BtnDelete"_s);

        QCOMPARE(s.prompt.texts(), texts);
        // Refusals carry the Error icon.
        if (texts.size() > 1)
            QCOMPARE(s.prompt.shown.last().icon, Prompt::Icon::Error);
        QCOMPARE(s.column(id, u"clientid"_s).isNull(), !kept);
        // Three rows stay when the client is kept, two when it is deleted.
        QCOMPARE(list.grid()->rowCount(), kept ? 3 : 2);
    }

    void clearPoints_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    // "积分清零" asks; Yes leaves every client with 0 points at his level.
    void clearPoints()
    {
        QFETCH(bool, answer);
        Shop s;
        ClientListWindow list(s.folder.path());
        // C002 starts with 1500 points in the grid.
        QCOMPARE(shown(list, u"C002"_s, u"integral"_s), u"1500"_s);
        s.prompt.answers.enqueue(answer);
        click(list, u"BtnClearPoints"_s);

        QCOMPARE(s.prompt.texts(), QStringList{u"清除后将不能恢复，是否将会员积分清零？"_s});
        QCOMPARE(s.column(u"C002"_s, u"integral"_s).toDouble(), answer ? 0.0 : 1500.0);
        QCOMPARE(s.column(u"C001"_s, u"integral"_s).toDouble(), answer ? 0.0 : 120.0);
        QCOMPARE(shown(list, u"C002"_s, u"integral"_s), answer ? u"0"_s : u"1500"_s);
        // Levels stay as they were whatever the answer.
        QCOMPARE(s.column(u"C002"_s, u"levelid"_s).toString(), u"MV02"_s);
        QCOMPARE(s.column(u"C001"_s, u"levelid"_s).toString(), u"MV01"_s);
    }

    // "打印" fills the clientinfo template with the rows the grid shows.
    void printsTheListedRows()
    {
        Shop s;
        QVERIFY(QDir(s.folder.path()).mkpath(u"report"_s));
        // The list prints through clientinfo.smrpt from the program folder's report subfolder, so
        // the shipped copy is put there.
        const QString shipped = QString::fromUtf8(SMPOS_REPORT_DIR) + u"/clientinfo.smrpt"_s;
        QVERIFY(QFile::copy(shipped, s.folder.filePath(u"report/clientinfo.smrpt"_s)));
        ClientListWindow list(s.folder.path());
        list.setVisible(true);
        // "C00" matches C001 and C002 only, leaving out 000.
        QTest::keyClicks(list.searchBox(), u"C00"_s);
        QCOMPARE(list.grid()->rowCount(), 2);

        const QString pdf = s.folder.filePath(u"clients.pdf"_s);
        // The queued callback handles the print preview and exports it to this PDF.
        s.prompt.dialogs.enqueue(ScriptedPrompt::exportPreviewTo(pdf));
        click(list, u"BtnPrint"_s);
        QVERIFY(s.prompt.dialogs.isEmpty());

        QProcess text;
        // pdftotext writes the PDF's text layer, kept in layout and UTF-8, to standard output
        // ("-"). The process must finish within 60 seconds with exit code 0.
        text.start(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
        QVERIFY(text.waitForFinished(60000));
        QCOMPARE(text.exitCode(), 0);
        // The CJK font draws 户 and 戶 with one glyph, and the PDF's text layer
        // names that glyph by the lower of the two: 戶.
        const QString pdfText =
            QString::fromUtf8(text.readAllStandardOutput()).replace(u'戶', u'户');
        QStringList lines;
        // simplified() collapses the column padding from layout mode, so the expected lines use
        // single spaces.
        for (const QString &line : pdfText.split(u'\n'))
            lines << line.simplified();
        for (const QString &expected :
             {u"客户资料"_s, u"序号 客户编号 客户名称 联系人 联系电话 联系地址"_s,
              u"1 C001 张三超市 李四 010-8888 北京路1号"_s, u"2 C002 王五商店"_s,
              u"共有记录：2条"_s})
            QVERIFY2(lines.contains(expected),
                     qPrintable(expected + u" not in:\n"_s + lines.join(u'\n')));
        // No printed line contains 零散客户, so client 000, which the search left out, is not on the
        // page.
        QVERIFY(lines.filter(u"零散客户"_s).isEmpty());
    }

    // Types: an add says nothing and stays open, an edit says "操作完成！"
    // and closes; a type in use is refused with a warning after the question.
    void clientTypes()
    {
        Shop s;
        ClientTypeListWindow list;
        QCOMPARE(list.objectName(), u"TClientTypeFrm"_s);
        QCOMPARE(list.windowTitle(), u"客户类型"_s);
        QCOMPARE(list.grid()->rowCount(), 2);
        // Adds from the type list; the callback checks the editor, saves a padded name and closes.
        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &editor = static_cast<ClientTypeEditor &>(dialog);
            auto *name = control<LabeledEdit>(editor, u"LabeledEdit1"_s);
            [&] {
                QCOMPARE(editor.windowTitle(), u"客户类型编辑"_s);
                QCOMPARE(name->caption(), u"请输入客户类型名称："_s);
            }();
            name->setText(u" 团购客户 "_s);
            editor.save();
            [&] {
                // One entry, the editor itself, so the add showed no message.
                QCOMPARE(s.prompt.shown.size(), 1); // the editor itself
                QVERIFY(name->text().isEmpty());
                QCOMPARE(list.grid()->rowCount(), 3);
            }();
            return int(QDialog::Rejected);
        });
        click(list, u"BtnAdd"_s);
        // The new type gets id 3, stored trimmed.
        QCOMPARE(ClientTypes(s.shop.db()).read(u"3"_s)->name, u"团购客户"_s);

        selectRow(list, u"categoryid"_s, u"3"_s);
        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &editor = static_cast<ClientTypeEditor &>(dialog);
            auto *name = control<LabeledEdit>(editor, u"LabeledEdit1"_s);
            [&] { QCOMPARE(name->text(), u"团购客户"_s); }();
            name->setText(u"团体客户"_s);
            editor.save();
            return editor.result();
        });
        click(list, u"BtnEdit"_s);
        QCOMPARE(s.prompt.lastText(), u"操作完成！"_s);
        QCOMPARE(ClientTypes(s.shop.db()).read(u"3"_s)->name, u"团体客户"_s);

        // Type 2 is used by C002, so the delete is refused after the yes answer.
        selectRow(list, u"categoryid"_s, u"2"_s);
        s.prompt.answers.enqueue(true);
        click(list, u"BtnDelete"_s);
        // Only the last two entries are compared, because the log also holds the earlier editors
        // and messages.
        QCOMPARE(s.prompt.texts().mid(s.prompt.shown.size() - 2),
                 (QStringList{u"确定删除此记录吗？"_s, u"此类别已使用，不能删除！"_s}));
        QCOMPARE(s.prompt.shown.last().icon, Prompt::Icon::Error);
        QCOMPARE(list.grid()->rowCount(), 3);
    }
};

QTEST_MAIN(TestClientWindows)
#include "tst_clientwindows.moc"
