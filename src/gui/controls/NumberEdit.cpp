/*
 * Backs a numeric edit whose number is kept only as its text. value() parses the text by value
 * type, and setValue(), step() and focus-out write it back through textFor() after checkValue()
 * has clamped it. keyPressEvent filters typed characters one by one, first through
 * typeIntoFullDecimals() and then accepts(), before the base class sees them. The control writes
 * its own text quietly and emits changed by hand, so each change gives exactly one notice.
 */
#include "gui/controls/NumberEdit.h"

#include "core/text/NumberFormat.h"

#include <QKeyEvent>
#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The number of digits after the decimal separator at `at`.
qsizetype digitsAfter(const QString &text, qsizetype at)
{
    // Counts the run of ASCII digits right after the separator and stops at the first other
    // character; for "3.14e2" with the separator at 1 it gives 2.
    qsizetype n = 0;
    while (at + 1 + n < text.size() && isAsciiDigit(text.at(at + 1 + n)))
        ++n;
    return n;
}

qint64 roundToInt64(double value)
{
    // Clamps to the qint64 range before the cast, since the cast is undefined outside it; the
    // negated comparisons also send NaN to the minimum.
    const double r = std::round(value);
    if (!(r > double(std::numeric_limits<qint64>::min())))
        return std::numeric_limits<qint64>::min();
    if (!(r < double(std::numeric_limits<qint64>::max())))
        return std::numeric_limits<qint64>::max();
    return qint64(r);
}

} // namespace

NumberEdit::NumberEdit(QWidget *parent) : NumberEditBase(parent)
{
    writeTextQuietly(u"0"_s);
}

double NumberEdit::value() const
{
    const QString t = text().trimmed();
    bool ok = false;
    switch (m_valueType) {
    case ValueType::Float: {
        // The separator becomes a dot and the text is parsed in the C locale with group separators
        // refused, so grouped text fails; failed and non-finite results read as 0.
        QString plain = t;
        plain.replace(NumberFormat::decimalSeparator(), u"."_s);
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        const double v = c.toDouble(plain, &ok);
        return ok && std::isfinite(v) ? v : 0.0;
    }
    case ValueType::Hex: {
        const qint64 v = t.toLongLong(&ok, 16);
        return ok ? double(v) : std::round(minValue());
    }
    case ValueType::Integer:
        break;
    }
    const qint64 v = t.toLongLong(&ok, 10);
    return ok ? double(v) : 0.0;
}

void NumberEdit::setValue(double value)
{
    // Example: with a range of 0 to 100, setValue(150) writes "100"; if the text was already "100"
    // it stays, but changed still fires because the value was altered.
    const double inRange = checkValue(value);
    const QString before = text();
    writeTextQuietly(textFor(inRange));
    if (inRange != value || text() != before)
        emit changed();
}

double NumberEdit::checkValue(double value) const
{
    if (minValue() != maxValue()) {
        if (value < minValue())
            return minValue();
        if (value > maxValue())
            return maxValue();
    }
    return value;
}

QString NumberEdit::textFor(double value) const
{
    switch (m_valueType) {
    case ValueType::Float:
        return NumberFormat::fixed(value, decimals());
    case ValueType::Hex: {
        const qint64 n = roundToInt64(value);
        // The magnitude is taken unsigned so the qint64 minimum, whose negation does not fit,
        // still prints; -255 becomes "-FF".
        const quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
        const QString digits = QString::number(magnitude, 16).toUpper();
        return n < 0 ? u"-"_s + digits : digits;
    }
    case ValueType::Integer:
        break;
    }
    return NumberFormat::fixed(value, 0);
}

void NumberEdit::setValueType(ValueType type)
{
    if (type == m_valueType)
        return;
    // Read under the old type, since parsing depends on it; then the increment is re-rounded and
    // the text rewritten, so Hex "FF" is rewritten from 255.
    const double current = value();
    m_valueType = type;
    setIncrement(m_increment);
    setValue(current);
}

