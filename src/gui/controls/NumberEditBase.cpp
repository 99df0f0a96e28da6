/*
 * Routes each way of changing a QLineEdit's text (keys, input-method commits, paste, middle click,
 * drop and the context menu) through overridable hooks. typingAllowed() and editable() gate
 * editing, and paste and drop run inside runUserEdit(). A quiet counter, raised by
 * writeTextQuietly() and quietly(), decides whether textChanged is forwarded as changed.
 */
#include "gui/controls/NumberEditBase.h"

#include "gui/controls/DisableFocus.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace smpos {

NumberEditBase::NumberEditBase(QWidget *parent) : QLineEdit(parent)
{
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // QLineEdit emits textChanged for changes from code too, so only the counter silences
    // self-reformatting.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_quiet == 0)
            emit changed();
    });
}

NumberEditBase::~NumberEditBase() = default;

void NumberEditBase::setRange(double minValue, double maxValue)
{
    m_minValue = minValue;
    m_maxValue = maxValue;
}

void NumberEditBase::setDecimals(int decimals)
{
    // Example: 300 becomes 255 and -1 becomes 0; an unchanged count skips the decimalsChanged()
    // hook.
    decimals = qBound(0, decimals, 255);
    if (decimals == m_decimals)
        return;
    m_decimals = decimals;
    decimalsChanged();
}

bool NumberEditBase::disableFocus() const
{
    return DisableFocus::isApplied(this);
}

void NumberEditBase::setDisableFocus(bool disabled)
{
    DisableFocus::apply(this, disabled);
}

void NumberEditBase::beep()
{
    QApplication::beep();
}

void NumberEditBase::runUserEdit(const std::function<void()> &edit)
{
    edit();
}

void NumberEditBase::pasteFrom(QClipboard::Mode mode)
{
    if (!editable())
        return;
    // Clipboard mode uses QLineEdit::paste(); the selection mode inserts that clipboard's text at
    // the cursor.
    runUserEdit([this, mode] {
        if (mode == QClipboard::Clipboard)
            QLineEdit::paste();
        else
            insert(QGuiApplication::clipboard()->text(mode));
    });
}

void NumberEditBase::writeTextQuietly(const QString &text)
{
    quietly([this, &text] { QLineEdit::setText(text); });
}

void NumberEditBase::quietly(const std::function<void()> &work)
{
    // A counter, not a flag, so nested quiet work stays quiet until the outermost call ends.
    ++m_quiet;
    work();
    --m_quiet;
}

bool NumberEditBase::isTyped(const QKeyEvent *event)
{
    const QString text = event->text();
    // Ctrl and Meta chords are shortcuts; characters below 0x20 and DEL also fail, so Backspace
    // and Enter are not typed keys.
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

void NumberEditBase::keyPressEvent(QKeyEvent *event)
{
    // Taken first so the paste shortcut also goes through pasteFrom().
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    if (!typingAllowed()) {
        const bool deletes =
            event->key() == Qt::Key_Backspace || event->matches(QKeySequence::Cut) ||
            event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord) ||
            event->matches(QKeySequence::DeleteStartOfWord) ||
            event->matches(QKeySequence::DeleteEndOfLine) ||
            event->matches(QKeySequence::DeleteCompleteLine);
        if (deletes) {
            // Backspace is a refused character like any other; the rest are commands.
            if (event->key() == Qt::Key_Backspace)
                beep();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void NumberEditBase::inputMethodEvent(QInputMethodEvent *event)
{
    // An input method (a pinyin one is usually on) must not get round the key
    // rules: its committed characters are taken as typed keys, one by one.
    const QString committed = event->commitString();
    for (const QChar c : committed) {
        // Key code 0 with the character as text: isTyped() accepts it, and the virtual call runs
        // the subclass's filter. Text still being composed is never shown.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        keyPressEvent(&key);
    }
    event->accept();
}

void NumberEditBase::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Mouse, popup and window activation keep QLineEdit's selection; Tab, shortcuts and setFocus()
    // from code select all or clear it.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
        break;
    default:
        if (m_autoSelect)
            selectAll();
        else if (hasSelectedText())
            deselect();
    }
}

void NumberEditBase::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // The menu frees itself once closed, since popup() does not wait.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool canEdit = editable();
    // The standard actions are told apart by their (translated) texts.
    const QStringList editing{QLineEdit::tr("&Undo"), QLineEdit::tr("&Redo"), QLineEdit::tr("Cu&t"),
                              QLineEdit::tr("Delete")};
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        // The shortcut after a tab is cut off before matching.
        const QString name = action->text().section(u'\t', 0, 0);
        if (name == QLineEdit::tr("&Paste")) {
            action->setEnabled(canEdit && action->isEnabled());
            // Paste must go through this control's checks.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this,
                    [this] { pasteFrom(QClipboard::Clipboard); });
        } else if (!canEdit && editing.contains(name)) {
            action->setEnabled(false);
        }
    }
    menu->popup(event->globalPos());
    event->accept();
}

void NumberEditBase::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (editable()) {
            // Deselected so the text goes in at the cursor; the event is accepted even when not
            // editable, so QLineEdit never pastes.
            deselect();
            pasteFrom(QClipboard::Selection);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void NumberEditBase::dropEvent(QDropEvent *event)
{
    if (!editable()) {
        // Ignoring tells the drag source the drop was refused.
        event->ignore();
        return;
    }
    runUserEdit([this, event] { QLineEdit::dropEvent(event); });
}

} // namespace smpos
