/*
 * Builds the main window in its constructor, with the commands first, because the left bar, the
 * launcher pages and the menu all look up the actions that registerCommands creates. Each command
 * becomes one QAction keyed by its id, and its open function goes into the static CommandRegistry,
 * which runCommand calls. showEvent refreshes the settings, the status panels and the rights every
 * time the window shows. The first activation maximizes the window and may start the daily
 * reminders. closeEvent backs up, asks or simply exits as the station settings say, then writes an
 * exit log row.
 */
#include "gui/shell/MainWindow.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/SysLog.h"
#include "core/maintenance/BackupJob.h"
#include "core/maintenance/DatabaseBackup.h"
#include "core/text/ClockText.h"
#include "gui/base/CommandRegistry.h"
#include "gui/base/Prompt.h"
#include "gui/base/RequiredRight.h"
#include "gui/maintenance/JobWait.h"
#include "gui/session/LoginDialog.h"
#include "gui/shell/AboutDialog.h"
#include "gui/shell/CommandList.h"
#include "gui/shell/ExitDialog.h"
#include "gui/shell/NavigationFrame.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// One colour per page (1..4), the exit button (0) in red.
QColor pageColour(int page)
{
    // Five colours: index 0 for the exit button and 1..4 for the pages.
    static const QColor colours[] = {QColor(0xc0, 0x39, 0x2b), QColor(0x2e, 0x86, 0xc1),
                                     QColor(0x27, 0xae, 0x60), QColor(0xd6, 0x8a, 0x10),
                                     QColor(0x7d, 0x3c, 0x98)};
    // Indexes wrap modulo five, so page 5 would take the exit button's colour and page 6 the
    // colour of page 1.
    return colours[page % std::size(colours)];
}

} // namespace

MainWindow::MainWindow(const QString &programFolder, QWidget *parent)
    : QMainWindow(parent), m_programFolder(programFolder)
{
    setObjectName(u"TForm1"_s);
    setWindowTitle(AboutDialog::productCaption());
    setMinimumSize(900, 700);
    // This must come first: buildPages and buildMenu find their actions through action(), which
    // returns nothing before this call.
    registerCommands();
    buildLeftBar();
    buildPages();
    buildMenu();
    buildStatusBar();
    // The window opens on the first page, with its left button checked.
    showPage(1);
}

MainWindow::~MainWindow()
{
    // The registry is static and was filled by this window; clearing it leaves no handler of a
    // destroyed window behind.
    CommandRegistry::clear();
}

void MainWindow::registerCommands()
{
    for (Command &command : CommandList::commands(*this)) {
        auto *action = new QAction(command.caption, this);
        action->setObjectName(command.id);
        // The launcher button shows the short caption, the menu the whole one.
        action->setIconText(command.buttonCaption());
        // The right is stored on the action, where RequiredRight::apply reads it in applyRights to
        // enable or disable the action for the operator.
        RequiredRight::set(action, command.right);
        // A disabled action ignores its key too.
        action->setShortcut(command.key);
        // The id is captured by value, so each action runs its own command through runCommand.
        connect(action, &QAction::triggered, this, [this, id = command.id] { runCommand(id); });
        m_actions.insert(command.id, action);
        // The open function is moved into the registry, so the list entry must not be used for it
        // after this.
        CommandRegistry::add(command.id, std::move(command.open));
    }
    CommandRegistry::setDocumentEditor(&CommandList::editDocument);
}

void MainWindow::runCommand(const QString &command)
{
    Prompt::guard(this, [&] { CommandRegistry::run(command, this); });
}

QAction *MainWindow::action(const QString &command) const
{
    // An unknown id gives nullptr.
    return m_actions.value(command);
}

