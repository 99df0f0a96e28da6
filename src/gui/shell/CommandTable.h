#pragma once

#include "gui/shell/NavigationFrame.h"

#include <QKeySequence>
#include <QList>
#include <QString>

namespace smpos {

// One item of the main menu: its menu, caption ("-" for a separator), the
// right that guards it (0: none), the command it runs and its function key.
struct MenuEntry
{
    QString menu;
    QString caption;
    int right;
    QString command;
    QKeySequence shortcut = {};
};

// One page of the main window's launcher.
struct LauncherPage
{
    QString objectName;
    QString title;
    QList<NavigationFrame::Button> buttons;
};

// Every command of the main window as its launcher pages and menu show it:
// the buttons and menu items name a command key ("settings", "pos", ...) that
// the main window maps to its handler.
class CommandTable
{
public:
    static const QList<LauncherPage> &pages();
    static const QList<MenuEntry> &menu();
};

} // namespace smpos
