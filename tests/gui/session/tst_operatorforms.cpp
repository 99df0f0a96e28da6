/*
 * Drives the login, operator list and editor, password change and screen lock dialogs through
 * QtTest, checking which messages each shows and what it writes to the workerinfo and syslog
 * tables. Before each test, init takes a shop database from m_shops and makes it the shared
 * Database. When that shop is newly made, init also seeds cashier 001 with a hashed password and
 * an inactive operator 002; the administrator 000 is expected to be present already. Each test
 * creates a ScriptedPrompt that records every message and dialog shown and supplies queued answers
 * and dialog scripts, so a modal exec through Prompt::current() runs the enqueued lambda instead
 * of blocking. Checks inside those scripts sit in immediately called inner lambdas because
 * QCOMPARE and QVERIFY return void, and the script itself must return an int.
 */
#include "Controls.h"
#include "FunctionShop.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/base/Password.h"
#include "gui/controls/CheckTree.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/maintenance/OperatorEditDialog.h"
#include "gui/maintenance/OperatorsWindow.h"
#include "gui/session/LockScreenDialog.h"
#include "gui/session/LoginDialog.h"
#include "gui/session/PasswordChangeDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The login dialog, the operator list with its editor, the password change
// and the screen lock. The password rule itself (taken as typed) is tested in
// tst_operators; here each window shows once that it passes the typed text on
// untouched.
class TestOperatorForms : public QObject
{
    Q_OBJECT

private:
    // One shop per test function: rows of a table here only look or are
    // refused, so they share it.
    FunctionShop m_shops;
    // Points into m_shops for the current test only: init sets it and cleanup clears it, so db()
    // and the helpers below are usable only between the two.
    TestShop *m_shop = nullptr;
    // The stored text of 收银员's password "pw ", hashed once for every shop.
    QString m_cashierPassword;

    // Every helper that touches the database goes through this, so it needs init to have run
    // first.
    Database &db() { return m_shop->db(); }

    // Writes the row directly, not through the editor, so storedPsw must already be in stored form
    // (the hash, or empty for 002). The default rights use the CRLF separator that
    // CheckTree::getRights produces later in these tests.
    void addOperator(const QString &id, const QString &name, const QString &storedPsw,
                     bool active = true, const QString &rights = u"101\r\n102"_s)
    {
        db().execute(u"insert into workerinfo(workerid,workername,tel,mobile,cardcode,remark,"
                     "isoper,psw,rights) values(:wid,:wn,'','','','',:isp,:psw,:rt)"_s,
                     {id, name, active, storedPsw, rights});
    }

    // A missing row yields a null QString; tests use that to prove a row was deleted or never
    // written, for example column("006", "workerid").isEmpty().
    QString column(const QString &id, const QString &field)
    {
        const auto rs = db().query(u"select * from workerinfo where workerid=:wid"_s, {id});
        return rs.isEmpty() ? QString() : rs.text(field);
    }

    // The stored text is a hash, so this verifies rather than compares strings. Passing a null
    // QString checks that the password still verifies as empty, as the administrator checks do.
    bool passwordIs(const QString &id, const QString &password)
    {
        return Password::verify(column(id, u"psw"_s), password);
    }

    // Typing, key presses and focus checks need an active window. QVERIFY failing here only
    // returns from this helper, not from the calling test.
    static void showActive(QWidget &window)
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Makes column 1 of the matching row current, the way a click would, so the window's
    // selectedId and button texts follow it. QFAIL ends only this helper, leaving the caller with
    // the previous selection.
    static void selectOperator(OperatorsWindow &list, const QString &id)
    {
        auto *model = control<QTableView>(list, u"DBGridEh1"_s)->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == id) {
                control<QTableView>(list, u"DBGridEh1"_s)->setCurrentIndex(model->index(row, 1));
                return;
            }
        }
        QFAIL("operator not in the grid");
    }

    // Reads the ids from column 0 as the grid currently shows them, so a test can tell whether the
    // grid was reloaded after a change.
    static QStringList gridIds(OperatorsWindow &list)
    {
        QStringList ids;
        auto *model = control<QTableView>(list, u"DBGridEh1"_s)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            ids << model->index(row, 0).data().toString();
        return ids;
    }

