/*
 * Runs each case over both NumberEdit and MoneyEdit through a factory column. It covers the
 * disableFocus property, which keeps keyboard and mouse focus away, and BaseForm::clearInputs,
 * which resets either edit alongside a plain line edit.
 */
#include "gui/base/BaseForm.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"

#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace smpos;

using EditFactory = std::function<NumberEditBase *(QWidget *)>;
// Declared as a metatype so that a std::function can be stored in a QTest data column.
Q_DECLARE_METATYPE(EditFactory)

// What the numeric and the money edit share through their common base.
class TestNumberEditBase : public QObject
{
    Q_OBJECT

private slots:
    void disableFocusKeepsTheFocusAway_data()
    {
        QTest::addColumn<EditFactory>("make");
        QTest::newRow("numeric edit")
            << EditFactory([](QWidget *parent) { return new NumberEdit(parent); });
        QTest::newRow("money edit")
            << EditFactory([](QWidget *parent) { return new MoneyEdit(parent); });
    }

    void disableFocusKeepsTheFocusAway()
    {
        QFETCH(EditFactory, make);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *first = new QLineEdit(&window);
        NumberEditBase *display = make(&window);
        auto *last = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(display);
        layout->addWidget(last);
        // setProperty returns true only for a declared Q_PROPERTY, so this also checks that
        // disableFocus is one.
        QVERIFY(display->setProperty("disableFocus", true));
        QVERIFY(display->disableFocus());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // Tab and Backtab skip the display both ways, and a click or setFocus leaves it unfocused.
        // Turning the property off lets a click focus it again.
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), last);
        QTest::keyClick(last, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), first);

        QTest::mouseClick(display, Qt::LeftButton);
        QVERIFY(!display->hasFocus());
        display->setFocus();
        QVERIFY(!display->hasFocus());

        display->setDisableFocus(false);
        QTest::mouseClick(display, Qt::LeftButton);
        QVERIFY(display->hasFocus());
    }

    void clearInputsResetsBothEdits()
    {
        BaseForm form;
        auto *number = new NumberEdit(&form);
        number->setValueType(NumberEdit::ValueType::Float);
        number->setValue(3.5);
        auto *money = new MoneyEdit(&form);
        money->setValue(12.5);
        auto *plain = new QLineEdit(u"x"_s, &form);

        // The Float edit goes to 0 shown as "0.00". The money edit goes to 0 with an empty text,
        // while shownText still reads "￥0.00". The plain line edit is emptied too.
        BaseForm::clearInputs(&form);

        QCOMPARE(number->value(), 0.0);
        QCOMPARE(number->text(), u"0.00"_s);
        QCOMPARE(money->value(), 0.0);
        QCOMPARE(money->text(), QString());
        QCOMPARE(money->shownText(), u"￥0.00"_s);
        QVERIFY(plain->text().isEmpty());
    }
};

QTEST_MAIN(TestNumberEditBase)
#include "tst_numbereditbase.moc"
