/*
 * Data-driven checks of NumberEdit. Each slot has a _data twin that adds named columns and rows.
 * The slot fetches one row per run with QFETCH, builds a fresh edit, drives it with setters or
 * simulated keys, and compares text, value, cursor, signal counts and beeps. The BeepCountingEdit
 * wrapper adds the beeps counter that the key tests read. The EditWindow helper supplies a shown
 * window whose first, edit and last members let the focus tests Tab into and out of the edit.
 * Every signal spy is attached after the setup calls, so only the step under test is counted.
 */
#include "EditWindow.h"

#include "gui/controls/NumberEdit.h"

#include <QClipboard>
#include <QMenu>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
using NumEdit = BeepCountingEdit<NumberEdit>;
using Window = EditWindow<NumberEdit>;
} // namespace

class TestNumberEdit : public QObject
{
    Q_OBJECT

private slots:
    // A freshly built edit with no setter called shows "0" as an Integer with two decimals, a step
    // of 1, and arrows and editor on. The qobject_cast succeeding proves that NumberEditBase is
    // among its QObject bases.
    void defaults()
    {
        NumberEdit edit;
        QCOMPARE(edit.text(), u"0"_s);
        QCOMPARE(edit.valueType(), NumberEdit::ValueType::Integer);
        QCOMPARE(edit.decimals(), 2);
        QCOMPARE(edit.increment(), 1.0);
        QVERIFY(edit.arrowKeys());
        QVERIFY(edit.editorEnabled());
        QVERIFY(qobject_cast<NumberEditBase *>(&edit));
    }

    // Rows pin the formatting. Integer halves round away from zero: 2.5 gives "3" and -2.5 gives
    // "-3". Float pads to the set decimals (1.5 with 3 gives "1.500") or drops them (2.4 with 0
    // gives "2"). Hex writes uppercase digits with a leading minus, so 255 gives "FF". The value
    // read back is the rounded one, not the one given.
    void writesValue_data()
    {
        QTest::addColumn<NumberEdit::ValueType>("type");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("readBack");
        QTest::newRow("integer rounds")
            << NumberEdit::ValueType::Integer << 2 << 2.5 << u"3"_s << 3.0;
        QTest::newRow("integer rounds negative")
            << NumberEdit::ValueType::Integer << 2 << -2.5 << u"-3"_s << -3.0;
        QTest::newRow("float pads")
            << NumberEdit::ValueType::Float << 3 << 1.5 << u"1.500"_s << 1.5;
        // 3 * 1.15 is not exactly 3.45 as a double, so this row checks that the product still
        // shows and reads back as 3.45 with two decimals.
        QTest::newRow("float rounds decimally")
            << NumberEdit::ValueType::Float << 2 << 3 * 1.15 << u"3.45"_s << 3.45;
        QTest::newRow("float without decimals")
            << NumberEdit::ValueType::Float << 0 << 2.4 << u"2"_s << 2.0;
        QTest::newRow("hex") << NumberEdit::ValueType::Hex << 2 << 255.0 << u"FF"_s << 255.0;
        QTest::newRow("hex negative")
            << NumberEdit::ValueType::Hex << 2 << -255.0 << u"-FF"_s << -255.0;
    }

