#pragma once

#include "gui/controls/NumberEditBase.h"

namespace smpos {

// Money edit. While it has the focus the text is the plain amount ("12.5",
// empty for 0); without the focus it paints the amount in its display format
// ("￥12.50"). text() is always the plain amount.
class MoneyEdit : public NumberEditBase
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
    Q_PROPERTY(QString displayFormat READ displayFormat WRITE setDisplayFormat)
    Q_PROPERTY(bool zeroEmpty READ zeroEmpty WRITE setZeroEmpty)
    Q_PROPERTY(bool beepOnError READ beepOnError WRITE setBeepOnError)
    Q_PROPERTY(bool formatOnEditing READ formatOnEditing WRITE setFormatOnEditing)
    Q_PROPERTY(bool checkOnExit READ checkOnExit WRITE setCheckOnExit)

public:
    enum class CurrencyPosition
    {
        Before,
        After,
        BeforeWithBlank,
        AfterWithBlank
    };

    // The system's currency: the yuan sign before the amount, two decimals.
    static QString systemCurrencySymbol();
    static int systemCurrencyDecimals() { return 2; }
    // The display format for money, e.g. "￥,0.00;-￥,0.00".
    static QString currencyFormat(int decimals, const QString &symbol = systemCurrencySymbol(),
                                  CurrencyPosition position = CurrencyPosition::Before);

    explicit MoneyEdit(QWidget *parent = nullptr);

    // The amount in the text, with the range rule applied.
    double value() const override;
    void setValue(double value) override;
    double checkValue(double value) const override;

    // Takes the number in `text` ("1,234.5"), with the range rule applied.
    void setText(const QString &text);

    // DecimalPlaces is decimals(); setting it rebuilds the display format.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);

    bool zeroEmpty() const { return m_zeroEmpty; }
    void setZeroEmpty(bool on);
    bool beepOnError() const { return m_beepOnError; }
    void setBeepOnError(bool on) { m_beepOnError = on; }
    // While editing, the whole part keeps the display format's thousands groups.
    bool formatOnEditing() const { return m_formatOnEditing; }
    void setFormatOnEditing(bool on) { m_formatOnEditing = on; }
    // Leaving with an amount out of range is refused with a message.
    bool checkOnExit() const { return m_checkOnExit; }
    void setCheckOnExit(bool on) { m_checkOnExit = on; }

    // What the control shows: the text while editing, else the display format.
    QString shownText() const;

protected:
    void decimalsChanged() override;
    void runUserEdit(const std::function<void()> &edit) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Reads a typed amount; an empty text is 0 and a lone "-" is -0.
    static bool readAmount(const QString &text, double *amount);
    bool acceptable(const QString &text) const;
    void refuse();
    QString editText(double value) const;
    bool groupsWhileEditing() const;
    void regroup();
    QString rangeMessage() const;

    QString m_displayFormat;
    double m_value = 0; // the amount Escape goes back to
    bool m_editing = false;
    bool m_zeroEmpty = true;
    bool m_beepOnError = true;
    bool m_formatOnEditing = false;
    bool m_checkOnExit = false;
};

} // namespace smpos
