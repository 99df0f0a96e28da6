#pragma once

#include <QClipboard>
#include <QLineEdit>

#include <functional>

namespace smpos {

// The common base of the numeric and money edits. The windows read and write
// the number through `value`; BaseForm::clearInputs() sets it to 0.
//
// Every way the user can change the text (keys, paste, drop, middle click,
// the context menu) passes through here, so the subclasses can hold their
// input rules in one place. `changed` is the change notice the windows use:
// it fires on a change of the text, but not when the control only reformats
// its own text.
class NumberEditBase : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(bool autoSelect READ autoSelect WRITE setAutoSelect)
    Q_PROPERTY(bool disableFocus READ disableFocus WRITE setDisableFocus)

public:
    ~NumberEditBase() override;

    virtual double value() const = 0;
    virtual void setValue(double value) = 0;
    // The value brought into the allowed range, by this control's range rule.
    virtual double checkValue(double value) const = 0;

    // Equal bounds mean no range.
    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }
    void setRange(double minValue, double maxValue);

    // 0 to 255.
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    // Entering the control by keyboard or from code selects the whole text.
    bool autoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }

    // Turns the control into a display that never takes the focus.
    bool disableFocus() const;
    void setDisableFocus(bool disabled);

signals:
    void changed();

protected:
    explicit NumberEditBase(QWidget *parent);

    virtual void beep();
    // Whether typing, deleting, cutting and pasting are allowed at all.
    virtual bool typingAllowed() const { return true; }
    bool editable() const { return !isReadOnly() && typingAllowed(); }
    virtual void decimalsChanged() {}

    // Runs a change of the text made by the user other than a typed key
    // (paste, drop); a subclass may check the result and undo it.
    virtual void runUserEdit(const std::function<void()> &edit);
    void pasteFrom(QClipboard::Mode mode);

    // Sets the text without the change notice.
    void writeTextQuietly(const QString &text);
    // Runs `work` with the change notice held back.
    void quietly(const std::function<void()> &work);

    // A key press that types printable text, as opposed to control keys and
    // shortcuts.
    static bool isTyped(const QKeyEvent *event);

    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    double m_minValue = 0;
    double m_maxValue = 0;
    int m_decimals = 2;
    bool m_autoSelect = true;
    int m_quiet = 0;
};

} // namespace smpos
