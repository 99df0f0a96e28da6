#pragma once

#include "core/data/Right.h"
#include "gui/base/CommandRegistry.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

namespace smpos {

class MainWindow;

// One command of the program: its id, its caption in the menu and on its
// launcher button (when that one is shorter), the right that guards it, its
// key and what it opens.
struct Command
{
    QString id;
    QString caption;
    QString shortCaption;
    Right right = Right::None;
    QKeySequence key = {};
    CommandRegistry::Opener open = {};

    QString buttonCaption() const { return shortCaption.isEmpty() ? caption : shortCaption; }
};

// One page of the main window's launcher: its buttons by object name and command id.
struct LauncherPage
{
    QString objectName;
    QString title;
    QList<std::pair<QString, QString>> buttons;
};

// One menu of the main window: its command ids in order, Separator between groups.
struct MenuLayout
{
    QString title;
    QStringList commands;
};

// Every command of the main window, and where the launcher pages and the
// menu show them.
class CommandList
{
public:
    static inline const QString Separator = QStringLiteral("-");

    // The commands, opening their windows for this shell.
    static QList<Command> commands(MainWindow &shell);
    // "修改单据" of the sales ledger: a stored sale or sale return in the
    // wholesale window's edit mode.
    static void editDocument(QWidget *parent, const QString &number);
    static const QList<LauncherPage> &pages();
    static const QList<MenuLayout> &menus();
};

} // namespace smpos