private slots:
    // Hashed once for the run. init stores this exact text for 001, and changePasswordRefusals
    // compares the column against it to prove nothing was rewritten.
    void initTestCase() { m_cashierPassword = Password::hash(u"pw "_s); }

    void init()
    {
        bool made = false;
        // get sets made only when it creates a new shop, so data rows of the same test function
        // reuse the shop without inserting the operators twice.
        m_shop = &m_shops.get(&made);
        // The windows built in the tests take no database argument, so this shop must be set as
        // shared before any of them is constructed.
        Database::setShared(&m_shop->db());
        if (made) {
            addOperator(u"001"_s, u"收银员"_s, m_cashierPassword);
            addOperator(u"002"_s, u"离职员工"_s, u""_s, false);
        }
    }

    void cleanup()
    {
        // Detaches the database and clears the logged-in operator, so one test's Session::login
        // cannot carry into the next. loginWithoutActiveOperatorsRefuses relies on this when it
        // expects an empty operatorId.
        Database::setShared(nullptr);
        m_shop = nullptr;
        Session::reset();
    }

    // The shops outlive all test functions and are released only after the last one.
    void cleanupTestCase() { m_shops.release(); }

    // --- login -------------------------------------------------------------

    void loginListsActiveOperators()
    {
        // Only rows with isoper set are listed. 002 is inactive, so exactly the cashier and the
        // administrator appear, in any order, with the first one preselected.
        LoginDialog login;
        QStringList names;
        for (int i = 0; i < control<QComboBox>(login, u"ComboBox1"_s)->count(); ++i)
            names << control<QComboBox>(login, u"ComboBox1"_s)->itemText(i);
        QCOMPARE(names.size(), 2);
        QVERIFY(names.contains(u"收银员"_s));
        QVERIFY(names.contains(u"系统管理员"_s));
        QCOMPARE(control<QComboBox>(login, u"ComboBox1"_s)->currentIndex(), 0);
        QCOMPARE(control<QLineEdit>(login, u"Edit1"_s)->echoMode(), QLineEdit::Password);
    }

    // As the main window uses it: exec through the prompt service, then the
    // session says who is logged in. The password goes on as typed; the
    // administrator, not first in the list, is given "pw " to show that.
    void login()
    {
        // The administrator gets the cashier's hash, so "pw " with its trailing blank is the
        // correct password for 000.
        db().execute(u"update workerinfo set psw=:psw where workerid='000'"_s, {m_cashierPassword});
        ScriptedPrompt prompt;
        // This script stands in for the modal exec: it fills the dialog, clicks the button, and
        // its return value becomes exec's result.
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &login = static_cast<LoginDialog &>(dialog);
            showActive(login);
            control<QComboBox>(login, u"ComboBox1"_s)
                ->setCurrentIndex(
                    control<QComboBox>(login, u"ComboBox1"_s)->findText(u"系统管理员"_s));
            control<QLineEdit>(login, u"Edit1"_s)->setText(u"pw "_s);
            QTest::mouseClick(control<QPushButton>(login, u"BitBtn1"_s), Qt::LeftButton);
            // The title is checked right after the click, while exec has not yet returned.
            [&] { QCOMPARE(login.windowTitle(), u"正在登录....."_s); }();
            return login.result();
        });
        // Operator 009 is logged in first, so the checks below prove that the login replaced an
        // existing session rather than filling an empty one.
        Session::login(u"009"_s, u"上一位"_s, {u"999"_s});
        LoginDialog login;
        QCOMPARE(Prompt::current().exec(login), int(QDialog::Accepted));
        QCOMPARE(Session::operatorId(), u"000"_s);
        QCOMPARE(Session::operatorName(), u"系统管理员"_s);
        QCOMPARE(prompt.texts(), QStringList{u"TLoginFrm"_s}); // the dialog, no message
        // The first syslog row must name the administrator and carry operid 000.
        const auto log = db().query(u"select * from syslog"_s);
        QVERIFY(!log.isEmpty());
        QCOMPARE(log.text(u"eventcontent"_s), u"【系统管理员】登录！"_s);
        QCOMPARE(log.text(u"operid"_s), u"000"_s);
    }

    // A wrong password shows an error and keeps the dialog open with focus back on the password
    // box. exec then ends Rejected because the script returns a result that was never set, and
    // QDialog's default result is 0.
    void loginRefusalKeepsTheDialogOpen()
    {
        ScriptedPrompt prompt;
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &login = static_cast<LoginDialog &>(dialog);
            showActive(login);
            control<QComboBox>(login, u"ComboBox1"_s)
                ->setCurrentIndex(control<QComboBox>(login, u"ComboBox1"_s)->findText(u"收银员"_s));
            control<QLineEdit>(login, u"Edit1"_s)->setText(u"wrong"_s);
            QTest::mouseClick(control<QPushButton>(login, u"BitBtn1"_s), Qt::LeftButton);
            [&] { QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(login, u"Edit1"_s)); }();
            [&] { QVERIFY(login.isVisible()); }();
            return login.result();
        });
        Session::login(u"009"_s, u"上一位"_s, {u"999"_s});
        LoginDialog login;
        QCOMPARE(Prompt::current().exec(login), int(QDialog::Rejected));
        // The refused login leaves the previous operator 009 in the session.
        QCOMPARE(Session::operatorId(), u"009"_s);
        // Two entries: the dialog itself, then the error message.
        QCOMPARE(prompt.shown.size(), 2);
        QCOMPARE(prompt.shown.last().text, u"对不起，密码错误！"_s);
        QCOMPARE(prompt.shown.last().title, u"系统提示"_s);
        QCOMPARE(prompt.shown.last().icon, Prompt::Icon::Error);
        QVERIFY(!db().exists(u"select * from syslog"_s));
    }

    void loginWithoutActiveOperatorsRefuses()
    {
        // With every operator deactivated the box is empty. Clicking the button rejects at once
        // with a message, and no exec is involved.
        db().execute(u"update workerinfo set isoper=false"_s);
        ScriptedPrompt prompt;
        LoginDialog login;
        QCOMPARE(control<QComboBox>(login, u"ComboBox1"_s)->count(), 0);
        QTest::mouseClick(control<QPushButton>(login, u"BitBtn1"_s), Qt::LeftButton);
        QCOMPARE(login.result(), int(QDialog::Rejected));
        QCOMPARE(prompt.lastText(), u"没有可登录的操作员！"_s);
        // Empty because cleanup reset the session and nothing logged in since.
        QVERIFY(Session::operatorId().isEmpty());
    }

    // --- operator list and editor ------------------------------------------

    void administratorIsProtectedInTheList()
    {
        // Both the disable button (ToolButton3) and the delete button (ToolButton2) refuse the
        // administrator with an error before asking anything, so no answers are queued. The row
        // stays in the grid and stays active.
        ScriptedPrompt prompt;
        OperatorsWindow list;
        selectOperator(list, u"000"_s);
        QTest::mouseClick(control<QToolButton>(list, u"ToolButton3"_s), Qt::LeftButton);
        QTest::mouseClick(control<QToolButton>(list, u"ToolButton2"_s), Qt::LeftButton);
        QCOMPARE(prompt.texts(),
                 (QStringList{u"您无权停用此操作员！"_s, u"您无权删除此操作员权限！"_s}));
        QCOMPARE(prompt.shown.first().icon, Prompt::Icon::Error);
        QCOMPARE(prompt.shown.first().title, u"系统提示"_s);
        QVERIFY(gridIds(list).contains(u"000"_s));
        QCOMPARE(column(u"000"_s, u"isoper"_s).toInt(), 1);
    }

    void disableAndEnable()
    {
        ScriptedPrompt prompt;
        OperatorsWindow list;
        selectOperator(list, u"001"_s);
        QCOMPARE(control<QToolButton>(list, u"ToolButton3"_s)->text(), u"停用"_s);
        // Answers are used in order: the first question gets No, the second gets Yes.
        prompt.answers << false << true;
        QTest::mouseClick(control<QToolButton>(list, u"ToolButton3"_s),
                          Qt::LeftButton); // answered No
        // After No, isoper is unchanged.
        QCOMPARE(column(u"001"_s, u"isoper"_s).toInt(), 1);
        QTest::mouseClick(control<QToolButton>(list, u"ToolButton3"_s), Qt::LeftButton);
        QCOMPARE(prompt.texts(), (QStringList{u"确定停用操作员【收银员】吗？"_s,
                                              u"确定停用操作员【收银员】吗？"_s}));
        QCOMPARE(prompt.shown.last().kind, u"question"_s);
        // After Yes, isoper is 0.
        QCOMPARE(column(u"001"_s, u"isoper"_s).toInt(), 0);
        // The grid was read again and the button now offers the opposite.
        QCOMPARE(list.selectedId(), u"001"_s);
        QCOMPARE(control<QToolButton>(list, u"ToolButton3"_s)->text(), u"启用"_s);
        prompt.answers << true;
        QTest::mouseClick(control<QToolButton>(list, u"ToolButton3"_s), Qt::LeftButton);
        QCOMPARE(prompt.lastText(), u"确定启用操作员【收银员】吗？"_s);
        QCOMPARE(column(u"001"_s, u"isoper"_s).toInt(), 1);
        QCOMPARE(control<QToolButton>(list, u"ToolButton3"_s)->text(), u"停用"_s);

        // The inactive 002 is offered enabling, so the button text follows the selected row's
        // isoper rather than the last action taken.
        selectOperator(list, u"002"_s);
        QCOMPARE(control<QToolButton>(list, u"ToolButton3"_s)->text(), u"启用"_s);
    }

    void deleteChecksThenAsks()
    {
        // A transaction whose operid is 001 makes that operator undeletable. The check runs before
        // any confirmation, so only the error appears.
        db().execute(u"insert into transinfo(transcode,transtype,transdate,operid) "
                     "values('XS202612120001','销售','2026-12-12 09:00:00','001')"_s);
        ScriptedPrompt prompt;
        OperatorsWindow list;
        selectOperator(list, u"001"_s);
        QTest::mouseClick(control<QToolButton>(list, u"ToolButton2"_s), Qt::LeftButton);
        QCOMPARE(prompt.lastText(), u"此操作员已经产生记录不能删除！"_s);
        QCOMPARE(prompt.shown.last().icon, Prompt::Icon::Error);

        selectOperator(list, u"002"_s);
        QTest::mouseClick(control<QToolButton>(list, u"ToolButton2"_s),
                          Qt::LeftButton); // answered No
        // With no answers queued the question is answered No, so the row survives.
        QCOMPARE(prompt.lastText(), u"确定删除操作员【离职员工】吗？"_s);
        QVERIFY(gridIds(list).contains(u"002"_s));
        prompt.answers << true;
        QTest::mouseClick(control<QToolButton>(list, u"ToolButton2"_s), Qt::LeftButton);
        QVERIFY(!gridIds(list).contains(u"002"_s));
        QVERIFY(column(u"002"_s, u"workerid"_s).isEmpty());
        // Three entries: the refusal and the two delete questions. A successful delete adds no
        // completion message.
        QCOMPARE(prompt.shown.size(), 3);
    }

    // Editing 000 keeps its id, name and rights locked. The rights tree is read-only and its items
    // lack the user-checkable flag, so Space on a checked right leaves it checked; only other
    // fields, such as the phone, are saved.
    void editingTheAdministrator()
    {
        // Read before the window opens, so the rights can be compared unchanged after the save.
        const QString rights = column(u"000"_s, u"rights"_s);
        ScriptedPrompt prompt;
        OperatorsWindow list;
        selectOperator(list, u"000"_s);
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &editor = static_cast<OperatorEditDialog &>(dialog);
            [&] {
                QCOMPARE(editor.mode(), OperatorEditDialog::Edit);
                QCOMPARE(control<LabeledEdit>(editor, u"VelLabeledEdit1"_s)->text(), u"000"_s);
                QVERIFY(control<LabeledEdit>(editor, u"VelLabeledEdit1"_s)->isReadOnly());
                QVERIFY(control<LabeledEdit>(editor, u"VelLabeledEdit1"_s)->disableFocus());
                QVERIFY(control<LabeledEdit>(editor, u"VelLabeledEdit2"_s)->isReadOnly());
                QCOMPARE(control<LabeledEdit>(editor, u"VelLabeledEdit2"_s)->text(),
                         u"系统管理员"_s);
                // The stored hash is never shown.
                QVERIFY(control<LabeledEdit>(editor, u"VelLabeledEdit3"_s)->text().isEmpty());
                // The confirmation box is empty too.
                QVERIFY(control<LabeledEdit>(editor, u"VelLabeledEdit4"_s)->text().isEmpty());
                QCOMPARE(control<CheckTree>(editor, u"CT_Rights"_s)->getRights(), rights);
                QVERIFY(control<CheckTree>(editor, u"CT_Rights"_s)->isReadOnly());
                QTreeWidgetItem *sale =
                    control<CheckTree>(editor, u"CT_Rights"_s)->findRight(u"101"_s);
                QVERIFY(sale);
                QVERIFY(!(sale->flags() & Qt::ItemIsUserCheckable));
                showActive(editor);
                control<CheckTree>(editor, u"CT_Rights"_s)->setFocus();
                control<CheckTree>(editor, u"CT_Rights"_s)->setCurrentItem(sale);
                QTest::keyClick(control<CheckTree>(editor, u"CT_Rights"_s), Qt::Key_Space);
                QCOMPARE(sale->checkState(0), Qt::Checked);
            }();
            control<LabeledEdit>(editor, u"VelLabeledEdit5"_s)->setText(u"13800000000"_s);
            QTest::mouseClick(control<QPushButton>(editor, u"BitBtn1"_s), Qt::LeftButton);
            return editor.result();
        });
        // ToolButton4 opens the editor for the selected row through the prompt, so the script
        // above runs as its exec.
        QTest::mouseClick(control<QToolButton>(list, u"ToolButton4"_s), Qt::LeftButton);
        // The dialog's own entry comes first, then one completion message for the edit save.
        QCOMPARE(prompt.texts(), (QStringList{u"TAddOperFrm"_s, u"操作完成！"_s}));
        QCOMPARE(column(u"000"_s, u"tel"_s), u"13800000000"_s);
        QCOMPARE(column(u"000"_s, u"rights"_s), rights);
        QCOMPARE(column(u"000"_s, u"workername"_s), u"系统管理员"_s);
        // With both password boxes empty, the administrator's password still verifies as empty.
        QVERIFY(passwordIs(u"000"_s, QString()));
    }

    void addingFromTheListPresetsRights()
    {
        ScriptedPrompt prompt;
        OperatorsWindow list;
        // A right checked in the list window's own tree before ToolButton1 is clicked is carried
        // into the new editor as its preset.
        control<CheckTree>(list, u"CheckTree1"_s)
            ->findRight(u"101"_s)
            ->setCheckState(0, Qt::Checked);
        // Set from the saved signal, to prove the grid was reloaded before the completion message:
        // three seeded rows plus the new one give 4.
        int gridRowsAtMessage = -1;
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &editor = static_cast<OperatorEditDialog &>(dialog);
            showActive(editor);
            [&] {
                QCOMPARE(editor.mode(), OperatorEditDialog::Add);
                QCOMPARE(control<CheckTree>(editor, u"CT_Rights"_s)->getRights(), u"101"_s);
                QVERIFY(!control<LabeledEdit>(editor, u"VelLabeledEdit1"_s)->isReadOnly());
            }();
            control<CheckTree>(editor, u"CT_Rights"_s)
                ->findRight(u"102"_s)
                ->setCheckState(0, Qt::Checked);
            // The padded id is stored as 005, while the password " a b " keeps its blanks, as
            // passwordIs confirms at the end.
            control<LabeledEdit>(editor, u"VelLabeledEdit1"_s)->setText(u" 005 "_s);
            control<LabeledEdit>(editor, u"VelLabeledEdit2"_s)->setText(u"新收银员"_s);
            control<LabeledEdit>(editor, u"VelLabeledEdit3"_s)->setText(u" a b "_s);
            control<LabeledEdit>(editor, u"VelLabeledEdit4"_s)->setText(u" a b "_s);
            control<LabeledEdit>(editor, u"VelLabeledEdit5"_s)->setText(u"555"_s);
            control<QPlainTextEdit>(editor, u"Memo1"_s)->setPlainText(u"晚班"_s);
            // Connected before the click, so the grid is counted at the moment of saving.
            connect(&editor, &OperatorEditDialog::saved, this, [&] {
                gridRowsAtMessage = control<QTableView>(list, u"DBGridEh1"_s)->model()->rowCount();
            });
            QTest::mouseClick(control<QPushButton>(editor, u"BitBtn1"_s), Qt::LeftButton);
            [&] {
                // Stays open for the next one: inputs empty, rights kept.
                QVERIFY(editor.isVisible());
                QCOMPARE(editor.result(), int(QDialog::Rejected));
                QVERIFY(control<LabeledEdit>(editor, u"VelLabeledEdit1"_s)->text().isEmpty());
                QVERIFY(control<LabeledEdit>(editor, u"VelLabeledEdit3"_s)->text().isEmpty());
                QVERIFY(control<QPlainTextEdit>(editor, u"Memo1"_s)->toPlainText().isEmpty());
                QCOMPARE(control<CheckTree>(editor, u"CT_Rights"_s)->getRights(), u"101\r\n102"_s);
                QCOMPARE(QApplication::focusWidget(),
                         control<LabeledEdit>(editor, u"VelLabeledEdit1"_s)->lineEdit());
            }();
            // An add save leaves the dialog open and its result unset, so the script ends the exec
            // by returning Rejected itself.
            return QDialog::Rejected;
        });
        QTest::mouseClick(control<QToolButton>(list, u"ToolButton1"_s), Qt::LeftButton);
        QCOMPARE(prompt.lastText(), u"操作完成！"_s);
        QCOMPARE(prompt.shown.last().icon, Prompt::Icon::Information);
        QCOMPARE(gridRowsAtMessage, 4);
        QVERIFY(gridIds(list).contains(u"005"_s));
        QCOMPARE(column(u"005"_s, u"rights"_s), u"101\r\n102"_s);
        QCOMPARE(column(u"005"_s, u"remark"_s), u"晚班"_s);
        QVERIFY(passwordIs(u"005"_s, u" a b "_s));
    }

    void editorRefusals_data()
    {
        // mode is cast to OperatorEditDialog::Mode, and the row named for edit uses 1. Each row
        // expects one error message, focus on the named box, and no change to 001 or 006.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("psw");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A single blank counts as an empty id.
        QTest::newRow("id empty") << 0 << u" "_s << QString() << u"a"_s << u"b"_s
                                  << u"请填写编号！"_s << u"VelLabeledEdit1"_s;
        QTest::newRow("name empty") << 0 << u"006"_s << u"  "_s << u"a"_s << u"b"_s
                                    << u"请填写姓名！"_s << u"VelLabeledEdit2"_s;
        QTest::newRow("passwords differ") << 0 << u"006"_s << u"新人"_s << u"a"_s << u"A"_s
                                          << u"输入密码不一致！"_s << u"VelLabeledEdit3"_s;
        QTest::newRow("id taken") << 0 << u"001"_s << u"新人"_s << u"a"_s << u"a"_s
                                  << u"此编号已存在，请更换编号！"_s << u"VelLabeledEdit1"_s;
        // In edit mode, "new" against an empty confirmation is still a mismatch. Only both boxes
        // empty keeps the old password, as editorEditModeSavesAndCloses shows.
        QTest::newRow("edit: passwords differ")
            << 1 << u"001"_s << u"收银员"_s << u"new"_s << QString() << u"输入密码不一致！"_s
            << u"VelLabeledEdit3"_s;
    }

    void editorRefusals()
    {
        QFETCH(int, mode);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, psw);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScriptedPrompt prompt;
        // An unbuilt tree is passed as the rights source; none of these refusals depends on it.
        CheckTree rights;
        OperatorEditDialog editor(OperatorEditDialog::Mode(mode), id, rights);
        QSignalSpy saved(&editor, &OperatorEditDialog::saved);
        showActive(editor);
        // Only rows with mode 0 type the id; otherwise the id comes from the constructor argument.
        if (mode == 0)
            control<LabeledEdit>(editor, u"VelLabeledEdit1"_s)->setText(id);
        control<LabeledEdit>(editor, u"VelLabeledEdit2"_s)->setText(name);
        control<LabeledEdit>(editor, u"VelLabeledEdit3"_s)->setText(psw);
        control<LabeledEdit>(editor, u"VelLabeledEdit4"_s)->setText(confirmation);
        QTest::mouseClick(control<QPushButton>(editor, u"BitBtn1"_s), Qt::LeftButton);
        QCOMPARE(prompt.texts(), QStringList{message});
        QCOMPARE(prompt.shown.first().title, u"系统提示"_s);
        QCOMPARE(prompt.shown.first().icon, Prompt::Icon::Error);
        QVERIFY(editor.isVisible());
        QCOMPARE(saved.count(), 0);
        // Focus must land on the line edit of the box named in the row, found by object name.
        QCOMPARE(QApplication::focusWidget(), editor.findChild<LabeledEdit *>(focus)->lineEdit());
        // Nothing was written: 001 keeps its name and 006 was never inserted.
        QCOMPARE(column(u"001"_s, u"workername"_s), u"收银员"_s);
        QVERIFY(column(u"006"_s, u"workerid"_s).isEmpty());
    }

    // Unlike an add save, an edit save emits saved once, accepts and hides the dialog, trims the
    // name, and stores the rights from the tree.
    void editorEditModeSavesAndCloses()
    {
        ScriptedPrompt prompt;
        CheckTree rights;
        // Built from the shop's rights, so findRight("102") finds an item that can be unchecked.
        rights.build(Rights::load(db()));
        OperatorEditDialog editor(OperatorEditDialog::Edit, u"001"_s, rights);
        QSignalSpy saved(&editor, &OperatorEditDialog::saved);
        QCOMPARE(control<CheckTree>(editor, u"CT_Rights"_s)->getRights(), u"101\r\n102"_s);
        QVERIFY(!control<CheckTree>(editor, u"CT_Rights"_s)->isReadOnly());
        QVERIFY(!control<LabeledEdit>(editor, u"VelLabeledEdit2"_s)->isReadOnly());
        showActive(editor);
        control<LabeledEdit>(editor, u"VelLabeledEdit2"_s)->setText(u" 收银组长 "_s);
        control<CheckTree>(editor, u"CT_Rights"_s)
            ->findRight(u"102"_s)
            ->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(control<QPushButton>(editor, u"BitBtn1"_s), Qt::LeftButton);
        QCOMPARE(prompt.texts(), QStringList{u"操作完成！"_s});
        QCOMPARE(saved.count(), 1);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QVERIFY(!editor.isVisible());
        QCOMPARE(column(u"001"_s, u"workername"_s), u"收银组长"_s);
        QCOMPARE(column(u"001"_s, u"rights"_s), u"101"_s);
        // Both password boxes left empty: the password stays.
        QVERIFY(passwordIs(u"001"_s, u"pw "_s));
    }

    // Blanks around the new password are kept, unlike the trimmed name.
    void editorEditModeTakesThePasswordAsTyped()
    {
        ScriptedPrompt prompt;
        CheckTree rights;
        OperatorEditDialog editor(OperatorEditDialog::Edit, u"001"_s, rights);
        showActive(editor);
        control<LabeledEdit>(editor, u"VelLabeledEdit3"_s)->setText(u" 新 "_s);
        control<LabeledEdit>(editor, u"VelLabeledEdit4"_s)->setText(u" 新 "_s);
        QTest::mouseClick(control<QPushButton>(editor, u"BitBtn1"_s), Qt::LeftButton);
        QCOMPARE(prompt.texts(), QStringList{u"操作完成！"_s});
        QVERIFY(passwordIs(u"001"_s, u" 新 "_s));
    }

    // --- password change ---------------------------------------------------

    // Both passwords go on as typed: 收银员's "pw " with its blank, and the new one.
    void changePassword()
    {
        ScriptedPrompt prompt;
        // Opened for an explicit id. Success shows no message and writes no syslog row.
        PasswordChangeDialog form(u"001"_s);
        QCOMPARE(form.windowTitle(), u"修改密码"_s);
        showActive(form);
        control<LabeledEdit>(form, u"LabeledEdit1"_s)->setText(u"pw "_s);
        control<LabeledEdit>(form, u"LabeledEdit2"_s)->setText(u"new "_s);
        control<LabeledEdit>(form, u"LabeledEdit3"_s)->setText(u"new "_s);
        QTest::mouseClick(control<QPushButton>(form, u"BitBtn1"_s), Qt::LeftButton);
        QVERIFY(prompt.shown.isEmpty());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(passwordIs(u"001"_s, u"new "_s));
        QVERIFY(!db().exists(u"select * from syslog"_s));
    }

    void changePasswordRefusals_data()
    {
        QTest::addColumn<QString>("oldPsw");
        QTest::addColumn<QString>("newPsw");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // "PW " differs from the stored "pw " only in case and is refused, so the check is
        // case-sensitive.
        QTest::newRow("old password wrong")
            << u"PW "_s << u"x"_s << u"y"_s << u"原始密码不正确！"_s << u"LabeledEdit1"_s;
        QTest::newRow("new ones differ")
            << u"pw "_s << u"x"_s << u"y"_s << u"新密码不一致！"_s << u"LabeledEdit2"_s;
    }

    void changePasswordRefusals()
    {
        QFETCH(QString, oldPsw);
        QFETCH(QString, newPsw);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScriptedPrompt prompt;
        PasswordChangeDialog form(u"001"_s);
        showActive(form);
        control<LabeledEdit>(form, u"LabeledEdit1"_s)->setText(oldPsw);
        control<LabeledEdit>(form, u"LabeledEdit2"_s)->setText(newPsw);
        control<LabeledEdit>(form, u"LabeledEdit3"_s)->setText(confirmation);
        QTest::mouseClick(control<QPushButton>(form, u"BitBtn1"_s), Qt::LeftButton);
        QCOMPARE(prompt.texts(), QStringList{message});
        QCOMPARE(prompt.shown.first().title, u"系统提示"_s);
        QCOMPARE(prompt.shown.first().icon, Prompt::Icon::Error);
        QVERIFY(form.isVisible());
        QCOMPARE(QApplication::focusWidget(), form.findChild<LabeledEdit *>(focus)->lineEdit());
        // The stored text is identical to the hash written by init.
        QCOMPARE(column(u"001"_s, u"psw"_s), m_cashierPassword);
    }

    // Without an id, the form uses Session's operator. Only that row changes: the administrator
    // still verifies as empty.
    void changePasswordDefaultsToTheLoggedInOperator()
    {
        Session::login(u"001"_s, u"收银员"_s, {});
        ScriptedPrompt prompt;
        PasswordChangeDialog form;
        control<LabeledEdit>(form, u"LabeledEdit1"_s)->setText(u"pw "_s);
        control<LabeledEdit>(form, u"LabeledEdit2"_s)->setText(u"z"_s);
        control<LabeledEdit>(form, u"LabeledEdit3"_s)->setText(u"z"_s);
        QTest::mouseClick(control<QPushButton>(form, u"BitBtn1"_s), Qt::LeftButton);
        QVERIFY(prompt.shown.isEmpty());
        QVERIFY(passwordIs(u"001"_s, u"z"_s));
        QVERIFY(passwordIs(u"000"_s, QString()));
    }

    // --- screen lock -------------------------------------------------------

    void lock_data()
    {
        QTest::addColumn<QString>("operatorId");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("unlocked");
        // unlocked means exec returns Accepted and the dialog hides. refusedAsWrong means the
        // error message follows the dialog's own entry.
        QTest::addColumn<bool>("refusedAsWrong");
        // The password goes on as typed, its trailing blank with it.
        QTest::newRow("解锁, right password")
            << u"001"_s << u"pw "_s << u"button"_s << true << false;
        // In these rows the close box and Esc do not unlock even with the right password. Only the
        // close row with a wrong password reports the error.
        QTest::newRow("close box, right password")
            << u"001"_s << u"pw "_s << u"close"_s << false << false;
        QTest::newRow("close box, wrong password")
            << u"001"_s << u"x"_s << u"close"_s << false << true;
        QTest::newRow("Esc, right password")
            << u"001"_s << u"pw "_s << u"escape"_s << false << false;
        // An id with no workerinfo row refuses the attempt as a wrong password.
        QTest::newRow("operator gone") << u"404"_s << QString() << u"button"_s << false << true;
    }

    void lock()
    {
        QFETCH(QString, operatorId);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(bool, unlocked);
        QFETCH(bool, refusedAsWrong);
        // The lock checks against the operator in Session, so each row logs in its own id.
        Session::login(operatorId, u"某人"_s, {});
        ScriptedPrompt prompt;
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto &lock = static_cast<LockScreenDialog &>(dialog);
            showActive(lock);
            control<LabeledEdit>(lock, u"LabeledEdit1"_s)->setText(typed);
            if (how == u"button"_s)
                QTest::mouseClick(control<QPushButton>(lock, u"BitBtn1"_s), Qt::LeftButton);
            else if (how == u"close"_s)
                lock.close();
            else
                QTest::keyClick(control<LabeledEdit>(lock, u"LabeledEdit1"_s)->lineEdit(),
                                Qt::Key_Escape);
            // The dialog stays visible unless it was unlocked.
            [&] { QCOMPARE(lock.isVisible(), !unlocked); }();
            return lock.result();
        });
        LockScreenDialog lock;
        QCOMPARE(lock.windowTitle(), u"系统锁屏"_s);
        const int result = Prompt::current().exec(lock);
        QCOMPARE(result == QDialog::Accepted, unlocked);
        // One entry is the dialog itself; a refusal adds the message.
        QCOMPARE(prompt.shown.size(), refusedAsWrong ? 2 : 1);
        if (refusedAsWrong) {
            QCOMPARE(prompt.shown.last().text, u"操作员密码输入不正确！"_s);
            QCOMPARE(prompt.shown.last().title, u"注意"_s);
            QCOMPARE(prompt.shown.last().icon, Prompt::Icon::Error);
        }
        // Neither locking nor unlocking writes to syslog.
        QVERIFY(!db().exists(u"select * from syslog"_s));
    }

    // Return in the password box tries to unlock. A failed try leaves the dialog open, and the
    // next correct password accepts, with only the one error recorded.
    void lockOpensAfterAWrongTry()
    {
        Session::login(u"001"_s, u"收银员"_s, {});
        ScriptedPrompt prompt;
        LockScreenDialog lock;
        showActive(lock);
        control<LabeledEdit>(lock, u"LabeledEdit1"_s)->setText(u"wrong"_s);
        QTest::keyClick(control<LabeledEdit>(lock, u"LabeledEdit1"_s)->lineEdit(), Qt::Key_Return);
        QVERIFY(lock.isVisible());
        QCOMPARE(prompt.lastText(), u"操作员密码输入不正确！"_s);
        control<LabeledEdit>(lock, u"LabeledEdit1"_s)->setText(u"pw "_s);
        QTest::keyClick(control<LabeledEdit>(lock, u"LabeledEdit1"_s)->lineEdit(), Qt::Key_Return);
        QVERIFY(!lock.isVisible());
        QCOMPARE(lock.result(), int(QDialog::Accepted));
        QCOMPARE(prompt.shown.size(), 1);
    }
};

// Creates the application object the widgets need and runs each private slot as a test, with the
// _data slots feeding their rows.
QTEST_MAIN(TestOperatorForms)
#include "tst_operatorforms.moc"
