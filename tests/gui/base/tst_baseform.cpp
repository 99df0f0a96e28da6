/*
 * Widget tests for BaseForm, a dialog base, and RequiredRight, which ties controls and actions to
 * rights held by Session. moveOnEnter makes Return move focus through a list of edits instead of
 * pressing the default button. Escape rejects the form. The static clearInputs empties the text
 * edits under a widget and leaves other inputs alone. RequiredRight::set tags a widget or action
 * with a right, and apply walks a window and enables each tagged item by the rights of the current
 * login, so login must come before apply.
 */
#include "core/app/Session.h"
#include "gui/base/BaseForm.h"
#include "gui/base/RequiredRight.h"
#include "gui/controls/LabeledEdit.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

class TestBaseForm : public QObject
{
    Q_OBJECT

private slots:
    void enterMovesToTheNextControl()
    {
        BaseForm form;
        auto *layout = new QVBoxLayout(&form);
        auto *first = new QLineEdit(&form);
        auto *second = new QLineEdit(&form);
        auto *ok = new QPushButton(u"确定"_s, &form);
        ok->setDefault(true);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(ok);
        // Return moves focus only from the edits listed here, in list order.
        form.moveOnEnter({first, second});
        bool pressed = false;
        connect(ok, &QPushButton::clicked, this, [&pressed] { pressed = true; });
        form.show();
        // Key clicks and focus checks need the window to be active first.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), second);
        QVERIFY(!pressed); // Enter was taken by the move, not by the default button
    }

    void escapeCloses()
    {
        BaseForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        // Escape rejects the dialog rather than just hiding it.
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }

    void clearInputsEmptiesEditsOnly()
    {
        BaseForm form;
        auto *plain = new QLineEdit(u"x"_s, &form);
        auto *labelled = new LabeledEdit(u"名称："_s, &form);
        labelled->setText(u"可乐"_s);
        auto *memo = new QPlainTextEdit(u"备注"_s, &form);
        auto *spin = new QSpinBox(&form);
        spin->setValue(5);
        // clearInputs works on the children of the widget passed in.
        BaseForm::clearInputs(&form);
        QVERIFY(plain->text().isEmpty());
        QVERIFY(labelled->text().isEmpty());
        // The caption of a LabeledEdit is not an input and keeps its text.
        QCOMPARE(labelled->caption(), u"名称："_s);
        QVERIFY(memo->toPlainText().isEmpty());
        // Spin boxes are not emptied or reset.
        QCOMPARE(spin->value(), 5);
    }

    void rightsEnableGuardedControls_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<bool>("saleEnabled");
        QTest::addColumn<bool>("menuEnabled");
        // The string "101" in the rights list is what enables controls tagged with
        // Right::FrontDeskSale.
        QTest::newRow("holds 101") << QStringList{u"101"_s} << true << true;
        QTest::newRow("lacks 101") << QStringList{u"102"_s} << false << false;
    }

    void rightsEnableGuardedControls()
    {
        QFETCH(QStringList, rights);
        QFETCH(bool, saleEnabled);
        QFETCH(bool, menuEnabled);
        QWidget window;
        auto *sale = new QPushButton(u"前台POS销售"_s, &window);
        RequiredRight::set(sale, Right::FrontDeskSale);
        auto *plain = new QPushButton(u"修改密码"_s, &window);
        plain->setEnabled(false); // a control that requires no right is never touched
        auto *menu = new QMenu(&window);
        QAction *item = menu->addAction(u"前台POS销售"_s);
        RequiredRight::set(item, Right::FrontDeskSale);

        // apply reads the rights at the moment it runs, so the results hold after reset. reset
        // stops this login from leaking into later rows.
        Session::login(u"001"_s, u"收银员"_s, rights);
        RequiredRight::apply(&window);
        Session::reset();
        QCOMPARE(sale->isEnabled(), saleEnabled);
        QCOMPARE(item->isEnabled(), menuEnabled);
        QVERIFY(!plain->isEnabled());
    }
};

QTEST_MAIN(TestBaseForm)
#include "tst_baseform.moc"
