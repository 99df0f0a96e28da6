/*
 * Builds one window's tool buttons and places them in a box layout, keeping later buttons in front
 * of the close button. button() sets the shared look, tool() adds the right and a click handler
 * run through Prompt::guard, and place() picks the position.
 */
#include "gui/controls/ToolRow.h"

#include "gui/base/Prompt.h"
#include "gui/base/RequiredRight.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QFrame>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace smpos {

ToolRow::ToolRow(QWidget *window, QBoxLayout *row, int minimumWidth)
    : m_window(window), m_row(row), m_minimumWidth(minimumWidth)
{
}

QString ToolRow::closeCaption()
{
    return u"返回系统"_s;
}

QToolButton *ToolRow::button(const QString &objectName, const QString &caption)
{
    auto *button = new QToolButton(m_window);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A width of 0 sets no minimum.
    if (m_minimumWidth > 0)
        button->setMinimumWidth(m_minimumWidth);
    if (!m_buttonsTakeFocus)
        button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void ToolRow::place(QWidget *widget)
{
    // Once addClose() has run, widgets go just before the close button, so it stays last.
    if (m_close)
        m_row->insertWidget(m_row->indexOf(m_close), widget);
    else
        m_row->addWidget(widget);
}

QToolButton *ToolRow::tool(const QString &objectName, const QString &caption,
                           std::function<void()> handler, Right right)
{
    QToolButton *made = button(objectName, caption);
    RequiredRight::set(made, right);
    if (handler) {
        // The lambda keeps the window and handler, not this, so a local ToolRow may be gone before
        // a click; the window as context ends the connection with it. An empty handler leaves the
        // button unconnected.
        QWidget *window = m_window;
        QObject::connect(
            made, &QToolButton::clicked, window,
            [window, handler = std::move(handler)] { Prompt::guard(window, handler); });
    }
    return made;
}

QToolButton *ToolRow::add(const QString &objectName, const QString &caption,
                          std::function<void()> handler, Right right)
{
    QToolButton *made = tool(objectName, caption, std::move(handler), right);
    place(made);
    return made;
}

QToolButton *ToolRow::insert(int position, const QString &objectName, const QString &caption,
                             std::function<void()> handler, Right right)
{
    QToolButton *made = tool(objectName, caption, std::move(handler), right);
    // A raw layout index; the close button is not taken into account.
    m_row->insertWidget(position, made);
    return made;
}

QToolButton *ToolRow::add(const QString &objectName, QAction *action)
{
    QToolButton *tool = button(objectName, action->text());
    // The default action makes the button follow the action's text, enabled state and trigger.
    tool->setDefaultAction(action);
    place(tool);
    return tool;
}

QToolButton *ToolRow::addClose(const QString &objectName, const QString &caption)
{
    QToolButton *close = button(objectName, caption);
    QWidget *window = m_window;
    QObject::connect(close, &QToolButton::clicked, window, [window] {
        // A dialog is rejected so exec() returns Rejected; another window is closed.
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
    });
    place(close);
    m_close = close;
    return close;
}

QFrame *ToolRow::addSeparator()
{
    auto *line = new QFrame(m_window);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line);
    return line;
}

void ToolRow::addStretch()
{
    // Appended at the end, not before the close button.
    m_row->addStretch(1);
}

} // namespace smpos
