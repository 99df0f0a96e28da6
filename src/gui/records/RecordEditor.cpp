/*
 * Holds the save and cancel buttons and the save sequence every master-data editor shares: store,
 * then prepareNext in add mode, then the saved signal, the message, and in edit mode closing the
 * dialog.
 */
#include "gui/records/RecordEditor.h"

#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace smpos {

RecordEditor::RecordEditor(EditMode mode, QWidget *parent)
    : BaseForm(parent), m_mode(mode), m_save(new QPushButton(u"保存"_s, this)),
      m_cancel(new QPushButton(u"取消"_s, this))
{
    m_save->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);
    // Without auto-default, Enter, which moveOnEnter uses to step between inputs, does not press a
    // button.
    m_save->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &RecordEditor::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString RecordEditor::savedMessage() const
{
    return u"操作完成！"_s;
}

void RecordEditor::save()
{
    bool stored = false;
    // A failed guard and a store that returns false (a refusal already shown) both end here, with
    // nothing signalled.
    if (!Prompt::guard(this, [this, &stored] { stored = store(); }) || !stored)
        return;
    // prepareNext runs before saved is emitted, so the inputs are already cleared when the list
    // requeries and the message appears.
    if (isAdding())
        prepareNext();
    emit saved(m_mode);
    if (const QString message = savedMessage(); !message.isEmpty())
        Prompt::information(this, message);
    // Add mode leaves the editor open for the next row.
    if (!isAdding())
        accept();
}

void RecordEditor::refuse(const QString &message, QWidget *focus)
{
    Prompt::error(this, message);
    if (focus)
        focus->setFocus();
}

void RecordEditor::placeInput(QFormLayout *form, const QString &objectName, const QString &caption,
                              QWidget *input)
{
    input->setObjectName(objectName);
    form->addRow(caption, input);
    // Memos take Enter as a new line.
    if (!qobject_cast<QPlainTextEdit *>(input) && !qobject_cast<QTextEdit *>(input))
        moveOnEnter({input});
}

} // namespace smpos
