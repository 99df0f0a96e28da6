#pragma once

#include <QLineEdit>
#include <QWidget>

class QLabel;

namespace smpos {

// A text edit with its caption label, left of the edit or above it. The edit
// itself is lineEdit(); the common calls are forwarded to it, and it takes the
// focus for the whole control.
class LabeledEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(bool disableFocus READ disableFocus WRITE setDisableFocus)

public:
    enum class LabelPosition
    {
        Left,
        Above
    };

    explicit LabeledEdit(const QString &caption = QString(), QWidget *parent = nullptr,
                         LabelPosition position = LabelPosition::Left);

    QLineEdit *lineEdit() const { return m_edit; }
    QLabel *editLabel() const { return m_label; }

    QString caption() const;
    void setCaption(const QString &caption);

    QString text() const { return m_edit->text(); }
    void setText(const QString &text) { m_edit->setText(text); }
    void clear() { m_edit->clear(); }
    // Password mode masks with "*", as every password box of the system does.
    void setEchoMode(QLineEdit::EchoMode mode);
    void setMaxLength(int length) { m_edit->setMaxLength(length); }
    void setReadOnly(bool readOnly) { m_edit->setReadOnly(readOnly); }
    bool isReadOnly() const { return m_edit->isReadOnly(); }
    void selectAll() { m_edit->selectAll(); }

    // Gives the captions of the edits one width, so that edits stacked in a
    // column start at the same place whatever their captions.
    static void alignCaptions(const QList<LabeledEdit *> &edits);

    // Masks an edit for a password with "*" instead of the style's own dot.
    static void maskPassword(QLineEdit *edit);

    bool disableFocus() const;
    void setDisableFocus(bool disabled);

signals:
    void textChanged(const QString &text);
    void returnPressed();

private:
    QLabel *m_label;
    QLineEdit *m_edit;
};

} // namespace smpos