void MainWindow::buildLeftBar()
{
    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    auto *panel2 = new QFrame(central);
    panel2->setObjectName(u"Panel2"_s);
    panel2->setFrameShape(QFrame::StyledPanel);
    panel2->setStyleSheet(NavigationFrame::hoverStyle());
    auto *bar = new QVBoxLayout(panel2);
    // Page numbers 1..4; 0 is the exit button.
    const struct
    {
        QString caption;
        int page;
    } left[] = {
        {u"业务处理"_s, 1}, {u"报表中心"_s, 2}, {u"基础资料"_s, 3},
        {u"系统设置"_s, 4}, {u"退出系统"_s, 0},
    };
    // Object names run fcImageBtn1..fcImageBtn5 in list order, whatever the page number, so the
    // exit button is fcImageBtn5.
    int number = 1;
    for (const auto &entry : left) {
        QToolButton *button = NavigationFrame::imageButton(
            panel2, u"fcImageBtn%1"_s.arg(number++), entry.caption, pageColour(entry.page), 40);
        button->setMinimumSize(110, 80);
        // Only the page buttons are checkable and mutually exclusive; the exit button never stays
        // down, and its close() runs closeEvent.
        button->setCheckable(entry.page != 0);
        button->setAutoExclusive(entry.page != 0);
        connect(button, &QToolButton::clicked, this, [this, page = entry.page] {
            if (page == 0)
                close();
            else
                showPage(page);
        });
        bar->addWidget(button);
        // The button of page N sits at index N-1, and the exit button at index 4.
        m_leftButtons << button;
    }
    bar->addStretch(1);
    row->addWidget(panel2);

    m_pages = new QStackedWidget(central);
    m_pages->setObjectName(u"Panel3"_s);
    row->addWidget(m_pages, 1);
    setCentralWidget(central);
}

void MainWindow::buildPages()
{
    // Page colours follow list order from 1, so pages 1..4 match the colours of their left-bar
    // buttons.
    int page = 1;
    for (const LauncherPage &p : CommandList::pages()) {
        QList<NavigationFrame::Button> buttons;
        for (const auto &[objectName, command] : p.buttons)
            buttons.append({objectName, action(command)});
        auto *frame =
            new NavigationFrame(p.objectName, p.title, pageColour(page++), buttons, m_pages);
        m_pages->addWidget(frame);
        m_frames << frame;
    }
}

void MainWindow::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu1"_s);
    for (const MenuLayout &layout : CommandList::menus()) {
        QMenu *menu = bar->addMenu(layout.title);
        for (const QString &command : layout.commands) {
            if (command == CommandList::Separator)
                menu->addSeparator();
            else
                menu->addAction(action(command));
        }
    }
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(u"StatusBar1"_s);
    // The first two panels get minimum widths and no stretch; the last two (width 0) split the
    // remaining space with a stretch of 1 each.
    const int widths[] = {300, 200, 0, 0};
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(u"StatusPanel%1"_s.arg(i + 1));
        if (widths[i] > 0)
            panel->setMinimumWidth(widths[i]);
        // Panel 1 is the clock; panels 2 and 3 (operator and shop name) are filled in showEvent,
        // and panel 4 holds the owner notice.
        if (i == 0)
            panel->setAlignment(Qt::AlignCenter);
        bar->addWidget(panel, widths[i] > 0 ? 0 : 1);
        m_panels << panel;
    }
    m_panels[3]->setText(AboutDialog::ownerNotice());
    m_clock = new QTimer(this);
    m_clock->setObjectName(u"Timer1"_s);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::updateClock);
    m_clock->start();
    // Called once right away, so the clock shows before the first one-second tick.
    updateClock();
}

void MainWindow::updateClock()
{
    m_panels[0]->setText(ClockText::format(QDateTime::currentDateTime()));
}

QLabel *MainWindow::statusPanel(int index) const
{
    // Panels are numbered from 1; an index of 0 or above 4 gives nullptr through QList::value.
    return m_panels.value(index - 1);
}

void MainWindow::applyRights()
{
    RequiredRight::apply(this);
}

void MainWindow::showPage(int page)
{
    // Pages outside 1..number of frames are ignored.
    if (page < 1 || page > m_frames.size())
        return;
    m_pages->setCurrentWidget(m_frames[page - 1]);
    m_leftButtons[page - 1]->setChecked(true);
}

