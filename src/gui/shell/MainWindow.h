#pragma once

#include <QHash>
#include <QMainWindow>

class QAction;
class QLabel;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace smpos {

class NavigationFrame;

// The main window: a launcher. The left bar switches between four pages of
// image buttons, the menu repeats almost every command, and the status bar
// shows the clock with the lunar date and the logged-in operator. Each
// command is one action, shared by its menu item, its launcher button and its
// key; every command opens its window modally.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(const QString &programFolder, QWidget *parent = nullptr);
    ~MainWindow() override;

    QString programFolder() const { return m_programFolder; }

    // Runs a command by its id ("settings", "operators", ...), whatever the
    // rights; its menu item, launcher button and key run it through action().
    void runCommand(const QString &command);
    QAction *action(const QString &command) const;

    // Logs in again; the sale window passes itself and stays shown.
    void relogin(QWidget *sender = nullptr);

    // Applies the operator's rights to every command.
    void applyRights();

    // Brings a page of the left bar to the front (1..4).
    void showPage(int page);
    QWidget *currentPage() const;

    QLabel *statusPanel(int index) const;

    // Every second: the clock text of the status bar.
    void updateClock();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLeftBar();
    void buildPages();
    void buildMenu();
    void buildStatusBar();
    void registerCommands();
    // Closes the connection and copies the database into the folder (an
    // empty one means the program folder's dbbak) while a wait window shows;
    // a failure is shown and logged.
    void backupOnExit(const QString &chosenFolder);

    QString m_programFolder;
    QHash<QString, QAction *> m_actions;
    QList<QToolButton *> m_leftButtons;
    QStackedWidget *m_pages = nullptr;
    QList<NavigationFrame *> m_frames;
    QList<QLabel *> m_panels;
    QTimer *m_clock = nullptr;
    bool m_activated = false;
};

} // namespace smpos
