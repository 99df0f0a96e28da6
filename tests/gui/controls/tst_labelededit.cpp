/*
 * Checks LabeledEdit, a caption label paired with a QLineEdit. The caption is set by constructor
 * or setCaption. Text typed into the inner edit is relayed with one textChanged per change.
 * setDisableFocus keeps the edit out of both Tab order and mouse focus until it is turned off
 * again.
 */
#include "gui/controls/LabeledEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

class TestLabeledEdit : public QObject
{
    Q_OBJECT

private slots:
    void captionAndText()
    {
        LabeledEdit edit(u"操作员编号："_s);
        QCOMPARE(edit.editLabel()->text(), u"操作员编号："_s);
        edit.setCaption(u"编号："_s);
        QCOMPARE(edit.caption(), u"编号："_s);
        QSignalSpy changed(&edit, &LabeledEdit::textChanged);
        QTest::keyClicks(edit.lineEdit(), u"001"_s);
        QCOMPARE(edit.text(), u"001"_s);
        // Three typed characters give three textChanged signals.
        QCOMPARE(changed.count(), 3);
    }

    void disabledFocusIsNeverReached()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *first = new QLineEdit(&window);
        auto *display = new LabeledEdit(u"应收金额："_s, &window);
        auto *last = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(display);
        layout->addWidget(last);
        display->setDisableFocus(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        // Tab skips the whole LabeledEdit and lands on last.
        QCOMPARE(QApplication::focusWidget(), last);

        QTest::mouseClick(display->lineEdit(), Qt::LeftButton);
        // A click does not give it focus either.
        QVERIFY(!display->lineEdit()->hasFocus());

        display->setDisableFocus(false);
        QTest::mouseClick(display->lineEdit(), Qt::LeftButton);
        // Turning the flag off restores focus by mouse.
        QVERIFY(display->lineEdit()->hasFocus());
    }
};

QTEST_MAIN(TestLabeledEdit)
#include "tst_labelededit.moc"
