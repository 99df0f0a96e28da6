/*
 * Builds the controls the bill windows share: a toolbar laid out through ToolRow, panel buttons
 * that never become the default button, a line edit with a "..." tool button beside it, set-up
 * quantity and money edits, a read-only look for shown values, and a test for Enter. Each builder
 * gives its control the object name it is passed, so windows can find controls by name.
 */
#include "gui/bills/BillControls.h"

#include "gui/base/Prompt.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"
#include "gui/controls/ToolRow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace smpos::BillControls {

QHBoxLayout *toolBar(QDialog *window, const QList<Tool> &tools)
{
    auto *bar = new QHBoxLayout;
    ToolRow row(window, bar);
    for (const Tool &tool : tools) {
        // A Tool whose handler is empty becomes the close command instead of a guarded one.
        if (tool.handler)
            row.add(tool.objectName, tool.caption, tool.handler);
        else
            row.addClose(tool.objectName, tool.caption);
    }
    row.addStretch();
    return bar;
}

QPushButton *panelButton(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    // Without auto-default, the dialog never makes this button its default, so Enter in an edit
    // does not press it.
    button->setAutoDefault(false);
    return button;
}

ButtonEdit buttonEdit(const QString &objectName, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *edit = lineEdit(objectName, row);
    auto *button = new QToolButton(row);
    button->setObjectName(objectName + u"Button"_s);
    button->setText(u"..."_s);
    // The button takes no focus, so Tab goes from the box straight to the next input.
    button->setFocusPolicy(Qt::NoFocus);
    // Stretch 1 gives the box all the row's spare width.
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    return {row, edit, button};
}

QLineEdit *lineEdit(const QString &objectName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    return edit;
}

NumberEdit *quantityEdit(const QString &objectName, int decimals, QWidget *parent)
{
    auto *edit = new NumberEdit(parent);
    edit->setObjectName(objectName);
    edit->setValueType(NumberEdit::ValueType::Float);
    edit->setDecimals(decimals);
    edit->setArrowKeys(false);
    return edit;
}

MoneyEdit *moneyEdit(const QString &objectName, QWidget *parent)
{
    auto *edit = new MoneyEdit(parent);
    edit->setObjectName(objectName);
    edit->setZeroEmpty(false);
    return edit;
}

void showOnly(QWidget *edit)
{
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    // Greyed like a disabled box, but its text stays as readable.
    QPalette palette = edit->palette();
    // The Base role (the box's background) takes the window's colour, and the text colour stays
    // unchanged.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
}

bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // The cast holds because only KeyPress events get this far.
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace smpos::BillControls
