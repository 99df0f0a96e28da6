/*
 * Drives the maintenance windows (reminder editor and list, daily reminders, backup and restore,
 * reset and system log) against a TestShop database. Each test builds a Shop, which makes its
 * database and station settings the shared ones and logs in an administrator with a list of right
 * codes, then undoes all three when destroyed. ScriptedPrompt queues answers, file names and
 * dialog handlers and records each prompt shown. A question asked with no queued answer is taken
 * as No, as every test that clicks without queuing one expects. Controls are found by object name
 * with control<T>, and results are read from the database, the grid's shown rows, setup.ini or the
 * recorded prompts.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/maintenance/DatabaseBackup.h"
#include "core/maintenance/Reminders.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/NumberEdit.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"
#include "gui/maintenance/BackupDialog.h"
#include "gui/maintenance/DailyRemindersDialog.h"
#include "gui/maintenance/ReminderEditor.h"
#include "gui/maintenance/RemindersWindow.h"
#include "gui/maintenance/ResetDialog.h"
#include "gui/maintenance/SysLogWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The reminder, backup, reset and system log windows over a real shop, worked
// as the operator works them, with the scripted prompt answering.
class TestMaintenanceWindows : public QObject
{
    Q_OBJECT

    struct Shop
    {
        // Declared first so it is built before settings, whose constructor uses its folder.
        TestShop shop;
        // The settings read and write setup.ini in the shop's folder.
        StationSettings settings{shop.folder() + u"/setup.ini"_s, shop.folder()};
        ScriptedPrompt prompt;

        Shop()
        {
            // Global state for the windows under test: the shared database, current settings and
            // logged-in session.
            Database::setShared(&shop.db());
            StationSettings::setCurrent(&settings);
            // Operator 000 with five right codes; listAppliesRights logs in again with fewer.
            Session::login(u"000"_s, u"系统管理员"_s,
                           {u"111"_s, u"112"_s, u"113"_s, u"114"_s, u"219"_s});
        }
        ~Shop()
        {
            // Clears the globals in the reverse order they were set, before the members they point
            // to are destroyed.
            Session::reset();
            StationSettings::setCurrent(nullptr);
            Database::setShared(nullptr);
        }
        Database &db() { return shop.db(); }
        int count(const QString &table)
        {
            // The table name is concatenated into the SQL, so only the fixed names the tests pass
            // belong here.
            return db().query(u"select count(*) as n from "_s + table).integer(u"n"_s);
        }
        QStringList logRows()
        {
            QStringList rows;
            // Each log row as "eventtype/eventcontent", oldest first.
            for (const auto &row : db().query(u"select eventtype,eventcontent from syslog order by "
                                              "eventdate"_s))
                rows << row.text(u"eventtype"_s) + u"/"_s + row.text(u"eventcontent"_s);
            return rows;
        }
        // Messages and questions only; dialogs, inputs and save prompts are skipped.
        QStringList messages() const
        {
            QStringList texts;
            for (const ScriptedPrompt::Shown &s : prompt.shown) {
                if (s.kind == u"message"_s || s.kind == u"question"_s)
                    texts << s.text;
            }
            return texts;
        }
        void addReminder(const QString &text, Reminders::Kind kind, const QDate &day)
        {
            Reminders::Record r;
            r.content = text;
            r.kind = kind;
            r.date = day;
            // The month day is capped at 28, as the editor caps it, so a reminder added on the
            // 31st is stored with 28.
            r.monthDay = qMin(day.day(), 28);
            // The save's result must be false for success; operator 000 is recorded as its author.
            QVERIFY(!Reminders(db()).save(EditMode::Add, 0, r, u"000"_s));
        }
    };

    // Walks the grid's shown rows only, so rows hidden by a filter are left out, in display order.
    static QStringList column(const DataGrid *grid, const QString &field)
    {
        QStringList values;
        for (int row : grid->shownRows())
            values << grid->value(row, field).toString();
        return values;
    }

private slots:
    // The kind shows its page; only the kind's values are stored; a blank
    // text is refused with the focus on it.
    void editorSavesTheChosenKind()
    {
        Shop s;
        int refreshed = 0;
        // The callback counts refreshes; a refused save must not call it.
        ReminderEditor editor(EditMode::Add, 0, [&refreshed] { ++refreshed; });
        editor.show();
        auto *pages = control<QStackedWidget>(editor, u"Notebook1"_s);
        QCOMPARE(pages->currentWidget()->objectName(), u"default"_s);
        QCOMPARE(control<QDateEdit>(editor, u"DateTimePicker1"_s)->date(), QDate::currentDate());

        // Saving with a blank text is refused, leaving the table and counter untouched.
        control<QPushButton>(editor, u"BitBtn1"_s)->click();
        QCOMPARE(s.prompt.lastText(), u"请填写提醒内容！"_s);
        QCOMPARE(s.prompt.shown.last().icon, Prompt::Icon::Error);
        QCOMPARE(editor.focusWidget(), control<QPlainTextEdit>(editor, u"Memo1"_s));
        QCOMPARE(s.count(u"remind"_s), 0);
        QCOMPARE(refreshed, 0);

        // The spaces around the text are trimmed when stored, as the content check below shows.
        control<QPlainTextEdit>(editor, u"Memo1"_s)->setPlainText(u"  盘点冷柜 "_s);
        control<QPlainTextEdit>(editor, u"Memo2"_s)->setPlainText(u"已安排"_s);
        // The second radio button selects the weekly kind and its page.
        editor.findChildren<QRadioButton *>().at(1)->click();
        QCOMPARE(pages->currentWidget()->objectName(), u"week"_s);
        // Boxes 3 and 7 set week_3 and week_7, giving "0010001" below.
        control<QCheckBox>(editor, u"CheckBox3"_s)->click();
        control<QCheckBox>(editor, u"CheckBox7"_s)->click();
        control<QPushButton>(editor, u"BitBtn1"_s)->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(refreshed, 1);

        const RecordSet row = s.db().query(u"select * from remind"_s);
        QCOMPARE(row.text(u"content"_s), u"盘点冷柜"_s);
        QCOMPARE(row.text(u"result"_s), u"已安排"_s);
        QCOMPARE(row.text(u"category"_s), u"每周"_s);
        // rdate stays null because a weekly reminder stores only its weekday flags.
        QVERIFY(row.value(u"rdate"_s).isNull());
        QStringList ticked;
        for (int d = 1; d <= 7; ++d)
            ticked << (row.boolean(u"week_%1"_s.arg(d)) ? u"1"_s : u"0"_s);
        QCOMPARE(ticked.join(QString()), u"0010001"_s);

        // Opened again on it, the editor shows what was stored.
        ReminderEditor again(EditMode::Edit, row.integer(u"id"_s), {});
        QCOMPARE(again.kind(), Reminders::Kind::Weekly);
        QCOMPARE(control<QStackedWidget>(again, u"Notebook1"_s)->currentWidget()->objectName(),
                 u"week"_s);
        QVERIFY(control<QCheckBox>(again, u"CheckBox3"_s)->isChecked());
        QVERIFY(!control<QCheckBox>(again, u"CheckBox4"_s)->isChecked());
        QCOMPARE(control<QPlainTextEdit>(again, u"Memo2"_s)->toPlainText(), u"已安排"_s);
    }

    void editorDayLimits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("kept");
        QTest::newRow("month day stops at 28") << u"VelNumEdit_m1"_s << 0 << 31 << 28;
        QTest::newRow("month stops at 12") << u"VelNumEdit_m2"_s << 0 << 13 << 12;
        QTest::newRow("29 February") << u"VelNumEdit_d"_s << 2 << 29 << 29;
        QTest::newRow("no 30 February") << u"VelNumEdit_d"_s << 2 << 30 << 29;
        QTest::newRow("no 31 April") << u"VelNumEdit_d"_s << 4 << 31 << 30;
        QTest::newRow("31 December") << u"VelNumEdit_d"_s << 12 << 31 << 31;
    }

    void editorDayLimits()
    {
        QFETCH(QString, edit);
        QFETCH(int, month);
        QFETCH(int, typed);
        QFETCH(int, kept);
        Shop s;
        ReminderEditor editor(EditMode::Add, 0, {});
        // The month is set before the day, so the day's maximum follows that month; 0 leaves the
        // default.
        if (month > 0)
            control<NumberEdit>(editor, u"VelNumEdit_m2"_s)->setValue(month);
        auto *number = control<NumberEdit>(editor, edit);
        // Every edit starts at 1.
        QCOMPARE(number->value(), 1.0);
        number->setValue(typed);
        QCOMPARE(number->value(), double(kept));
    }

    void listFindsAddsEditsAndDeletes()
    {
        Shop s;
        const QDate today = QDate::currentDate();
        // One reminder for yesterday and one for today, both once-only.
        s.addReminder(u"交电费"_s, Reminders::Kind::Once, today.addDays(-1));
        s.addReminder(u"付房租"_s, Reminders::Kind::Once, today);
        RemindersWindow window;
        DataGrid *grid = window.grid();
        QCOMPARE(column(grid, u"content"_s), (QStringList{u"交电费"_s, u"付房租"_s}));
        QCOMPARE(grid->footerText(grid->columnOf(u"content"_s)), u"共有：2条提醒"_s);
        QVERIFY(!grid->isColumnVisible(grid->columnOf(u"id"_s)));

        // Shows today's reminders only, which drops yesterday's.
        control<QPushButton>(window, u"BitBtn2"_s)->click();
        QCOMPARE(column(grid, u"content"_s), QStringList{u"付房租"_s});
        auto *text = control<LabeledEdit>(window, u"VelLabeledEdit1"_s);
        // The search text is trimmed and matched inside the content, so " 电费 " finds 交电费.
        text->setText(u" 电费 "_s);
        QTest::keyClick(text->lineEdit(), Qt::Key_Return);
        QCOMPARE(column(grid, u"content"_s), QStringList{u"交电费"_s});
        // Lists every reminder again.
        control<QPushButton>(window, u"BitBtn3"_s)->click();
        QCOMPARE(grid->rowCount(), 2);

        // Added in the editor, then listed with all the others.
        s.prompt.dialogs.enqueue([](QDialog &editor) {
            // The fourth radio button picks a kind with a month and day; the month shows up as
            // year_month 10 below.
            control<QPlainTextEdit>(editor, u"Memo1"_s)->setPlainText(u"店庆"_s);
            editor.findChildren<QRadioButton *>().at(3)->click();
            control<NumberEdit>(editor, u"VelNumEdit_m2"_s)->setValue(10);
            control<NumberEdit>(editor, u"VelNumEdit_d"_s)->setValue(8);
            control<QPushButton>(editor, u"BitBtn1"_s)->click();
            return editor.result();
        });
        // The today-only filter is on before the add, yet afterwards all three rows are listed, so
        // adding refreshes the full list.
        control<QPushButton>(window, u"BitBtn2"_s)->click(); // today's only
        control<QToolButton>(window, u"ToolButton1"_s)->click();
        // The editor dialog is recorded by its object name.
        QCOMPARE(s.prompt.shown.last().text, u"TEditRemindFrm"_s);
        QCOMPARE(column(grid, u"content"_s), (QStringList{u"交电费"_s, u"付房租"_s, u"店庆"_s}));
        grid->setCurrentRow(2);
        QCOMPARE(grid->text(2, grid->columnOf(u"year_month"_s)), u"10"_s);

        // Changed: the editor opens on the row under the cursor.
        s.prompt.dialogs.enqueue([](QDialog &editor) {
            [&] {
                QCOMPARE(control<QPlainTextEdit>(editor, u"Memo1"_s)->toPlainText(), u"店庆"_s);
                QCOMPARE(control<NumberEdit>(editor, u"VelNumEdit_d"_s)->value(), 8.0);
            }();
            control<QPlainTextEdit>(editor, u"Memo2"_s)->setPlainText(u"订好蛋糕"_s);
            control<QPushButton>(editor, u"BitBtn1"_s)->click();
            return editor.result();
        });
        // Opens the editor on the current row, the one just added.
        control<QToolButton>(window, u"ToolButton2"_s)->click();
        QCOMPARE(
            s.db().query(u"select result from remind where content='店庆'"_s).text(u"result"_s),
            u"订好蛋糕"_s);

        // Deleted only after Yes.
        grid->setCurrentRow(0);
        // No answer is queued, so this first delete is answered No and the count stays at 3.
        control<QToolButton>(window, u"ToolButton3"_s)->click();
        QCOMPARE(s.prompt.shown.last().text, u"是否确定删除您选择的提醒？"_s);
        QCOMPARE(s.count(u"remind"_s), 3);
        s.prompt.answers.enqueue(true);
        // With Yes queued, row 0 (交电费) is deleted and the list refreshed.
        control<QToolButton>(window, u"ToolButton3"_s)->click();
        QCOMPARE(column(grid, u"content"_s), (QStringList{u"付房租"_s, u"店庆"_s}));
    }

    void listAppliesRights()
    {
        Shop s;
        // Replaces the administrator's session with one holding two rights, so the buttons tied to
        // the other rights are disabled.
        Session::login(u"001"_s, u"收银员"_s, {u"111"_s, u"113"_s});
        RemindersWindow window;
        QVERIFY(!control<QToolButton>(window, u"ToolButton1"_s)->isEnabled());
        QVERIFY(control<QToolButton>(window, u"ToolButton2"_s)->isEnabled());
        QVERIFY(!control<QToolButton>(window, u"ToolButton3"_s)->isEnabled());
        QVERIFY(!control<QToolButton>(window, u"ToolButton5"_s)->isEnabled());
        QVERIFY(control<QToolButton>(window, u"ToolButton7"_s)->isEnabled());
    }

    // On an empty list "修改提醒" and "删除提醒" do nothing at all.
    void editAndDeleteOnAnEmptyList()
    {
        Shop s;
        // Dated 2020-01-01, so the today-only filter empties the grid.
        s.addReminder(u"交电费"_s, Reminders::Kind::Once, QDate(2020, 1, 1));
        RemindersWindow window;
        control<QPushButton>(window, u"BitBtn2"_s)->click();
        QCOMPARE(window.grid()->rowCount(), 0);
        // A Yes is queued only to show that delete never asks: no prompt is recorded and the row
        // stays.
        s.prompt.answers.enqueue(true);
        control<QToolButton>(window, u"ToolButton2"_s)->click();
        control<QToolButton>(window, u"ToolButton3"_s)->click();
        QVERIFY(s.prompt.shown.isEmpty());
        QCOMPARE(s.count(u"remind"_s), 1);
    }

    void dailyWindowMovesThroughToday()
    {
        Shop s;
        const QDate today = QDate::currentDate();
        // Two reminders fall on today (once and monthly) and one on tomorrow, which the window
        // leaves out.
        s.addReminder(u"付房租"_s, Reminders::Kind::Once, today);
        s.addReminder(u"交电费"_s, Reminders::Kind::Monthly, today);
        s.addReminder(u"明天的事"_s, Reminders::Kind::Once, today.addDays(1));
        DailyRemindersDialog daily;
        auto *previous = control<QPushButton>(daily, u"BitBtn1"_s);
        auto *next = control<QPushButton>(daily, u"BitBtn2"_s);
        QVERIFY(control<QPlainTextEdit>(daily, u"Memo1"_s)->focusPolicy() == Qt::NoFocus);
        QCOMPARE(daily.shownText(), u"付房租"_s);
        // Both buttons start enabled; each is disabled only after a step past its end.
        QVERIFY(previous->isEnabled() && next->isEnabled());

        next->click();
        QCOMPARE(daily.shownText(), u"交电费"_s);
        // Stepping past the last entry keeps it shown and disables next.
        next->click(); // past the last
        QCOMPARE(daily.shownText(), u"交电费"_s);
        QVERIFY(!next->isEnabled());
        QVERIFY(previous->isEnabled());
        previous->click();
        QCOMPARE(daily.shownText(), u"付房租"_s);
        QVERIFY(next->isEnabled());
        previous->click(); // before the first
        QCOMPARE(daily.shownText(), u"付房租"_s);
        QVERIFY(!previous->isEnabled());
    }

    void dailyWindowOnADayWithoutReminders()
    {
        Shop s;
        s.addReminder(u"明天的事"_s, Reminders::Kind::Once, QDate::currentDate().addDays(1));
        DailyRemindersDialog daily;
        // A placeholder text stands in when today has no reminders, and next changes nothing.
        QCOMPARE(daily.shownText(), u"今日无提醒"_s);
        control<QPushButton>(daily, u"BitBtn2"_s)->click();
        QCOMPARE(daily.shownText(), u"今日无提醒"_s);
        // The third button closes the dialog as accepted.
        control<QPushButton>(daily, u"BitBtn3"_s)->click();
        QCOMPARE(daily.result(), int(QDialog::Accepted));
    }

    // "启动时运行" is written to setup.ini at once.
    void dailyWindowStoresAutoRemind()
    {
        Shop s;
        // The in-memory value set before the dialog opens shows as a checked box.
        s.settings.remindAtStart = true;
        DailyRemindersDialog daily;
        auto *box = control<QCheckBox>(daily, u"CheckBox1"_s);
        QVERIFY(box->isChecked());
        box->click();
        // A separate StationSettings on the same file reads what was written; loadIni runs again
        // after each click to see the latest write.
        StationSettings stored(s.settings.iniPath(), s.shop.folder());
        stored.loadIni();
        QVERIFY(!stored.remindAtStart);
        box->click();
        stored.loadIni();
        QVERIFY(stored.remindAtStart);
    }

    void backupWritesTheChosenFileAndItsLogRow()
    {
        Shop s;
        QTemporaryDir folder;
        // runBackup proposes its file in this folder.
        s.settings.backupFolder = folder.path();
        // A row to look for in the copy.
        s.db().execute(u"insert into goods_category(categoryid,category) values('1','饮料')"_s);
        QString proposed;
        // The handler keeps the proposed file name and clicks OK.
        s.prompt.dialogs.enqueue([&proposed](QDialog &dialog) {
            proposed = control<LabeledEdit>(dialog, u"LabeledEdit1"_s)->text();
            control<QPushButton>(dialog, u"BitBtn1"_s)->click();
            return dialog.result();
        });
        BackupDialog::runBackup(nullptr);

        // The proposed name is twelve digits plus .dbbak.
        static const QRegularExpression name(u"^\\d{12}\\.dbbak$"_s);
        QCOMPARE(QFileInfo(proposed).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
        QVERIFY2(name.match(QFileInfo(proposed).fileName()).hasMatch(), qPrintable(proposed));
        QVERIFY(QFile::exists(proposed));
        // Under SQLite the backup is a database file that is opened and queried; otherwise it is a
        // dump whose header is checked.
        if (TestShop::engine() == Engine::SQLite) {
            Database copy(ConnectionSettings::sqlite(proposed));
            copy.open(true);
            QVERIFY(copy.exists(u"select * from goods_category where category='饮料'"_s));
        } else {
            QFile dump(proposed);
            QVERIFY(dump.open(QIODevice::ReadOnly));
            QCOMPARE(dump.read(5), QByteArray("PGDMP")); // pg_dump's own archive
        }
        // One log row records the backup, and no message is shown.
        QCOMPARE(s.logRows(), QStringList{u"数据备份恢复/数据库备份"_s});
        QVERIFY(s.messages().isEmpty());
    }

    void backupDialogChoices()
    {
        Shop s;
        QTemporaryDir folder;
        // "浏览" gives the name its extension; an emptied name does not start.
        BackupDialog dialog(BackupDialog::Backup, folder.filePath(u"a.dbbak"_s));
        // The browse answer has no extension, and the dialog adds .dbbak.
        s.prompt.fileNames.enqueue(folder.filePath(u"chosen"_s));
        control<QPushButton>(dialog, u"SpeedButton1"_s)->click();
        QCOMPARE(dialog.fileName(), QDir::toNativeSeparators(folder.filePath(u"chosen.dbbak"_s)));
        // The name can change only through 浏览.
        QVERIFY(control<LabeledEdit>(dialog, u"LabeledEdit1"_s)->isReadOnly());

        BackupDialog restore(BackupDialog::Restore, QString());
        QCOMPARE(restore.windowTitle(), u"数据库恢复"_s);
        QCOMPARE(control<LabeledEdit>(restore, u"LabeledEdit1"_s)->caption(), u"数据库恢复从："_s);
        // OK with an empty name asks nothing; the one prompt recorded is the earlier browse's save
        // dialog.
        control<QPushButton>(restore, u"BitBtn1"_s)->click();
        QVERIFY(s.prompt.shown.size() == 1); // only the save dialog so far: nothing asked
        s.prompt.fileNames.enqueue(folder.filePath(u"old.dbbak"_s));
        control<QPushButton>(restore, u"SpeedButton1"_s)->click();
        // No answer is queued, so the overwrite question is answered No and the dialog is
        // rejected.
        control<QPushButton>(restore, u"BitBtn1"_s)->click(); // answered No
        QCOMPARE(s.prompt.shown.last().text, u"恢复数据库将覆盖现有数据，确定恢复备份数据库吗？"_s);
        QCOMPARE(restore.result(), int(QDialog::Rejected));
        s.prompt.answers.enqueue(true);
        control<QPushButton>(restore, u"BitBtn1"_s)->click();
        QCOMPARE(restore.result(), int(QDialog::Accepted));

        // Cancelled: no copy, no log row.
        s.prompt.dialogs.enqueue([](QDialog &dialog) {
            control<QPushButton>(dialog, u"BitBtn2"_s)->click();
            return dialog.result();
        });
        s.settings.backupFolder = folder.path();
        BackupDialog::runBackup(nullptr);
        QCOMPARE(QDir(folder.path()).entryList({u"*.dbbak"_s}), QStringList());
        QCOMPARE(s.logRows(), QStringList());
    }

    void restoreBringsBackTheBackup()
    {
        Shop s;
        QTemporaryDir folder;
        const QString file = folder.filePath(u"202405151230.dbbak"_s);
        s.db().execute(u"insert into goods_category(categoryid,category) values('1','饮料')"_s);
        // The backup is taken while the row exists and the row is then deleted, so only the
        // restore can bring it back.
        DatabaseBackup::copyTo(s.db().settings(), file);
        s.db().execute(u"delete from goods_category"_s);

        // Queued in order: the browse file, Yes to the overwrite question, and a handler that
        // browses and confirms.
        s.prompt.fileNames.enqueue(file);
        s.prompt.answers.enqueue(true);
        s.prompt.dialogs.enqueue([](QDialog &dialog) {
            control<QPushButton>(dialog, u"SpeedButton1"_s)->click();
            control<QPushButton>(dialog, u"BitBtn1"_s)->click();
            return dialog.result();
        });
        BackupDialog::runRestore(nullptr);
        // Only the overwrite question is shown, with no closing message.
        QCOMPARE(s.messages(), QStringList{u"恢复数据库将覆盖现有数据，确定恢复备份数据库吗？"_s});
        // The database is open again after the restore, with the backed-up row.
        QVERIFY(s.db().isOpen());
        QCOMPARE(s.count(u"goods_category"_s), 1);
        QCOMPARE(s.logRows(), QStringList{u"数据备份恢复/数据库恢复"_s});
    }

    void restoreRefusesAForeignFile()
    {
        Shop s;
        QTemporaryDir folder;
        const QString file = folder.filePath(u"photo.dbbak"_s);
        QFile foreign(file);
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x', which the restore must reject as not a backup of this system.
        foreign.write(QByteArray(8192, 'x'));
        foreign.close();
        s.db().execute(u"insert into goods_category(categoryid,category) values('1','饮料')"_s);

        s.prompt.fileNames.enqueue(file);
        s.prompt.answers.enqueue(true);
        s.prompt.dialogs.enqueue([](QDialog &dialog) {
            control<QPushButton>(dialog, u"SpeedButton1"_s)->click();
            control<QPushButton>(dialog, u"BitBtn1"_s)->click();
            return dialog.result();
        });
        BackupDialog::runRestore(nullptr);
        QVERIFY2(s.prompt.lastText().startsWith(u"所选文件不是本系统的数据库备份"_s),
                 qPrintable(s.prompt.lastText()));
        QCOMPARE(s.prompt.shown.last().icon, Prompt::Icon::Error);
        // The refused restore leaves the database open and its row in place.
        QVERIFY(s.db().isOpen());
        QCOMPARE(s.count(u"goods_category"_s), 1);
        const QStringList log = s.logRows();
        QCOMPARE(log.size(), 1);
        // The single log row records the failure, with its reason after the colon.
        QVERIFY(log.first().startsWith(u"数据备份恢复/数据库恢复失败："_s));
    }

    void resetBoxesAreCoupled_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("checked"); // boxes 1..6
        QTest::addColumn<QString>("enabled");
        // Box 1 checks boxes 1 to 4. Box 5 checks boxes 1 to 5 and disables 1 to 4. Box 6 checks
        // all six and disables 1 to 5. Unchecking box 6 clears box 5 too and enables every box
        // again.
        QTest::newRow("business records")
            << QStringList{u"CheckBox1"_s} << u"111100"_s << u"111111"_s;
        QTest::newRow("business records off again")
            << QStringList{u"CheckBox1"_s, u"CheckBox1"_s} << u"000000"_s << u"111111"_s;
        QTest::newRow("one kind") << QStringList{u"CheckBox3"_s} << u"001000"_s << u"111111"_s;
        QTest::newRow("stock") << QStringList{u"CheckBox5"_s} << u"111110"_s << u"000011"_s;
        QTest::newRow("stock off again")
            << QStringList{u"CheckBox5"_s, u"CheckBox5"_s} << u"000000"_s << u"111111"_s;
        QTest::newRow("master data") << QStringList{u"CheckBox6"_s} << u"111111"_s << u"000001"_s;
        QTest::newRow("master data off clears the stock box too")
            << QStringList{u"CheckBox5"_s, u"CheckBox6"_s, u"CheckBox6"_s} << u"000000"_s
            << u"111111"_s;
    }

    void resetBoxesAreCoupled()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, checked);
        QFETCH(QString, enabled);
        Shop s;
        ResetDialog dialog;
        // Clicks are applied in the listed order.
        for (const QString &box : clicks)
            control<QCheckBox>(dialog, box)->click();
        QString isChecked, isEnabled;
        // Builds the two flag strings, box 1 first, matching the data rows.
        for (int i = 1; i <= 6; ++i) {
            auto *box = control<QCheckBox>(dialog, u"CheckBox%1"_s.arg(i));
            isChecked += box->isChecked() ? u'1' : u'0';
            isEnabled += box->isEnabled() ? u'1' : u'0';
        }
        QCOMPARE(isChecked, checked);
        QCOMPARE(isEnabled, enabled);
    }

    void resetAsksThenEmpties()
    {
        Shop s;
        // A goods row and a worker, to see which tables the master-data box empties.
        s.db().execute(u"insert into goodsinfo(goodsid,goodsname) values('G1','矿泉水')"_s);
        s.db().execute(
            u"insert into workerinfo(workerid,workername,isoper) values('001','甲',true)"_s);
        {
            ResetDialog dialog;
            control<QCheckBox>(dialog, u"CheckBox6"_s)->click();
            // No answer queued, so the question is answered No and the goods row stays.
            control<QPushButton>(dialog, u"BitBtn1"_s)->click(); // No
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(s.count(u"goodsinfo"_s), 1);
        }
        ResetDialog dialog;
        control<QCheckBox>(dialog, u"CheckBox6"_s)->click();
        s.prompt.answers.enqueue(true);
        control<QPushButton>(dialog, u"BitBtn1"_s)->click();
        // The question appears once from each dialog, then the completion message.
        QCOMPARE(s.messages(), (QStringList{u"清理数据库前建议先备份数据库，确认清理数据库吗？"_s,
                                            u"清理数据库前建议先备份数据库，确认清理数据库吗？"_s,
                                            u"数据库清理完成！"_s}));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isBusy());
        // Goods are emptied while workerinfo and clientinfo are each left with exactly one row.
        QCOMPARE(s.count(u"goodsinfo"_s), 0);
        QCOMPARE(s.count(u"workerinfo"_s), 1);
        QCOMPARE(s.count(u"clientinfo"_s), 1);
    }

    void sysLogListsAndClears()
    {
        Shop s;
        Database &db = s.db();
        // 002 is not an operator (isoper false) and is not offered in the operator list below.
        db.execute(u"insert into workerinfo(workerid,workername,isoper) values"
                   "('001','收银员',true),('002','仓管',false)"_s);
        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        // Two entries from today bound to :a and :b, and one from 2001 by operator 000.
        db.execute(u"insert into syslog(eventdate,eventtype,eventcontent,operid) values"
                   "(:a,'登录','早班','001'),(:b,'退出','晚班','002'),"
                   "('2001-01-01 08:00:00','登录','很久以前','000')"_s,
                   {today + u" 08:00:00"_s, today + u" 20:00:00"_s});
        SysLogWindow window;
        QComboBox *operators = control<QComboBox>(window, u"ComboBox4"_s);
        QStringList names;
        for (int i = 0; i < operators->count(); ++i)
            names << operators->itemText(i);
        // 全部 plus the operators; 仓管 is missing because its isoper is false.
        QCOMPARE(names, (QStringList{u"全部"_s, u"系统管理员"_s, u"收银员"_s}));
        // The default range shows today's two entries, newest first; the 2001 entry falls outside
        // it.
        QCOMPARE(column(window.grid(), u"eventcontent"_s), (QStringList{u"晚班"_s, u"早班"_s}));

        // Index 2 is 收银员, so only its entry remains after the refresh.
        operators->setCurrentIndex(2);
        control<QPushButton>(window, u"BitBtn1"_s)->click();
        QCOMPARE(column(window.grid(), u"eventcontent"_s), QStringList{u"早班"_s});

        // Exported as the grid stands, as an Excel sheet unless chosen otherwise.
        QTemporaryDir exportDir;
        // The chosen name has no extension, so the export writes log.xls.
        s.prompt.fileNames.enqueue(exportDir.filePath(u"log"_s));
        control<QToolButton>(window, u"ToolButton5"_s)->click();
        QFile sheet(exportDir.filePath(u"log.xls"_s));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        // The file must start with the four signature bytes expected of the .xls format.
        QVERIFY(sheet.read(4) == QByteArray("\xD0\xCF\x11\xE0"));

        // An empty grid clears nothing, whatever the log holds elsewhere.
        window.dateBar()->startEdit()->setDate(QDate(2010, 1, 1));
        window.dateBar()->endEdit()->setDate(QDate(2010, 1, 2));
        control<QPushButton>(window, u"BitBtn1"_s)->click();
        s.prompt.answers.enqueue(true);
        control<QToolButton>(window, u"ToolButton1"_s)->click();
        QCOMPARE(s.prompt.shown.last().text, u"确定清空所有系统日志吗？"_s);
        QCOMPARE(s.count(u"syslog"_s), 3);

        window.dateBar()->reset();
        operators->setCurrentIndex(0);
        control<QPushButton>(window, u"BitBtn1"_s)->click();
        // No answer queued, so this clear is answered No and all three rows stay.
        control<QToolButton>(window, u"ToolButton1"_s)->click(); // No
        QCOMPARE(s.count(u"syslog"_s), 3);
        s.prompt.answers.enqueue(true);
        control<QToolButton>(window, u"ToolButton1"_s)->click();
        // Every row goes, including the 2001 one, and a single new row records who cleared the
        // log.
        QCOMPARE(s.count(u"syslog"_s), 1);
        QCOMPARE(column(window.grid(), u"eventcontent"_s),
                 QStringList{u"操作员【系统管理员】清空系统日志"_s});
        // The new row's operator name comes from the session's login.
        QCOMPARE(column(window.grid(), u"workername"_s), QStringList{u"系统管理员"_s});
    }
};

QTEST_MAIN(TestMaintenanceWindows)
#include "tst_maintenancewindows.moc"
