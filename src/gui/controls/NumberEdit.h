#pragma once

#include "gui/controls/NumberEditBase.h"

namespace smpos {

// Numeric edit for whole, decimal or hexadecimal numbers. The number lives in
// the text: value() reads it, setValue() writes it. The up and down arrow keys
// step the value; typed keys are checked one by one.
class NumberEdit : public NumberEditBase
{
    Q_OBJECT
    Q_PROPERTY(ValueType valueType READ valueType WRITE setValueType)
    Q_PROPERTY(double increment READ increment WRITE setIncrement)
    Q_PROPERTY(bool arrowKeys READ arrowKeys WRITE setArrowKeys)
    Q_PROPERTY(bool editorEnabled READ editorEnabled WRITE setEditorEnabled)

public:
    enum class ValueType
    {
        Integer,
        Float,
        Hex
    };
    Q_ENUM(ValueType)

    explicit NumberEdit(QWidget *parent = nullptr);

    // A text that is not a number reads as 0 (as MinValue, rounded, in ValueType::Hex).
    double value() const override;
    // Brings the value into the range first; `changed` fires when the range
    // altered it, even if the text stays the same.
    void setValue(double value) override;
    double checkValue(double value) const override;

    ValueType valueType() const { return m_valueType; }
    void setValueType(ValueType type);

    // The step of the arrow keys; whole (and never 0) for whole and hex values.
    double increment() const { return m_increment; }
    void setIncrement(double increment);

    bool arrowKeys() const { return m_arrowKeys; }
    void setArrowKeys(bool on) { m_arrowKeys = on; }

    // When off, the text can only change from code and by the arrow keys.
    bool editorEnabled() const { return m_editorEnabled; }
    void setEditorEnabled(bool on) { m_editorEnabled = on; }

signals:
    // After a step up or down by the arrow keys.
    void topClicked();
    void bottomClicked();

protected:
    bool typingAllowed() const override { return m_editorEnabled; }
    void decimalsChanged() override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString textFor(double value) const;
    void step(bool up);
    bool accepts(QChar c) const;
    // Handles a key typed into the decimals of a float whose decimals are all
    // there; false when the key is left to the usual rules.
    bool typeIntoFullDecimals(QChar c);

    ValueType m_valueType = ValueType::Integer;
    double m_increment = 1;
    bool m_arrowKeys = true;
    bool m_editorEnabled = true;
};

} // namespace smpos
