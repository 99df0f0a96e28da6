/*
 * Gives windows a right-aligned button row and Enter-to-advance through an event filter the form
 * installs on chosen controls. It also provides a reset that walks every descendant widget:
 * numeric line edits with a writable value property go to 0, and other line edits and text edits
 * are emptied.
 */
#include "gui/base/BaseForm.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace smpos {

BaseForm::BaseForm(QWidget *parent) : QDialog(parent) {}

QHBoxLayout *BaseForm::buttonRow(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *button : buttons)
        row->addWidget(button);
    return row;
}

void BaseForm::moveOnEnter(std::initializer_list<QWidget *> controls)
{
    for (QWidget *control : controls)
        control->installEventFilter(this);
}

bool BaseForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Returning true swallows the key, so neither the control nor the dialog's default
            // button sees this Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {
// The numeric and money edits are line edits that hold their number in a
// writable `value` property.
bool holdsNumber(const QWidget *w)
{
    const QMetaObject *meta = w->metaObject();
    const int index = meta->indexOfProperty("value");
    return index >= 0 && meta->property(index).isWritable() && qobject_cast<const QLineEdit *>(w);
}
} // namespace

void BaseForm::clearInputs(QWidget *root)
{
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (holdsNumber(w)) {
            // The number is reset through its property; continue keeps the clearing below from
            // blanking its text as a plain edit.
            w->setProperty("value", 0.0);
            continue;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // The line edits inside spin and combo boxes are theirs, not ours.
            QWidget *owner = edit->parentWidget();
            // An edit owned by a spin box, combo box or numeric edit is skipped, so its owner
            // alone decides what it shows.
            const bool inner = qobject_cast<QAbstractSpinBox *>(owner) ||
                               qobject_cast<QComboBox *>(owner) || (owner && holdsNumber(owner));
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
