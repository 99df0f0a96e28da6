/*
 * A money input with two faces of one value. Without the focus it paints the value in
 * m_displayFormat; while edited it holds plain text, regrouped after changes when the display
 * format groups. Every text passes plainNumber and readAmount, and acceptable judges a would-be
 * text by form, decimal places and sign. Typed keys are checked before insertion, while other
 * edits run through runUserEdit and are rolled back when refused. m_value holds the committed
 * value: focus in starts editing from it, Escape returns to it, and focus out range-checks and
 * commits the typed one.
 */
#include "gui/controls/MoneyEdit.h"

#include "core/text/NumberFormat.h"
#include "gui/base/Prompt.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// The typed text with the group separators taken out and "." or "," as the
// decimal separator, which is then written as ".".
QString plainNumber(const QString &text)
{
    // Group separators are removed before "," is read as a decimal point; with "," grouping and
    // "." as the decimal separator, "1,234.5" becomes "1234.5".
    QString s = text.trimmed();
    s.remove(NumberFormat::groupSeparator());
    s.replace(u',', u'.');
    s.replace(NumberFormat::decimalSeparator(), u"."_s);
    return s;
}

} // namespace

QString MoneyEdit::systemCurrencySymbol()
{
    return u"￥"_s;
}

QString MoneyEdit::currencyFormat(int decimals, const QString &symbol, CurrencyPosition position)
{
    // Two decimals give ",0.00"; a symbol containing "," or "." is quoted so it is not read as
    // part of the picture.
    const QString number = u",0."_s + QString(qMax(0, decimals), u'0');
    const QString sign =
        symbol.contains(u',') || symbol.contains(u'.') ? u'"' + symbol + u'"' : symbol;
    QString format;
    switch (position) {
    case CurrencyPosition::Before:
        format = sign + number;
        break;
    case CurrencyPosition::After:
        format = number + sign;
        break;
    case CurrencyPosition::BeforeWithBlank:
        format = sign + u' ' + number;
        break;
    case CurrencyPosition::AfterWithBlank:
        format = number + u' ' + sign;
        break;
    }
    // A positive and a negative section: two decimals, "￥" and Before give "￥,0.00;-￥,0.00".
    return format + u";-"_s + format;
}

MoneyEdit::MoneyEdit(QWidget *parent)
    : NumberEditBase(parent), m_displayFormat(currencyFormat(systemCurrencyDecimals()))
{
    setDecimals(systemCurrencyDecimals());
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool MoneyEdit::readAmount(const QString &text, double *amount)
{
    const QString s = plainNumber(text);
    // Empty text reads as 0 and a lone "-" as -0, so a sign typed first is let through.
    if (s.isEmpty()) {
        *amount = 0.0;
        return true;
    }
    if (s == u"-"_s) {
        *amount = -0.0;
        return true;
    }
    // Digits with an optional point, or a leading point, then an optional exponent: "12.", ".5"
    // and "1e3" match, "1.2.3" does not.
    static const QRegularExpression number(u"^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"_s);
    if (!number.match(s).hasMatch())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    // Parsed in the C locale, since the separators are already normalised; an infinite result such
    // as "1e999" is refused.
    if (!ok || !std::isfinite(v))
        return false;
    *amount = v;
    return true;
}

bool MoneyEdit::acceptable(const QString &text) const
{
    double amount = 0;
    if (!readAmount(text, &amount))
        return false;
    const QString s = plainNumber(text);
    const qsizetype point = s.indexOf(u'.');
    if (point >= 0) {
        qsizetype end = s.indexOf(u'e', point, Qt::CaseInsensitive);
        if (end < 0)
            end = s.size();
        // Only the digits between the point and any exponent count, so "3.456" is refused with two
        // decimals.
        if (end - point - 1 > decimals())
            return false;
    }
    // A lone "-" counts as negative too: it can only lead to a negative amount.
    if (minValue() >= 0 && maxValue() > 0 && std::signbit(amount))
        return false;
    return true;
}

void MoneyEdit::refuse()
{
    if (m_beepOnError)
        beep();
}

double MoneyEdit::value() const
{
    double amount = 0;
    // The value is read from the live text, so it follows typing before anything is committed;
    // unreadable text gives the minimum.
    if (!readAmount(text(), &amount))
        return minValue();
    return checkValue(amount) + 0.0; // no -0
}

void MoneyEdit::setValue(double value)
{
    // The committed value is clamped first, and its edit text is regrouped only while editing.
    m_value = checkValue(value) + 0.0;
    QLineEdit::setText(editText(m_value));
    if (m_editing)
        regroup();
    update();
}

double MoneyEdit::checkValue(double value) const
{
    const double lo = minValue();
    const double hi = maxValue();
    // Equal bounds, such as 0 and 0, mean no range; a range of 0 to 1 turns 1.5 into 1.
    if (hi == lo)
        return value;
    if (hi > lo)
        return qBound(lo, value, hi);
    // Bounds the wrong way round leave one of them in force.
    if (hi == 0)
        return value < lo ? lo : value;
    if (lo == 0)
        return value > hi ? hi : value;
    return value;
}

void MoneyEdit::setText(const QString &text)
{
    double amount = 0;
    setValue(readAmount(text, &amount) ? amount : minValue());
}

void MoneyEdit::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    update();
}