void NumberEdit::setIncrement(double increment)
{
    if (m_valueType != ValueType::Float) {
        // Example: 0.4 rounds to 0 and becomes 1; 2.6 becomes 3.
        increment = std::round(increment);
        if (increment == 0)
            increment = 1;
    }
    m_increment = increment;
}

void NumberEdit::decimalsChanged()
{
    if (m_valueType == ValueType::Float)
        setValue(value());
}

void NumberEdit::step(bool up)
{
    if (isReadOnly()) {
        beep();
        return;
    }
    const QString before = text();
    const double target = value() + (up ? m_increment : -m_increment);
    const double inRange = checkValue(target);
    // Written quietly so textChanged adds no second notice. At the maximum, stepping up leaves the
    // text alone but still emits changed and topClicked; modified is set only on a real text
    // change.
    writeTextQuietly(textFor(inRange));
    const bool textChanged = text() != before;
    if (textChanged)
        setModified(true);
    if (textChanged || inRange != target)
        emit changed();
    if (up)
        emit topClicked();
    else
        emit bottomClicked();
}

bool NumberEdit::accepts(QChar c) const
{
    if (isAsciiDigit(c) || c == u'+' || c == u'-')
        return true;
    // The text the key will go into: typing replaces the selection.
    QString rest = text();
    // Example: with "1.5" fully selected the rest is empty, so a new separator is allowed.
    if (hasSelectedText())
        rest.remove(selectionStart(), selectedText().size());
    switch (m_valueType) {
    case ValueType::Float:
        if (QString(c) == NumberFormat::decimalSeparator())
            return !rest.contains(NumberFormat::decimalSeparator());
        if (c == u'e' || c == u'E')
            return !rest.contains(u'e', Qt::CaseInsensitive);
        return false;
    case ValueType::Hex:
        return (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    case ValueType::Integer:
        break;
    }
    return false;
}

bool NumberEdit::typeIntoFullDecimals(QChar c)
{
    // False hands the key to the usual rules: not a float, a selection, read-only, no separator,
    // or fewer decimals than decimals().
    if (m_valueType != ValueType::Float || hasSelectedText() || isReadOnly())
        return false;
    const QString t = text();
    const qsizetype separator = t.indexOf(NumberFormat::decimalSeparator());
    if (separator < 0 || digitsAfter(t, separator) < decimals())
        return false;
    const int caret = cursorPosition();
    if (caret <= separator) {
        if (QString(c) != NumberFormat::decimalSeparator())
            return false;
        setCursorPosition(int(separator) + 1);
        return true;
    }
    // In the decimals a digit overwrites the one at the caret; nothing else goes in.
    if (isAsciiDigit(c) && caret < separator + 1 + decimals()) {
        // Example: decimals 2, text "3.14", caret at 2: typing 9 selects the 1 and gives "3.94";
        // with the caret at the end the key is swallowed without a beep.
        setSelection(caret, 1);
        insert(QString(c));
    }
    return true;
}

void NumberEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_arrowKeys && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        step(key == Qt::Key_Up);
        event->accept();
        return;
    }
    if (isTyped(event)) {
        const QString typed = event->text();
        event->accept();
        // Accepted here so a refused key goes no further; multi-character text is refused whole.
        if (!typingAllowed() || typed.size() != 1) {
            beep();
            return;
        }
        const QChar c = typed.at(0);
        if (typeIntoFullDecimals(c))
            return;
        if (!accepts(c)) {
            beep();
            return;
        }
    }
    NumberEditBase::keyPressEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent *event)
{
    NumberEditBase::focusOutEvent(event);
    // Another window or a menu taking the focus is not leaving the control.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // Rewrites only an out-of-range value or a float with too many decimals ("1.234" with two
    // decimals goes through setValue); other text stays as typed.
    const double current = value();
    bool rewrite = checkValue(current) != current;
    if (m_valueType == ValueType::Float) {
        const QString t = text();
        const qsizetype separator = t.indexOf(NumberFormat::decimalSeparator());
        rewrite = rewrite || (separator >= 0 && digitsAfter(t, separator) > decimals());
    }
    if (rewrite)
        setValue(current);
}

} // namespace smpos