    // Type and decimals are set before the value so that setValue formats under them. Both text()
    // and value() are compared because value() returns the rounded result: 2.5 as Integer reads
    // back as 3.0.
    void writesValue()
    {
        QFETCH(NumberEdit::ValueType, type);
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(double, readBack);
        NumberEdit edit;
        edit.setValueType(type);
        edit.setDecimals(decimals);
        edit.setValue(value);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.value(), readBack);
    }

    // Parsing of raw text. Float takes exponents, so "1e2" is 100. Text that does not parse reads
    // as 0 for Float and Integer, even with a minimum of 5, but as the minimum for Hex. The Hex
    // minimum is rounded first, so 3.6 gives 4, and empty Hex text gives the minimum 2. An Integer
    // text with a fraction such as "1.5" reads as 0, not as 1 or 2.
    void readsText_data()
    {
        QTest::addColumn<NumberEdit::ValueType>("type");
        QTest::addColumn<double>("minValue");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("float exponent") << NumberEdit::ValueType::Float << 0.0 << u"1e2"_s << 100.0;
        QTest::newRow("float not a number is 0")
            << NumberEdit::ValueType::Float << 5.0 << u"abc"_s << 0.0;
        QTest::newRow("integer with decimals is 0")
            << NumberEdit::ValueType::Integer << 5.0 << u"1.5"_s << 0.0;
        QTest::newRow("integer empty is 0")
            << NumberEdit::ValueType::Integer << 5.0 << QString() << 0.0;
        QTest::newRow("hex") << NumberEdit::ValueType::Hex << 0.0 << u"1f"_s << 31.0;
        QTest::newRow("hex not a number is the rounded minimum")
            << NumberEdit::ValueType::Hex << 3.6 << u"xyz"_s << 4.0;
        QTest::newRow("hex empty is the minimum")
            << NumberEdit::ValueType::Hex << 2.0 << QString() << 2.0;
    }

    void readsText()
    {
        QFETCH(NumberEdit::ValueType, type);
        QFETCH(double, minValue);
        QFETCH(QString, text);
        QFETCH(double, value);
        NumberEdit edit;
        edit.setValueType(type);
        // The bounds are 100 apart so that they differ; rangeRule shows that equal bounds act as
        // no range.
        edit.setRange(minValue, minValue + 100);
        // The qualified call runs QLineEdit's own setText, so the raw text lands unchanged, past
        // whatever NumberEdit's setText does, and value() must then parse it.
        edit.QLineEdit::setText(text);
        QCOMPARE(edit.value(), value);
    }

    // setValue clamps into [min, max]: 31 into 1..28 shows "28", and -5 shows "1". changed fires
    // once even when the start was already 28 and the clamped result is still 28. It does not fire
    // when 15 is given again, so the count follows whether the given value differs from the
    // current one. Bounds of 5 and 5 disable clamping, so 31 is kept.
    void rangeRule_data()
    {
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("given");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("changes");
        QTest::newRow("above the range") << 1.0 << 28.0 << 1.0 << 31.0 << u"28"_s << 1;
        QTest::newRow("below the range") << 1.0 << 28.0 << 5.0 << -5.0 << u"1"_s << 1;
        QTest::newRow("already at the bound") << 1.0 << 28.0 << 28.0 << 31.0 << u"28"_s << 1;
        QTest::newRow("inside") << 1.0 << 28.0 << 1.0 << 15.0 << u"15"_s << 1;
        QTest::newRow("unchanged") << 1.0 << 28.0 << 15.0 << 15.0 << u"15"_s << 0;
        QTest::newRow("equal bounds are no range") << 5.0 << 5.0 << 1.0 << 31.0 << u"31"_s << 1;
    }

    void rangeRule()
    {
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(double, start);
        QFETCH(double, given);
        QFETCH(QString, text);
        QFETCH(int, changes);
        NumberEdit edit;
        edit.setRange(minValue, maxValue);
        edit.setValue(start);
        // Attached after the first setValue, so only the second call is counted.
        QSignalSpy changed(&edit, &NumberEdit::changed);
        edit.setValue(given);
        QCOMPARE(edit.text(), text);
        QCOMPARE(changed.count(), changes);
    }

    // A cursor of -1 selects the whole start text instead of placing the cursor. Refused
    // characters beep once each and leave text and cursor alone. Integer takes signs and digits
    // but no letter or point. Float takes one point and one exponent. Hex takes a to f in either
    // case, so "fAg" keeps "fA". A point is allowed when it replaces a selection that held the
    // only point.
    void typedKeys_data()
    {
        QTest::addColumn<NumberEdit::ValueType>("type");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor"); // -1: the whole text selected
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursorAfter");
        QTest::addColumn<int>("beeps");
        const auto i = NumberEdit::ValueType::Integer;
        const auto f = NumberEdit::ValueType::Float;
        const auto h = NumberEdit::ValueType::Hex;
        QTest::newRow("integer signs and digits")
            << i << u""_s << 0 << u"-5+"_s << u"-5+"_s << 3 << 0;
        QTest::newRow("integer refuses a letter")
            << i << u"12"_s << 2 << u"a"_s << u"12"_s << 2 << 1;
        QTest::newRow("integer refuses a point")
            << i << u"12"_s << 2 << u"."_s << u"12"_s << 2 << 1;
        QTest::newRow("float takes one point")
            << f << u"3"_s << 1 << u".5."_s << u"3.5"_s << 3 << 1;
        QTest::newRow("float takes one exponent")
            << f << u"1"_s << 1 << u"eE"_s << u"1e"_s << 2 << 1;
        QTest::newRow("point replacing the selected one")
            << f << u"3.1"_s << -1 << u"."_s << u"."_s << 1 << 0;
        QTest::newRow("hex letters") << h << u""_s << 0 << u"fAg"_s << u"fA"_s << 2 << 1;
        // With the default two decimals, typing 9 at cursor 3 of "3.14" (before the 4) overwrites
        // the 4, giving "3.19" with the cursor at 4. From cursor 2, "56" overwrites the 1 and then
        // the 4. Once both decimals are filled, a digit at the end or a non-digit inside them is
        // dropped without a beep, unlike a refused key.
        QTest::newRow("digit overwrites a full decimal")
            << f << u"3.14"_s << 3 << u"9"_s << u"3.19"_s << 4 << 0;
        QTest::newRow("digits overwrite in turn")
            << f << u"3.14"_s << 2 << u"56"_s << u"3.56"_s << 4 << 0;
        QTest::newRow("digit past the decimals dropped")
            << f << u"3.14"_s << 4 << u"7"_s << u"3.14"_s << 4 << 0;
        QTest::newRow("other key in the decimals dropped")
            << f << u"3.14"_s << 3 << u"-"_s << u"3.14"_s << 3 << 0;
        // A point typed before the separator moves the cursor behind it (from 0 to 2) without
        // adding a second point, so the following 9 overwrites the first decimal: "3.94".
        QTest::newRow("point jumps behind the separator")
            << f << u"3.14"_s << 0 << u".9"_s << u"3.94"_s << 3 << 0;
        QTest::newRow("whole digits still go in")
            << f << u"3.14"_s << 0 << u"2"_s << u"23.14"_s << 1 << 0;
        QTest::newRow("selection is replaced")
            << f << u"3.14"_s << -1 << u"5"_s << u"5"_s << 1 << 0;
    }

    // NumEdit rather than NumberEdit so that beeps can be counted; keyClicks sends one key press
    // per character of keys.
    void typedKeys()
    {
        QFETCH(NumberEdit::ValueType, type);
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, cursorAfter);
        QFETCH(int, beeps);
        NumEdit edit;
        edit.setValueType(type);
        // This is the unqualified setText, unlike readsText, which calls the QLineEdit one.
        edit.setText(start);
        if (cursor < 0)
            edit.selectAll();
        else
            edit.setCursorPosition(cursor);
        QTest::keyClicks(&edit, keys);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.cursorPosition(), cursorAfter);
        QCOMPARE(edit.beeps, beeps);
    }

    // With the editor disabled and "12" selected, a digit or Backspace beeps once, while Delete,
    // Ctrl+X and Ctrl+V change nothing and make no beep. Up still steps 12 to 13, so disabling the
    // editor leaves arrow steps on.
    void editorDisabledRefusesEditing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        QTest::newRow("digit") << int(Qt::Key_3) << int(Qt::NoModifier) << u"12"_s << 1;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << u"12"_s << 1;
        QTest::newRow("delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << u"12"_s << 0;
        QTest::newRow("cut") << int(Qt::Key_X) << int(Qt::ControlModifier) << u"12"_s << 0;
        QTest::newRow("paste") << int(Qt::Key_V) << int(Qt::ControlModifier) << u"12"_s << 0;
        QTest::newRow("arrow still steps")
            << int(Qt::Key_Up) << int(Qt::NoModifier) << u"13"_s << 0;
    }

    void editorDisabledRefusesEditing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        // The clipboard is preset to "99": a paste would show up in the text, and a cut would
        // replace "99" with "12", which the last compare catches.
        QGuiApplication::clipboard()->setText(u"99"_s);
        NumEdit edit;
        edit.setValue(12);
        edit.setEditorEnabled(false);
        // The whole text is selected so that a cut, a delete or a typed digit would each have
        // something to remove.
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.beeps, beeps);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"99"_s);
    }

    void contextMenuFollowsEditorEnabled_data()
    {
        QTest::addColumn<bool>("editorEnabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }

    // Opens the context menu on a selected "12" with a non-empty clipboard, so Paste, Cut and
    // Delete would all be enabled in a plain line edit. Here they must follow editorEnabled, while
    // Copy stays enabled in both rows.
    void contextMenuFollowsEditorEnabled()
    {
        QFETCH(bool, editorEnabled);
        QGuiApplication::clipboard()->setText(u"99"_s);
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
        w.edit->setValue(12);
        w.edit->setEditorEnabled(editorEnabled);
        w.edit->selectAll();
        // A context-menu event with a mouse reason is sent straight to the edit in place of a
        // right click.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                w.edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.edit, &event);
        // The menu must still be open after sendEvent returns. It is found as the active popup and
        // closed before the compares, so a failing compare does not leave it up.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList enabled;
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            // section() keeps only the part before a tab, dropping any shortcut text in the action
            // caption. The captions are compared through QLineEdit::tr so that translated builds
            // match.
            if (action->isEnabled() && !action->isSeparator())
                enabled << action->text().section(u'\t', 0, 0);
        }
        menu->close();
        QCOMPARE(enabled.contains(QLineEdit::tr("&Paste")), editorEnabled);
        QCOMPARE(enabled.contains(QLineEdit::tr("Cu&t")), editorEnabled);
        QCOMPARE(enabled.contains(QLineEdit::tr("Delete")), editorEnabled);
        QVERIFY(enabled.contains(QLineEdit::tr("&Copy")));
    }

    // A maxValue of 0 means no range; otherwise the range is 1 to maxValue. Up steps by the
    // increment and emits changed and topClicked; Down emits changed and bottomClicked. A Float
    // step of 0.5 from 1 shows "1.50", padded to two decimals. At the top of 1..28, Up still emits
    // changed and topClicked once, but leaves "28" and the modified flag off. A read-only edit
    // only beeps. With arrow keys off the key does nothing, not even a beep.
    void arrowKeys_data()
    {
        QTest::addColumn<NumberEdit::ValueType>("type");
        QTest::addColumn<double>("increment");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("arrowKeys");
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("tops");
        QTest::addColumn<int>("bottoms");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<bool>("modified");
        const auto i = NumberEdit::ValueType::Integer;
        const int up = Qt::Key_Up;
        const int down = Qt::Key_Down;
        QTest::newRow("up") << i << 1.0 << 0.0 << false << true << 5.0 << up << u"6"_s << 1 << 1
                            << 0 << 0 << true;
        QTest::newRow("down") << i << 1.0 << 0.0 << false << true << 5.0 << down << u"4"_s << 1 << 0
                              << 1 << 0 << true;
        QTest::newRow("float step") << NumberEdit::ValueType::Float << 0.5 << 0.0 << false << true
                                    << 1.0 << up << u"1.50"_s << 1 << 1 << 0 << 0 << true;
        QTest::newRow("up at the top of the range") << i << 1.0 << 28.0 << false << true << 28.0
                                                    << up << u"28"_s << 1 << 1 << 0 << 0 << false;
        QTest::newRow("read-only only beeps")
            << i << 1.0 << 0.0 << true << true << 5.0 << up << u"5"_s << 0 << 0 << 0 << 1 << false;
        QTest::newRow("arrow keys off") << i << 1.0 << 0.0 << false << false << 5.0 << up << u"5"_s
                                        << 0 << 0 << 0 << 0 << false;
    }

    void arrowKeys()
    {
        QFETCH(NumberEdit::ValueType, type);
        QFETCH(double, increment);
        QFETCH(double, maxValue);
        QFETCH(bool, readOnly);
        QFETCH(bool, arrowKeys);
        QFETCH(double, start);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, changes);
        QFETCH(int, tops);
        QFETCH(int, bottoms);
        QFETCH(int, beeps);
        QFETCH(bool, modified);
        NumEdit edit;
        edit.setValueType(type);
        edit.setIncrement(increment);
        // setRange(0, 0) gives equal bounds, which rangeRule shows act as no range.
        edit.setRange(maxValue == 0 ? 0 : 1, maxValue);
        edit.setValue(start);
        edit.setReadOnly(readOnly);
        edit.setArrowKeys(arrowKeys);
        QSignalSpy changed(&edit, &NumberEdit::changed);
        QSignalSpy top(&edit, &NumberEdit::topClicked);
        QSignalSpy bottom(&edit, &NumberEdit::bottomClicked);
        QTest::keyClick(&edit, Qt::Key(key));
        QCOMPARE(edit.text(), text);
        QCOMPARE(changed.count(), changes);
        QCOMPARE(top.count(), tops);
        QCOMPARE(bottom.count(), bottoms);
        QCOMPARE(edit.beeps, beeps);
        // This is QLineEdit's modified flag; a real step sets it as a user edit would.
        QCOMPARE(edit.isModified(), modified);
    }

    // For Integer and Hex the increment is rounded to a whole number and never drops below 1. So
    // 2.6 becomes 3, and 0.4 and 0.2 become 1 instead of 0. Float keeps 0.25 as given.
    void incrementIsWholeForWholeTypes_data()
    {
        QTest::addColumn<NumberEdit::ValueType>("type");
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("increment");
        QTest::newRow("integer rounds") << NumberEdit::ValueType::Integer << 2.6 << 3.0;
        QTest::newRow("integer never 0") << NumberEdit::ValueType::Integer << 0.4 << 1.0;
        QTest::newRow("hex never 0") << NumberEdit::ValueType::Hex << 0.2 << 1.0;
        QTest::newRow("float as given") << NumberEdit::ValueType::Float << 0.25 << 0.25;
    }

    void incrementIsWholeForWholeTypes()
    {
        QFETCH(NumberEdit::ValueType, type);
        QFETCH(double, given);
        QFETCH(double, increment);
        NumberEdit edit;
        edit.setValueType(type);
        edit.setIncrement(given);
        QCOMPARE(edit.increment(), increment);
    }

    // On leaving by Tab the text is rewritten, with one changed signal each time. It is clamped
    // into the range (31 into 1..28 gives "28") or cut to the two default decimals ("1.234" gives
    // "1.23"). Text that is already valid is left as typed and emits nothing; this includes "1.2",
    // which has fewer decimals than set and is not padded the way setValue pads.
    void leavingRewritesTheText_data()
    {
        QTest::addColumn<NumberEdit::ValueType>("type");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("changes");
        QTest::newRow("above the range")
            << NumberEdit::ValueType::Integer << 28.0 << u"31"_s << u"28"_s << 1;
        QTest::newRow("inside the range")
            << NumberEdit::ValueType::Integer << 28.0 << u"15"_s << u"15"_s << 0;
        QTest::newRow("too many decimals")
            << NumberEdit::ValueType::Float << 0.0 << u"1.234"_s << u"1.23"_s << 1;
        QTest::newRow("fewer decimals kept")
            << NumberEdit::ValueType::Float << 0.0 << u"1.2"_s << u"1.2"_s << 0;
    }

    void leavingRewritesTheText()
    {
        QFETCH(NumberEdit::ValueType, type);
        QFETCH(double, maxValue);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, changes);
        Window w;
        // The window has to be active so that the Tab key moves keyboard focus on to w.last.
        QVERIFY(QTest::qWaitForWindowActive(&w.widget));
        w.edit->setValueType(type);
        w.edit->setRange(maxValue == 0 ? 0 : 1, maxValue);
        w.edit->setFocus();
        // Pasted, since the keys would not let three decimals in.
        w.edit->QLineEdit::setText(typed);
        // Attached after the raw text is in, so only the rewrite on leaving is counted.
        QSignalSpy changed(w.edit, &NumberEdit::changed);
        QTest::keyClick(w.edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.last);
        QCOMPARE(w.edit->text(), text);
        QCOMPARE(changed.count(), changes);
    }

    // Entering by Tab from w.first selects all of "125" with autoSelect on; with it off, nothing
    // is selected.
    void autoSelectOnEntering_data()
    {
        QTest::addColumn<bool>("autoSelect");
        QTest::addColumn<QString>("selected");
        QTest::newRow("on") << true << u"125"_s;
        QTest::newRow("off") << false << QString();
    }

    void autoSelectOnEntering()
    {
        QFETCH(bool, autoSelect);
        QFETCH(QString, selected);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.widget));
        w.edit->setValue(125);
        w.edit->setAutoSelect(autoSelect);
        w.first->setFocus();
        QTest::keyClick(w.first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.edit);
        QCOMPARE(w.edit->selectedText(), selected);
    }
};

// QTEST_MAIN builds the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestNumberEdit)
#include "tst_numberedit.moc"
