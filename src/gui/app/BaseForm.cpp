/*
 * Base of the dialogs. It builds right-aligned button rows, makes Enter move focus between chosen
 * controls instead of pressing the default button, and resets every input under a widget.
 */
#include "app/BaseForm.h"

#include "controls/NumberEditBase.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace smpos {

BaseForm::BaseForm(QWidget *parent) : QDialog(parent) {}

QHBoxLayout *BaseForm::buttonRow(std::initializer_list<QWidget *> buttons)
{
    // The row has no parent; the caller must add it to a layout, which then owns it.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *button : buttons)
        row->addWidget(button);
    return row;
}

void BaseForm::moveOnEnter(std::initializer_list<QWidget *> controls)
{
    // The filter goes only on the listed controls, so Enter elsewhere still reaches the dialog.
    for (QWidget *control : controls)
        control->installEventFilter(this);
}

bool BaseForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Consuming the key keeps it from reaching the dialog, where it would press the default
        // button; every other key passes through.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BaseForm::clearInputs(QWidget *root)
{
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // Number edits are reset to 0 through setValue rather than by clearing their text.
        if (auto *number = qobject_cast<NumberEditBase *>(w)) {
            number->setValue(0);
            continue;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // The line edits inside spin and combo boxes are theirs, not ours.
            QWidget *owner = edit->parentWidget();
            // Skipping these keeps spin boxes, combo boxes and number edits from losing their
            // shown value through their inner line edit; the number edits were already zeroed
            // above.
            const bool inner = qobject_cast<QAbstractSpinBox *>(owner) ||
                               qobject_cast<QComboBox *>(owner) ||
                               qobject_cast<NumberEditBase *>(owner);
            if (!inner)
                edit->clear();
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            memo->clear();
        } else if (auto *rich = qobject_cast<QTextEdit *>(w)) {
            rich->clear();
        }
    }
}

} // namespace smpos