QWidget *MainWindow::currentPage() const
{
    return m_pages->currentWidget();
}

void MainWindow::showEvent(QShowEvent *event)
{
    StationSettings &settings = StationSettings::current();
    // Reloaded on every show, so after relogin hides and shows the window again, the operator,
    // shop name and rights are current.
    settings.reload();
    m_panels[1]->setText(u"当前操作员："_s + Session::operatorName());
    m_panels[2]->setText(settings.shopName);
    applyRights();
    QMainWindow::showEvent(event);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Acts only once; every later activation or deactivation passes through after the base class.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || m_activated)
        return;
    // The first activation only.
    m_activated = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    if (StationSettings::current().remindAtStart) {
        // Deferred to the event loop so the reminders open after this event returns; skipped when
        // the operator's rights have disabled the action.
        QTimer::singleShot(0, this, [this] {
            if (QAction *remind = action(u"dailyReminders"_s); remind->isEnabled())
                remind->trigger();
        });
    }
}

void MainWindow::relogin(QWidget *sender)
{
    const bool fromSaleWindow = sender != nullptr;
    // Run from the main window, the window hides during login and shows again afterwards, whatever
    // the login result.
    if (!fromSaleWindow)
        hide();
    // Over the window that asked: the till covers the whole screen, and a box
    // owned by the main window would open behind it.
    LoginDialog login(fromSaleWindow ? sender : this);
    if (Prompt::current().exec(login) == QDialog::Accepted) {
        applyRights();
        // Clicking the first left button checks it and shows page 1 through its slot.
        m_leftButtons[0]->click();
    }
    if (!fromSaleWindow)
        show();
}

void MainWindow::backupOnExit(const QString &chosenFolder)
{
    Database &db = Database::shared();
    // An empty chosen folder falls back to the settings' default folder.
    const QString folder = StationSettings::current().backupFolderOrDefault(chosenFolder);
    const QString file =
        QDir(folder).filePath(DatabaseBackup::fileName(QDateTime::currentDateTime()));
    // The shared connection is closed before the backup job starts.
    db.close();

    // JobWait shows the wait window until the job ends and returns its failure text, which is
    // empty on success.
    const QString failure = JobWait::run(this, u"数据库备份"_s, u"正在备份数据，请稍候....."_s,
                                         BackupJob::start(db.settings(), file));
    if (failure.isEmpty())
        return;
    // The program still ends, but the user must know the data were not saved.
    Prompt::error(this, u"数据备份失败："_s + failure);
    // A failure to log is only warned about, so the exit goes on.
    try {
        SysLog::write(db, Session::operatorId(), u"数据备份恢复"_s,
                      u"数据库备份失败："_s + failure);
    } catch (const AppError &e) {
        qWarning("backup failure not logged: %s", qPrintable(e.message()));
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    const StationSettings &settings = StationSettings::current();
    // exitAction 0 backs up without asking, 2 asks through ExitDialog, and any other value exits
    // straight away.
    switch (settings.exitAction) {
    case 0:
        backupOnExit(settings.backupFolder);
        break;
    case 2: {
        ExitDialog hint(settings.backupFolder, this);
        const int result = Prompt::current().exec(hint);
        if (result == QDialog::Accepted) {
            backupOnExit(hint.backupFolder());
        } else if (result != ExitDialog::Ignore) {
            event->ignore();
            return;
        }
        break;
    }
    default:
        break;
    }
    m_clock->stop();
    // A failure to write the exit row only warns and never blocks closing.
    try {
        SysLog::write(Database::shared(), Session::operatorId(), u"操作员退出"_s,
                      u"【"_s + Session::operatorName() + u"】退出系统！"_s);
    } catch (const AppError &e) {
        qWarning("exit log row not written: %s", qPrintable(e.message()));
    }
    event->accept();
}

} // namespace smpos
