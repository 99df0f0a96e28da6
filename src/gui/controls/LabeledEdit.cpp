/*
 * A QWidget pairing a caption QLabel with a QLineEdit in one box layout, either side by side or
 * stacked. The edit is the focus proxy and the label's buddy, and its text and Enter signals are
 * re-emitted. Focus disabling is delegated to DisableFocus, after which the wrapper copies the
 * edit's focus policy again.
 */
#include "gui/controls/LabeledEdit.h"

#include "gui/controls/DisableFocus.h"

#include <QBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace smpos {

LabeledEdit::LabeledEdit(const QString &caption, QWidget *parent, LabelPosition position)
    : QWidget(parent), m_label(new QLabel(caption, this)), m_edit(new QLineEdit(this))
{
    m_label->setObjectName(u"EditLabel"_s);
    // The buddy lets the caption's mnemonic move the focus to the edit.
    m_label->setBuddy(m_edit);
    auto *layout = new QBoxLayout(
        position == LabelPosition::Left ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_label);
    // Stretch 1 gives the edit all spare room while the caption keeps its natural size.
    layout->addWidget(m_edit, 1);
    setFocusProxy(m_edit);
    // The wrapper takes Tab focus exactly as the edit does.
    setFocusPolicy(m_edit->focusPolicy());
    connect(m_edit, &QLineEdit::textChanged, this, &LabeledEdit::textChanged);
    connect(m_edit, &QLineEdit::returnPressed, this, &LabeledEdit::returnPressed);
}

QString LabeledEdit::caption() const
{
    return m_label->text();
}

void LabeledEdit::setCaption(const QString &caption)
{
    m_label->setText(caption);
}

void LabeledEdit::setEchoMode(QLineEdit::EchoMode mode)
{
    // Password mode goes through maskPassword so that the masking style sheet comes with it.
    if (mode == QLineEdit::Password)
        maskPassword(m_edit);
    else
        m_edit->setEchoMode(mode);
}

void LabeledEdit::maskPassword(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(u"lineedit-password-character: 42;"_s);
}

void LabeledEdit::alignCaptions(const QList<LabeledEdit *> &edits)
{
    int width = 0;
    // Every caption gets the widest caption's size hint as its minimum width, so hints of 40 and
    // 64 pixels both become 64.
    for (const LabeledEdit *edit : edits)
        width = qMax(width, edit->m_label->sizeHint().width());
    for (LabeledEdit *edit : edits)
        edit->m_label->setMinimumWidth(width);
}

bool LabeledEdit::disableFocus() const
{
    return DisableFocus::isApplied(m_edit);
}

void LabeledEdit::setDisableFocus(bool disabled)
{
    DisableFocus::apply(m_edit, disabled);
    setFocusPolicy(m_edit->focusPolicy());
}

} // namespace smpos
