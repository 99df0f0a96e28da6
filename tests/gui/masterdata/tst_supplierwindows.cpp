/*
 * Tests the supplier list window and the supplier editor against a test database seeded with
 * suppliers S001 and S002. Each test builds a Shop that shares the database, logs in with rights
 * 310 to 314, and undoes both in its destructor. Editors that the list opens are driven by
 * callbacks queued on ScriptedPrompt.dialogs. Each callback receives the dialog and returns its
 * result. Confirmation answers and file names are queued the same way before a tool button is
 * clicked.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/data/Database.h"
#include "gui/grid/DataGrid.h"
#include "gui/masterdata/SupplierListWindow.h"
#include "gui/records/SupplierEditor.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The supplier list and editor, and through them what every master-data list
// and editor shares: rights on the tools, the row kept across a requery,
// refusals with the focus on their input, add mode staying open.
class TestSupplierWindows : public QObject
{
    Q_OBJECT

private:
    // toolsFollowTheOperatorsRights drops 312 and 314 and expects Delete and Export disabled, so
    // those two codes gate those tools.
    static QStringList listRights() { return {u"310"_s, u"311"_s, u"312"_s, u"313"_s, u"314"_s}; }

    struct Shop
    {
        TestShop shop;
        ScriptedPrompt prompt;
        Shop()
        {
            Database::setShared(&shop.db());
            // The login happens before any window is built, so the tools see these rights.
            Session::login(u"000"_s, u"系统管理员"_s, listRights());
            addSupplier(u"S001"_s, u"甲供应商"_s);
            addSupplier(u"S002"_s, u"乙供应商"_s);
        }
        ~Shop()
        {
            Session::reset();
            Database::setShared(nullptr);
        }
        void addSupplier(const QString &id, const QString &name)
        {
            shop.db().execute(u"insert into Supplierinfo(Supplierid,Supplier,indate) "
                              "values(:id,:n,'2026-01-05')"_s,
                              {id, name});
        }
        QString name(const QString &id)
        {
            const auto rs =
                shop.db().query(u"select Supplier from Supplierinfo where Supplierid=:id"_s, {id});
            // A missing supplier gives an empty name, which the delete test uses to detect
            // removal.
            return rs.isEmpty() ? QString() : rs.text(u"Supplier"_s);
        }
    };

    // Selects the shown row with the given key and fails the test if it ends up not current.
    static void selectRow(ListWindow &list, const QString &key)
    {
        DataGrid *grid = list.grid();
        // There is no break, so if a key appeared twice the last row would stay current.
        for (int row : grid->shownRows()) {
            if (grid->value(row, u"Supplierid"_s).toString() == key)
                grid->setCurrentRow(row);
        }
        QCOMPARE(list.currentKey(), key);
    }

    static void click(QWidget &window, const QString &button)
    {
        control<QToolButton>(window, button)->click();
    }

private slots:
    void editingKeepsTheRowAndShowsTheChange()
    {
        Shop s;
        SupplierListWindow list;
        QCOMPARE(list.grid()->rowCount(), 2);
        selectRow(list, u"S002"_s);
        // The callback runs when the list opens the editor; it saves directly and hands back the
        // editor's own result.
        s.prompt.dialogs.enqueue([](QDialog &dialog) {
            auto &editor = static_cast<SupplierEditor &>(dialog);
            // The number is fixed once stored.
            [&] { QVERIFY(!control<QLineEdit>(editor, u"Edit1"_s)->isEnabled()); }();
            // The spaces around the name are trimmed by the save, as the check below expects.
            control<QLineEdit>(editor, u"Edit2"_s)->setText(u"  丙供应商 "_s);
            editor.save();
            return editor.result();
        });
        click(list, u"BtnEdit"_s);

        QCOMPARE(s.name(u"S002"_s), u"丙供应商"_s);
        // After the requery the same supplier stays current, and its row shows the new name.
        QCOMPARE(list.currentKey(), u"S002"_s);
        QCOMPARE(list.grid()->currentValue(u"Supplier"_s).toString(), u"丙供应商"_s);
        // Suppliers are saved without a message; the editor closed accepted.
        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().kind, u"dialog"_s);
    }

    void editorRefusesWithTheFocusOnTheInput_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each refusal must put the focus on the field at fault.
        QTest::newRow("no number") << u"  "_s << u"丁"_s << u"请填写客户编号！"_s << u"Edit1"_s;
        QTest::newRow("no name") << u"S009"_s << u" "_s << u"请填写客户名称！"_s << u"Edit2"_s;
        // A lower-case s001 is refused as taken, so the number check matches S001 regardless of
        // case.
        QTest::newRow("taken number")
            << u"s001"_s << u"丁"_s << u"供应商编号已存在，请更换！"_s << u"Edit1"_s;
    }

    void editorRefusesWithTheFocusOnTheInput()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Shop s;
        SupplierEditor editor(EditMode::Add, QString());
        editor.show();
        // The window must be active before focus can be asserted.
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        control<QLineEdit>(editor, u"Edit1"_s)->setText(number);
        control<QLineEdit>(editor, u"Edit2"_s)->setText(name);
        // Moving the focus elsewhere first proves that save moves it back.
        control<QWidget>(editor, u"Edit9"_s)->setFocus();
        editor.save();

        QCOMPARE(s.prompt.texts(), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(editor, focus));
        QVERIFY(editor.isVisible());
        const auto rs = s.shop.db().query(u"select count(*) as n from Supplierinfo"_s);
        // The count is still the two seeded suppliers, so nothing was inserted.
        QCOMPARE(rs.integer(u"n"_s), 2);
    }

    void addModeStaysOpenForTheNextSupplier()
    {
        Shop s;
        SupplierListWindow list;
        // The list is captured so the grid can be checked from inside the editor.
        s.prompt.dialogs.enqueue([&list](QDialog &dialog) {
            auto &editor = static_cast<SupplierEditor &>(dialog);
            auto *date = control<QDateEdit>(editor, u"DateTimePicker1"_s);
            // This date must survive the clearing after the save.
            date->setDate(QDate(2026, 3, 1));
            // A non-zero tab lets the test prove the save resets it to the first page.
            control<QTabWidget>(editor, u"PageControl1"_s)->setCurrentIndex(1);
            control<QLineEdit>(editor, u"Edit1"_s)->setText(u"S010"_s);
            control<QLineEdit>(editor, u"Edit2"_s)->setText(u"可口可乐公司"_s);
            control<QLineEdit>(editor, u"Edit6"_s)->setText(u"0571-1"_s);
            editor.save();
            [&] {
                // Listed at once; the editor is cleared for the next one.
                QCOMPARE(list.grid()->rowCount(), 3);
                QVERIFY(editor.result() != QDialog::Accepted);
                QVERIFY(control<QLineEdit>(editor, u"Edit1"_s)->text().isEmpty());
                QVERIFY(control<QLineEdit>(editor, u"Edit3"_s)->text().isEmpty());
                QVERIFY(control<QLineEdit>(editor, u"Edit6"_s)->text().isEmpty());
                QCOMPARE(control<QTabWidget>(editor, u"PageControl1"_s)->currentIndex(), 0);
                QCOMPARE(date->date(), QDate(2026, 3, 1));
            }();
            control<QLineEdit>(editor, u"Edit1"_s)->setText(u"S011"_s);
            control<QLineEdit>(editor, u"Edit2"_s)->setText(u"百事"_s);
            editor.save();
            // Returning Rejected closes the editor like a cancel, yet both suppliers saved before
            // it remain.
            return int(QDialog::Rejected);
        });
        click(list, u"BtnAdd"_s);

        const auto rs = s.shop.db().query(
            u"select jianma,tel,indate from Supplierinfo where Supplierid='S010'"_s);
        QVERIFY(!rs.isEmpty());
        // jianma is filled from the name even though the test never typed it.
        QCOMPARE(rs.text(u"jianma"_s), u"KKKLGS"_s);
        QCOMPARE(rs.text(u"tel"_s), u"0571-1"_s);
        QCOMPARE(s.name(u"S011"_s), u"百事"_s);
        QCOMPARE(list.grid()->rowCount(), 4);
    }

    void deleteAsksFirstAndRefusesASupplierInUse_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("heldBill");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("kept");
        // The question names the supplier in the selected row.
        const QString question = u"确定要删除供应商【乙供应商】吗？"_s;
        QTest::newRow("no") << false << false << QStringList{question} << true;
        QTest::newRow("yes") << true << false << QStringList{question} << false;
        // A held bill whose csid is S002 makes the supplier count as in use.
        QTest::newRow("named by a held bill")
            << true << true << QStringList{question, u"供应商【乙供应商】已被使用，不能删除。"_s}
            << true;
    }

    void deleteAsksFirstAndRefusesASupplierInUse()
    {
        QFETCH(bool, answer);
        QFETCH(bool, heldBill);
        QFETCH(QStringList, texts);
        QFETCH(bool, kept);
        Shop s;
        if (heldBill)
            s.shop.db().execute(u"insert into transsubinfo(transcode,transdate,csid) "
                                "values('GD001','2026-01-05','S002')"_s);
        SupplierListWindow list;
        selectRow(list, u"S002"_s);
        s.prompt.answers.enqueue(answer);
        click(list, u"BtnDelete"_s);

        QCOMPARE(s.prompt.texts(), texts);
        QCOMPARE(s.name(u"S002"_s).isEmpty(), !kept);
        // The grid reflects the deletion at once: one row left after Yes.
        QCOMPARE(list.grid()->rowCount(), kept ? 2 : 1);
    }

    void toolsFollowTheOperatorsRights()
    {
        Shop s;
        QStringList rights = listRights();
        rights.removeAll(u"312"_s);
        rights.removeAll(u"314"_s);
        // Logging in again replaces the rights granted by Shop.
        Session::login(u"001"_s, u"收银员"_s, rights);
        SupplierListWindow list;
        QVERIFY(control<QToolButton>(list, u"BtnAdd"_s)->isEnabled());
        QVERIFY(!control<QToolButton>(list, u"BtnDelete"_s)->isEnabled());
        QVERIFY(!control<QToolButton>(list, u"BtnExport"_s)->isEnabled());
        QVERIFY(control<QToolButton>(list, u"BtnPrint"_s)->isEnabled());
    }

    void editAndDeleteDoNothingOnAnEmptyGrid()
    {
        Shop s;
        s.shop.db().execute(u"delete from Supplierinfo"_s);
        SupplierListWindow list;
        QCOMPARE(list.grid()->rowCount(), 0);
        // With no row current, neither Edit nor Delete shows a dialog or a question.
        click(list, u"BtnEdit"_s);
        click(list, u"BtnDelete"_s);
        QVERIFY(s.prompt.shown.isEmpty());
    }

    void exportWritesTheGridToTheChosenFile()
    {
        Shop s;
        SupplierListWindow list;
        QTemporaryDir dir;
        // The chosen name has no extension; the export appends .xls.
        const QString file = dir.filePath(u"suppliers"_s);
        s.prompt.fileNames.enqueue(file);
        click(list, u"BtnExport"_s);
        // Only the save dialog appears; the export shows no completion message.
        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().kind, u"save"_s);
        QVERIFY(QFile::exists(file + u".xls"_s));
    }
};

QTEST_MAIN(TestSupplierWindows)
#include "tst_supplierwindows.moc"
