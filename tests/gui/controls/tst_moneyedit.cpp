/*
 * Tests MoneyEdit, a line edit for amounts. Unfocused, it shows the value through a currency
 * picture; focused, it shows the bare number for typing. currencyFormat builds the picture from
 * decimals, symbol and position, and setDecimals rebuilds it and rounds the stored value. Typed
 * keys are filtered one by one, paste and setText are parsed and clamped to the range, and leaving
 * the edit either clamps or, with checkOnExit, raises a message and keeps focus. EditWindow
 * supplies a shown widget with the edit and a control after it (last), BeepCountingEdit counts
 * refusals in beeps, and ScriptedPrompt gathers the messages compared below.
 */
#include "EditWindow.h"

#include "ScriptedPrompt.h"
#include "gui/controls/MoneyEdit.h"

#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
using CountingMoneyEdit = BeepCountingEdit<MoneyEdit>;
using Window = EditWindow<MoneyEdit>;

using Position = MoneyEdit::CurrencyPosition;

// The box around the dark (text) pixels inside the frame of a painted edit.
QRect inkBounds(const QImage &image)
{
    // A default QRect is invalid; uniting it with each dark pixel grows it to their bounds, and it
    // stays invalid if there are none.
    QRect box;
    // Skipping three pixels on each side keeps the frame out, so only the text counts.
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            // A gray level under 128 counts as ink.
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class TestMoneyEdit : public QObject
{
    Q_OBJECT

private slots:
    void currencyFormat_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Position>("position");
        QTest::addColumn<QString>("format");
        QTest::newRow("yuan before") << 2 << u"￥"_s << Position::Before << u"￥,0.00;-￥,0.00"_s;
        // With no decimals the picture still ends in a point, as ",0.".
        QTest::newRow("no decimals") << 0 << u"￥"_s << Position::Before << u"￥,0.;-￥,0."_s;
        QTest::newRow("after") << 2 << u"元"_s << Position::After << u",0.00元;-,0.00元"_s;
        QTest::newRow("before with blank")
            << 1 << u"￥"_s << Position::BeforeWithBlank << u"￥ ,0.0;-￥ ,0.0"_s;
        QTest::newRow("after with blank")
            << 2 << u"元"_s << Position::AfterWithBlank << u",0.00 元;-,0.00 元"_s;
        QTest::newRow("symbol with a point is quoted")
            << 2 << u"Fr."_s << Position::Before << u"\"Fr.\",0.00;-\"Fr.\",0.00"_s;
    }

    void currencyFormat()
    {
        QFETCH(int, decimals);
        QFETCH(QString, symbol);
        QFETCH(Position, position);
        QFETCH(QString, format);
        QCOMPARE(MoneyEdit::currencyFormat(decimals, symbol, position), format);
    }

    void decimalPlacesRebuildTheFormat()
    {
        MoneyEdit edit;
        QCOMPARE(edit.displayFormat(), u"￥,0.00;-￥,0.00"_s);
        QCOMPARE(edit.decimals(), 2);
        // Amounts align right by default.
        QCOMPARE(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        edit.setValue(1.25);
        // A picture set by hand holds until the decimals change.
        edit.setDisplayFormat(u"0.00元"_s);
        QCOMPARE(edit.shownText(), u"1.25元"_s);
        edit.setDecimals(3);
        // setDecimals replaces the hand-set picture with the currency one.
        QCOMPARE(edit.displayFormat(), u"￥,0.000;-￥,0.000"_s);
        QCOMPARE(edit.shownText(), u"￥1.250"_s);
        edit.setDecimals(1);
        // Dropping to one decimal rounds the stored value too, so 1.25 becomes 1.3 half away from
        // zero, not just on screen.
        QCOMPARE(edit.shownText(), u"￥1.3"_s);
        QCOMPARE(edit.value(), 1.3);
    }

    void shownText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("zeroEmpty");
        QTest::addColumn<QString>("unfocused");
        QTest::addColumn<QString>("focused");
        // With zeroEmpty, zero still shows formatted when unfocused, but the focused text is empty
        // so typing starts clean.
        QTest::newRow("zero") << 0.0 << 2 << true << u"￥0.00"_s << QString();
        QTest::newRow("zero shown") << 0.0 << 2 << false << u"￥0.00"_s << u"0"_s;
        // Focused text is the plain number, with no symbol, no grouping and no trailing zeros.
        QTest::newRow("thousands") << 1234.5 << 2 << true << u"￥1,234.50"_s << u"1234.5"_s;
        QTest::newRow("negative") << -1234.5 << 2 << true << u"-￥1,234.50"_s << u"-1234.5"_s;
        QTest::newRow("whole") << 12.0 << 2 << true << u"￥12.00"_s << u"12"_s;
        // The value is rounded when set, so even the focused text reads 2.68.
        QTest::newRow("rounded") << 2.675 << 2 << true << u"￥2.68"_s << u"2.68"_s;
        QTest::newRow("no decimals") << 12.6 << 0 << true << u"￥13"_s << u"13"_s;
    }

    void shownText()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(bool, zeroEmpty);
        QFETCH(QString, unfocused);
        QFETCH(QString, focused);
        Window w;
        // Focus changes need an active window.
        QVERIFY(QTest::qWaitForWindowActive(&w.widget));
        w.edit->setDecimals(decimals);
        w.edit->setZeroEmpty(zeroEmpty);
        w.edit->setValue(value);
        QCOMPARE(w.edit->shownText(), unfocused);
        w.edit->setFocus();
        QCOMPARE(w.edit->shownText(), focused);
        // While focused, text() returns the same plain form that is shown.
        QCOMPARE(w.edit->text(), focused);
        // Tab moves focus to the next control, which brings back the formatted form.
        QTest::keyClick(w.edit, Qt::Key_Tab);
        QCOMPARE(w.edit->shownText(), unfocused);
    }

    void paintsTheShownText()
    {
        // Unfocused, the amount is painted where a plain edit would paint the
        // same formatted text.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new MoneyEdit(&window);
        auto *plain = new QLineEdit(u"￥1,234.50"_s, &window);
        layout->addWidget(edit);
        layout->addWidget(plain);
        plain->setAlignment(edit->alignment());
        // NoFocus keeps both controls unfocused, so the edit paints its formatted text.
        edit->setFocusPolicy(Qt::NoFocus);
        plain->setFocusPolicy(Qt::NoFocus);
        edit->setValue(1234.5);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Equal sizes make the pixel columns of the two grabs comparable.
        QCOMPARE(edit->size(), plain->size());
        const QRect painted = inkBounds(edit->grab().toImage());
        const QRect expected = inkBounds(plain->grab().toImage());
        QVERIFY(expected.isValid());
        QCOMPARE(painted.left(), expected.left());
        QCOMPARE(painted.right(), expected.right());
        // Vertical placement may differ by one pixel.
        QVERIFY(qAbs(painted.top() - expected.top()) <= 1);
    }

    void typedKeys_data()
    {
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("beepOnError");
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("cursor"); // -1: the whole text selected
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        QTest::newRow("minus refused in 0..100")
            << 0.0 << 100.0 << 2 << true << 0.0 << 0 << u"-"_s << QString() << 1;
        QTest::newRow("minus before digits refused")
            << 0.0 << 100.0 << 2 << true << 5.0 << 0 << u"-"_s << u"5"_s << 1;
        // A range of 0..0 means no range, so '-' is accepted.
        QTest::newRow("minus without a range")
            << 0.0 << 0.0 << 2 << true << 0.0 << 0 << u"-5"_s << u"-5"_s << 0;
        // A typed ',' becomes '.', so 12 with the caret at the end becomes 12.5.
        QTest::newRow("comma is the decimal point")
            << 0.0 << 0.0 << 2 << true << 12.0 << 2 << u",5"_s << u"12.5"_s << 0;
        // The caret at 4 sits after "1.23", and a third decimal is refused.
        QTest::newRow("third decimal refused")
            << 0.0 << 0.0 << 2 << true << 1.23 << 4 << u"4"_s << u"1.23"_s << 1;
        // With no decimals, the point is accepted, but the digit after it is refused: one beep and
        // the text "12.".
        QTest::newRow("no decimals at all")
            << 0.0 << 0.0 << 0 << true << 12.0 << 2 << u".5"_s << u"12."_s << 1;
        QTest::newRow("letter refused")
            << 0.0 << 0.0 << 2 << true << 12.0 << 2 << u"a"_s << u"12"_s << 1;
        QTest::newRow("silent without beepOnError")
            << 0.0 << 0.0 << 2 << false << 12.0 << 2 << u"a"_s << u"12"_s << 0;
        QTest::newRow("selection is replaced")
            << 0.0 << 0.0 << 2 << true << 12.34 << -1 << u"5"_s << u"5"_s << 0;
    }

    void typedKeys()
    {
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(int, decimals);
        QFETCH(bool, beepOnError);
        QFETCH(double, start);
        QFETCH(int, cursor);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        CountingMoneyEdit edit;
        edit.setRange(minValue, maxValue);
        edit.setDecimals(decimals);
        edit.setBeepOnError(beepOnError);
        edit.setValue(start);
        if (cursor < 0)
            edit.selectAll();
        else
            edit.setCursorPosition(cursor);
        // keyClicks sends each character as its own key, so each can be refused on its own.
        QTest::keyClicks(&edit, keys);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.beeps, beeps);
    }

    void rangeRule_data()
    {
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("value");
        QTest::newRow("above") << 0.0 << 100.0 << 150.0 << 100.0;
        QTest::newRow("below") << 0.0 << 100.0 << -5.0 << 0.0;
        // When max is below min, a zero bound counts as unset: here max 0 leaves only the lower
        // bound 10.
        QTest::newRow("lower bound only, below") << 10.0 << 0.0 << 5.0 << 10.0;
        QTest::newRow("lower bound only, above") << 10.0 << 0.0 << 500.0 << 500.0;
        // In the same way, min 0 under max -5 leaves only the upper bound.
        QTest::newRow("upper bound only, above") << 0.0 << -5.0 << 3.0 << -5.0;
        QTest::newRow("upper bound only, below") << 0.0 << -5.0 << -10.0 << -10.0;
        // Reversed bounds with neither one zero give no clamping at all.
        QTest::newRow("reversed bounds, no rule") << 10.0 << 5.0 << 7.0 << 7.0;
        QTest::newRow("no range") << 0.0 << 0.0 << -7.0 << -7.0;
    }

    void rangeRule()
    {
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(double, given);
        QFETCH(double, value);
        MoneyEdit edit;
        edit.setRange(minValue, maxValue);
        edit.setValue(given);
        QCOMPARE(edit.value(), value);
        edit.setValue(0);
        // setText is clamped the same way as setValue.
        edit.setText(QString::number(given));
        QCOMPARE(edit.value(), value);
    }

    void settingTextTakesTheNumber_data()
    {
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<QString>("given");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // setText accepts grouping and exponents, then shows the value in plain form.
        QTest::newRow("grouped") << 0.0 << 0.0 << u"1,234.5"_s << 1234.5 << u"1234.5"_s;
        QTest::newRow("exponent") << 0.0 << 0.0 << u"1e2"_s << 100.0 << u"100"_s;
        QTest::newRow("empty") << 0.0 << 0.0 << QString() << 0.0 << QString();
        QTest::newRow("out of range") << 0.0 << 100.0 << u"150"_s << 100.0 << u"100"_s;
        // Text that is not a number gives the minimum, here 3.
        QTest::newRow("not a number is the minimum") << 3.0 << 100.0 << u"abc"_s << 3.0 << u"3"_s;
    }

    void settingTextTakesTheNumber()
    {
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(QString, given);
        QFETCH(double, value);
        QFETCH(QString, text);
        MoneyEdit edit;
        edit.setRange(minValue, maxValue);
        edit.setValue(7);
        QSignalSpy changed(&edit, &MoneyEdit::changed);
        edit.setText(given);
        QCOMPARE(edit.value(), value);
        QCOMPARE(edit.text(), text);
        // Each setText emits changed exactly once, even when the value is then clamped.
        QCOMPARE(changed.count(), 1);
        // The Qt property goes the same way.
        edit.setValue(7);
        edit.setProperty("text", given);
        QCOMPARE(edit.value(), value);
    }

    void leavingTakesTheTypedValue_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("checkOnExit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("brought into range") << 2 << false << u"150"_s << QString() << u"100"_s;
        // With checkOnExit, an out-of-range entry is kept. A message gives the range in the
        // current decimals, and focus stays with the text selected.
        QTest::newRow("refused by the check")
            << 2 << true << u"150"_s << u"数值必须在 0.00 和 100.00 之间！"_s << u"150"_s;
        QTest::newRow("message with no decimals")
            << 0 << true << u"150"_s << u"数值必须在 0 和 100 之间！"_s << u"150"_s;
        // A value in range passes and is shown plainly, so 50.50 becomes 50.5.
        QTest::newRow("passes the check") << 2 << true << u"50.50"_s << QString() << u"50.5"_s;
    }

    void leavingTakesTheTypedValue()
    {
        QFETCH(int, decimals);
        QFETCH(bool, checkOnExit);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, text);
        ScriptedPrompt prompt;
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.widget));
        w.edit->setDecimals(decimals);
        w.edit->setRange(0, 100);
        w.edit->setCheckOnExit(checkOnExit);
        w.edit->setFocus();
        QTest::keyClicks(w.edit, typed);
        QTest::keyClick(w.edit, Qt::Key_Tab);
        QCOMPARE(w.edit->text(), text);
        if (message.isEmpty()) {
            QVERIFY(prompt.shown.isEmpty());
            QCOMPARE(QApplication::focusWidget(), w.last);
            // Without a message, focus has moved on and the value matches the shown text.
            QCOMPARE(w.edit->value(), text.toDouble());
        } else {
            QCOMPARE(prompt.texts(), QStringList{message});
            QCOMPARE(QApplication::focusWidget(), w.edit);
            QCOMPARE(w.edit->selectedText(), typed);
        }
    }

    void enterPressesTheDefaultButtonFirst()
    {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *edit = new MoneyEdit(&dialog);
        auto *ok = new QPushButton(u"确定"_s, &dialog);
        layout->addWidget(edit);
        layout->addWidget(ok);
        ok->setDefault(true);
        QStringList order;
        connect(ok, &QPushButton::clicked, this, [&order] { order << u"button"_s; });
        connect(edit, &QLineEdit::returnPressed, this, [&order] { order << u"edit"_s; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        // The default button handles Return before the edit's own returnPressed fires.
        QCOMPARE(order, (QStringList{u"button"_s, u"edit"_s}));
    }

    void escapeRestoresTheValueAndCancels()
    {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *edit = new MoneyEdit(&dialog);
        layout->addWidget(edit);
        edit->setValue(5);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, u"77"_s);
        QCOMPARE(edit->text(), u"77"_s);
        // Escape brings back the value from before editing and also rejects the dialog.
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->text(), u"5"_s);
        QCOMPARE(edit->value(), 5.0);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void paste_data()
    {
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("beeps");
        QTest::newRow("number") << 0.0 << u"12.5"_s << u"12.5"_s << QString() << 0;
        // A refused paste keeps the old text selected, beeps once and emits no changed.
        QTest::newRow("not a number") << 0.0 << u"abc"_s << u"7"_s << u"7"_s << 1;
        // 1.125 has three decimals where two are allowed.
        QTest::newRow("too many decimals") << 0.0 << u"1.125"_s << u"7"_s << u"7"_s << 1;
        QTest::newRow("negative in 0..100") << 100.0 << u"-3"_s << u"7"_s << u"7"_s << 1;
    }

    void paste()
    {
        QFETCH(double, maxValue);
        QFETCH(QString, clipboard);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(int, beeps);
        // The clipboard is filled first, and the paste is sent as Ctrl+V.
        QGuiApplication::clipboard()->setText(clipboard);
        CountingMoneyEdit edit;
        edit.setRange(0, maxValue);
        edit.setValue(7);
        edit.selectAll();
        QSignalSpy changed(&edit, &MoneyEdit::changed);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.selectedText(), selected);
        QCOMPARE(edit.beeps, beeps);
        // changed fires only when the paste is accepted.
        QCOMPARE(changed.count(), beeps == 0 ? 1 : 0);
    }

    void pasteFromTheContextMenuIsChecked()
    {
        QGuiApplication::clipboard()->setText(u"abc"_s);
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
        w.edit->setValue(7);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                w.edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.edit, &event);
        // The context menu is found afterwards as the active popup.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *paste = nullptr;
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            // Menu text may carry a tab and a shortcut, so only the part before the tab is matched
            // against QLineEdit's own translation.
            if (action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste"))
                paste = action;
        }
        QVERIFY(paste);
        paste->trigger();
        menu->close();
        QCOMPARE(w.edit->text(), u"7"_s);
        // Paste from the menu is refused and beeps just as Ctrl+V does.
        QCOMPARE(w.edit->beeps, 1);
    }

    void formatOnEditingKeepsThousands()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.widget));
        w.edit->setFormatOnEditing(true);
        w.edit->setFocus();
        QTest::keyClicks(w.edit, u"1234567.5"_s);
        // With formatOnEditing, grouping appears while typing, and the value ignores the
        // separators.
        QCOMPARE(w.edit->text(), u"1,234,567.5"_s);
        QCOMPARE(w.edit->value(), 1234567.5);
        // Deleting a digit regroups, and the caret stays behind the same digit.
        w.edit->setCursorPosition(1); // "1|,234"
        QTest::keyClick(w.edit, Qt::Key_Backspace);
        QCOMPARE(w.edit->text(), u"234,567.5"_s);
        // Removing the '1' also removes a separator, yet the caret ends at 0, still just before
        // the '2'.
        QCOMPARE(w.edit->cursorPosition(), 0);
        QTest::keyClick(w.edit, Qt::Key_Tab);
        // On leaving, the full currency picture returns with two decimals.
        QCOMPARE(w.edit->shownText(), u"￥234,567.50"_s);
    }
};

QTEST_MAIN(TestMoneyEdit)
#include "tst_moneyedit.moc"
