#pragma once

#include "core/data/Right.h"

#include <QString>

#include <functional>

class QAction;
class QBoxLayout;
class QFrame;
class QToolButton;
class QWidget;

namespace smpos {

// A window's row of text-only tool buttons. Each tool carries the right it
// needs (RequiredRight, applied by the window) and runs its handler guarded
// over the window: an error shows in a message box and never reaches the
// event loop. Tools added after the close button go before it.
//
//   ToolRow tools(this, toolbarLayout);
//   tools.add(u"BtnAdd"_s, u"添加"_s, [this] { addRow(); }, Right::AddRecord);
//   tools.addClose(u"BtnClose"_s);
//   tools.addStretch();
class ToolRow
{
public:
    // Buttons at least minimumWidth wide; a window that must fit a narrow
    // screen passes 0.
    ToolRow(QWidget *window, QBoxLayout *row, int minimumWidth = 72);

    QToolButton *add(const QString &objectName, const QString &caption,
                     std::function<void()> handler, Right right = Right::None);
    // A tool at a place in the row, for a window that puts its own tools
    // before the ones its base class made.
    QToolButton *insert(int position, const QString &objectName, const QString &caption,
                        std::function<void()> handler, Right right = Right::None);
    // A tool that runs an action of the window's; it shows the action's
    // caption and is enabled with it.
    QToolButton *add(const QString &objectName, QAction *action);
    // The button that closes the window: a dialog is rejected.
    QToolButton *addClose(const QString &objectName, const QString &caption = closeCaption());
    QFrame *addSeparator();
    void addStretch();

    // Tool buttons that never take the focus from the window's inputs.
    void setButtonsTakeFocus(bool take) { m_buttonsTakeFocus = take; }

    static QString closeCaption();

private:
    QToolButton *button(const QString &objectName, const QString &caption);
    QToolButton *tool(const QString &objectName, const QString &caption,
                      std::function<void()> handler, Right right);
    void place(QWidget *widget);

    QWidget *m_window;
    QBoxLayout *m_row;
    int m_minimumWidth;
    bool m_buttonsTakeFocus = true;
    QToolButton *m_close = nullptr;
};

} // namespace smpos