void MoneyEdit::setZeroEmpty(bool on)
{
    if (on == m_zeroEmpty)
        return;
    m_zeroEmpty = on;
    // The text is rewritten at once, so a zero shows as empty or as a number straight away.
    writeTextQuietly(editText(value()));
    if (m_editing)
        regroup();
}

void MoneyEdit::decimalsChanged()
{
    // The currency format is rebuilt for the new decimals, replacing any format given to
    // setDisplayFormat, and the value is set again at the new precision.
    m_displayFormat = currencyFormat(decimals());
    setValue(value());
}

QString MoneyEdit::editText(double value) const
{
    if (m_zeroEmpty && value == 0)
        return QString();
    // Two decimals give the picture "0.##"; no decimals give "0".
    const QString picture = decimals() > 0 ? u"0."_s + QString(decimals(), u'#') : u"0"_s;
    return NumberFormat::format(picture, value);
}

QString MoneyEdit::shownText() const
{
    if (m_editing)
        return text();
    return NumberFormat::format(m_displayFormat, value());
}

bool MoneyEdit::groupsWhileEditing() const
{
    return m_formatOnEditing && m_displayFormat.contains(u',');
}

void MoneyEdit::regroup()
{
    if (!groupsWhileEditing())
        return;
    const QString group = NumberFormat::groupSeparator();
    const QString t = text();
    // The caret stays behind the same character, counted without separators.
    const qsizetype before = t.left(cursorPosition()).remove(group).size();
    const QString plain = QString(t).remove(group);
    // A leading sign is skipped, and only the run of digits before the point or exponent is
    // grouped.
    qsizetype start = plain.startsWith(u'-') || plain.startsWith(u'+') ? 1 : 0;
    qsizetype end = start;
    while (end < plain.size() && plain.at(end) >= u'0' && plain.at(end) <= u'9')
        ++end;
    QString whole = plain.mid(start, end - start);
    QString grouped;
    // A separator goes before each digit that has a multiple of three digits after it: "1234567.5"
    // becomes "1,234,567.5" with "," as separator.
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += group;
        grouped += whole.at(i);
    }
    const QString regrouped = plain.left(start) + grouped + plain.mid(end);
    // Unchanged text returns early, leaving the caret where it is.
    if (regrouped == t)
        return;
    writeTextQuietly(regrouped);
    qsizetype caret = 0;
    // The caret is walked past as many non-separator characters as stood before it, so a caret
    // after "12345" lands after "12,345".
    for (qsizetype seen = 0; caret < regrouped.size() && seen < before; ++caret) {
        if (regrouped.mid(caret, group.size()) != group)
            ++seen;
    }
    setCursorPosition(int(caret));
}

void MoneyEdit::runUserEdit(const std::function<void()> &edit)
{
    const QString before = text();
    // The edit runs quietly. A changed text that is not acceptable is put back and selected, with
    // the beep when enabled; only an accepted change regroups and emits changed.
    quietly(edit);
    if (text() == before)
        return;
    if (!acceptable(text())) {
        writeTextQuietly(before);
        selectAll();
        refuse();
        return;
    }
    regroup();
    emit changed();
}

void MoneyEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        // The window acts first (its default or cancel button), as with a
        // plain dialog key; then the key ends here.
        QPointer<MoneyEdit> self(this);
        // The window gets a copy of the key first; the QPointer notices if the edit is destroyed
        // meanwhile, as when the key closes its window.
        if (QWidget *w = window(); w && w != this) {
            QKeyEvent copy(event->type(), key, event->modifiers(), event->text(),
                           event->isAutoRepeat(), event->count());
            QCoreApplication::sendEvent(w, &copy);
        }
        if (!self)
            return;
        if (key == Qt::Key_Escape) {
            // Escape drops the typing and shows the last committed value again.
            QLineEdit::setText(editText(m_value));
            if (m_editing)
                regroup();
        } else {
            QLineEdit::keyPressEvent(event); // returnPressed
        }
        event->accept();
        return;
    }

    if (isTyped(event)) {
        QString typed = event->text();
        event->accept();
        // Both "." and "," count as the decimal separator when typed.
        typed.replace(u'.', NumberFormat::decimalSeparator());
        typed.replace(u',', NumberFormat::decimalSeparator());
        QString result = text();
        // The would-be text replaces the selection or goes in at the caret, and is checked before
        // anything is inserted. With "12.34" and two decimals, a further digit typed at the end is
        // refused.
        if (hasSelectedText())
            result.remove(selectionStart(), selectedText().size());
        const int at = hasSelectedText() ? selectionStart() : cursorPosition();
        result.insert(at, typed);
        if (!acceptable(result)) {
            refuse();
            return;
        }
        // A read-only box still beeps on a refused key but inserts nothing.
        if (isReadOnly())
            return;
        insert(typed);
        regroup();
        return;
    }
    NumberEditBase::keyPressEvent(event);
    // Keys left to the base class, such as Backspace, may change the digits, so the groups are
    // rebuilt.
    if (m_editing)
        regroup();
}

void MoneyEdit::focusInEvent(QFocusEvent *event)
{
    if (!m_editing) {
        // Editing starts from the shown value, rewritten as plain edit text.
        m_editing = true;
        m_value = value();
        writeTextQuietly(editText(m_value));
        regroup();
    }
    NumberEditBase::focusInEvent(event);
    update();
}

void MoneyEdit::focusOutEvent(QFocusEvent *event)
{
    NumberEditBase::focusOutEvent(event);
    // Another window or a menu taking the focus is not leaving the control.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason ||
        !m_editing) {
        return;
    }
    double typed = 0;
    // Unreadable text commits the minimum.
    if (!readAmount(text(), &typed))
        typed = minValue();
    // With checking on exit, a value outside the range keeps the focus, selects the text and
    // reports the range instead of being clamped.
    if (m_checkOnExit && checkValue(typed) != typed) {
        setFocus(Qt::OtherFocusReason);
        selectAll();
        Prompt::error(this, rangeMessage());
        return;
    }
    m_editing = false;
    // Otherwise the typed value is clamped and committed, and the text returns to its edit form.
    m_value = checkValue(typed) + 0.0;
    writeTextQuietly(editText(m_value));
    update();
}

QString MoneyEdit::rangeMessage() const
{
    // Both bounds are shown with the box's decimals, e.g. 0.00 and 1.00.
    return u"数值必须在 %1 和 %2 之间！"_s.arg(QString::number(minValue(), 'f', decimals()),
                                               QString::number(maxValue(), 'f', decimals()));
}

void MoneyEdit::paintEvent(QPaintEvent *event)
{
    // Only while editing does the line edit paint itself; otherwise the frame is drawn and
    // shownText is painted in the display format.
    if (m_editing) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    // Laid out as the line edit lays out its own text, so that the amount
    // does not jump when the control takes or loses the focus.
    const int horizontalMargin = 2;
    const int verticalMargin = 1;
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    const QFontMetrics fm = fontMetrics();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    // The text is centred vertically unless it is aligned to the top or bottom.
    int top = contents.y() + (contents.height() - fm.height() + 1) / 2;
    if (align & Qt::AlignTop)
        top = contents.y() + verticalMargin;
    else if (align & Qt::AlignBottom)
        top = contents.bottom() + 1 - fm.height() - verticalMargin;
    const QRect line(contents.x() + horizontalMargin, top, contents.width() - 2 * horizontalMargin,
                     fm.height());
    QTextLayout layout(shownText(), font());
    layout.beginLayout();
    QTextLine row = layout.createLine();
    layout.endLayout();
    // The line edit keeps one pixel for its caret.
    const int used = qRound(row.naturalTextWidth()) + 1;
    int scroll = 0;
    // Right-aligned text that fits is shifted by a negative scroll: 41 pixels used in a 100-pixel
    // line give -58, placing it 58 pixels in. Wider text starts at the left and is clipped to the
    // contents.
    if (used <= line.width()) {
        if (align & Qt::AlignRight)
            scroll = used - line.width() + 1;
        else if (align & Qt::AlignHCenter)
            scroll = (used - line.width()) / 2;
    }
    painter.setClipRect(contents);
    painter.setPen(palette().color(QPalette::Text));
    // The ascent difference lines the baseline up with the line edit's own.
    layout.draw(&painter, line.topLeft() - QPoint(scroll, qRound(row.ascent()) - fm.ascent()));
}

} // namespace smpos
