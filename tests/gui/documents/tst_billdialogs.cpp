/*
 * Tests the settlement dialog and the line editor by driving their named child controls as a user
 * would. The settlement tests check the wording for each direction, the change shown as the paid
 * amount is typed, the refusal of a short payment, credit sales and a floating-point edge case.
 * The line editor tests check how quantity, price, discount and unit price follow each other,
 * including a price of zero, and which decimals each box takes from the station settings. Each
 * test function gets fresh station settings from init, and cleanup withdraws them.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"

#include "core/app/StationSettings.h"
#include "gui/bills/LineEditDialog.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/documents/SettlementDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The settlement dialog and the line editor.
class TestBillDialogs : public QObject
{
    Q_OBJECT

private:
    // One temporary folder serves the whole test object; each init builds its settings file inside
    // it.
    QTemporaryDir m_dir;
    std::unique_ptr<StationSettings> m_settings;

    // Selecting all before the key clicks makes the typed text replace the box's value instead of
    // adding to it, and it goes through the keyboard path a user's typing takes.
    static void typeInto(MoneyEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

private slots:
    // Registered as the current settings so that the dialogs built inside the test read them;
    // tests change fields on m_settings before building a dialog.
    void init()
    {
        m_settings =
            std::make_unique<StationSettings>(m_dir.filePath(u"setup.ini"_s), m_dir.path());
        StationSettings::setCurrent(m_settings.get());
    }

    // The current pointer is cleared before the settings object is destroyed, so nothing is left
    // pointing at freed settings between test functions.
    void cleanup()
    {
        StationSettings::setCurrent(nullptr);
        m_settings.reset();
    }

    void settlementWording_data()
    {
        QTest::addColumn<SettlementDialog::Direction>("direction");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("dueLabel");
        QTest::addColumn<QString>("paidLabel");
        QTest::newRow("receipt") << SettlementDialog::Receive << u"收款操作："_s << u"应收金额："_s
                                 << u"实收金额："_s;
        QTest::newRow("payment") << SettlementDialog::Pay << u"付款操作"_s << u"应付金额："_s
                                 << u"实付金额："_s;
    }

    // Collects every label's text and only checks that the due and paid captions are among them,
    // so other labels and their order don't matter.
    void settlementWording()
    {
        QFETCH(SettlementDialog::Direction, direction);
        QFETCH(QString, caption);
        QFETCH(QString, dueLabel);
        QFETCH(QString, paidLabel);
        SettlementDialog dialog(direction);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), caption);
        QStringList labels;
        for (QLabel *label : dialog.findChildren<QLabel *>())
            labels << label->text();
        QVERIFY(labels.contains(dueLabel));
        QVERIFY(labels.contains(paidLabel));
    }

    void settlementComputesChangeAndRefusesShortPayment()
    {
        ScriptedPrompt prompt;
        SettlementDialog dialog(SettlementDialog::Receive);
        dialog.setAmountDue(58.5);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(!control<QCheckBox>(dialog, u"CheckBox1"_s)
                     ->isEnabled()); // no credit sales in this shop

        // With 58.5 due, typing 50 paid gives a change of 50 − 58.5 = −8.5 in the third box.
        typeInto(control<MoneyEdit>(dialog, u"ATCurrencyEdit2"_s), u"50"_s);
        QCOMPARE(control<MoneyEdit>(dialog, u"ATCurrencyEdit3"_s)->value(), -8.5);
        // A short payment keeps the dialog open, shows one error prompt and puts the focus back on
        // the paid box.
        control<QPushButton>(dialog, u"BitBtn1"_s)->click();
        QCOMPARE(prompt.lastText(), u"实收金额小于应收金额，不能继续，请确认金额后继续！"_s);
        QCOMPARE(prompt.shown.last().title, u"系统提示"_s);
        QVERIFY(dialog.isVisible());
        QVERIFY(control<MoneyEdit>(dialog, u"ATCurrencyEdit2"_s)->hasFocus());

        typeInto(control<MoneyEdit>(dialog, u"ATCurrencyEdit2"_s), u"100"_s);
        // 100 − 58.5 = 41.5 of change; this time OK accepts.
        QCOMPARE(control<MoneyEdit>(dialog, u"ATCurrencyEdit3"_s)->value(), 41.5);
        control<QPushButton>(dialog, u"BitBtn1"_s)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.amountPaid(), 100.0);
        // Only the earlier refusal was shown; the accepted payment raises no prompt.
        QCOMPARE(prompt.shown.size(), 1);
    }

    // With credit sales allowed, the box is enabled, and ticking it accepts a payment of nothing
    // against 30 due without any prompt, marking the rest as owed.
    void creditSaleSettlesShort()
    {
        ScriptedPrompt prompt;
        m_settings->allowCreditSale = true;
        SettlementDialog dialog(SettlementDialog::Receive);
        dialog.setAmountDue(30);
        dialog.show();
        QVERIFY(control<QCheckBox>(dialog, u"CheckBox1"_s)->isEnabled());
        control<QCheckBox>(dialog, u"CheckBox1"_s)->setChecked(true);
        control<QPushButton>(dialog, u"BitBtn1"_s)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.restIsOwed());
        QVERIFY(prompt.shown.isEmpty());
    }

    // The due amount is a hair above 0.3, so a strict paid < due comparison would refuse 0.3; the
    // dialog has to accept it.
    void exactPaymentIsNotRefusedByRounding()
    {
        ScriptedPrompt prompt;
        SettlementDialog dialog(SettlementDialog::Receive);
        dialog.setAmountDue(0.1 + 0.2); // 0.30000000000000004
        dialog.show();
        typeInto(control<MoneyEdit>(dialog, u"ATCurrencyEdit2"_s), u"0.3"_s);
        control<QPushButton>(dialog, u"BitBtn1"_s)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void lineEditorLinksPriceDiscountAndUnitPrice()
    {
        LineEditDialog dialog;
        QCOMPARE(dialog.windowTitle(), u"修改商品数量价格"_s);
        dialog.setLine(2, 1, 10, 10);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        // A typed unit price gives the discount it stands for.
        typeInto(control<MoneyEdit>(dialog, u"ATC_price2"_s), u"8.46"_s);
        // The unit price 8.46 over the price 10 is 0.846, shown as 0.85 in the discount box's two
        // decimals.
        QCOMPARE(control<MoneyEdit>(dialog, u"Cne_rabate"_s)->value(), 0.85);

        // A new price keeps the discount and moves the unit price.
        typeInto(control<MoneyEdit>(dialog, u"ATC_price"_s), u"20"_s);
        // 20 × 0.85 = 17, so the new unit price uses the rounded discount shown, not 0.846 (which
        // would give 16.92).
        QCOMPARE(control<MoneyEdit>(dialog, u"ATC_price2"_s)->value(), 17.0);

        // A typed discount moves the unit price.
        typeInto(control<MoneyEdit>(dialog, u"Cne_rabate"_s), u"0.5"_s);
        // 20 × 0.5 = 10.
        QCOMPARE(control<MoneyEdit>(dialog, u"ATC_price2"_s)->value(), 10.0);

        // A unit price above the price means no discount.
        typeInto(control<MoneyEdit>(dialog, u"ATC_price2"_s), u"25"_s);
        // 25 over 20 would be 1.25; the discount is held at 1 and the quantity of 2 stays as set.
        QCOMPARE(control<MoneyEdit>(dialog, u"Cne_rabate"_s)->value(), 1.0);
        QCOMPARE(control<MoneyEdit>(dialog, u"Cne_Num"_s)->value(), 2.0);
    }

    void lineEditorWithAPriceOfZero()
    {
        // Free goods: a unit price typed over a price of 0 must not divide by it.
        LineEditDialog dialog;
        // The price is 0, so no discount can be taken from a typed unit price: the discount stays
        // 1 and the typed 5 is kept.
        dialog.setLine(1, 1, 0, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        typeInto(control<MoneyEdit>(dialog, u"ATC_price2"_s), u"5"_s);
        QCOMPARE(control<MoneyEdit>(dialog, u"Cne_rabate"_s)->value(), 1.0);
        QCOMPARE(control<MoneyEdit>(dialog, u"ATC_price2"_s)->value(), 5.0);
        typeInto(control<MoneyEdit>(dialog, u"Cne_rabate"_s), u"0.5"_s);
        // The discount applied to the price of 0 gives a unit price of 0, and the discount must
        // stay finite.
        QCOMPARE(control<MoneyEdit>(dialog, u"ATC_price2"_s)->value(), 0.0);
        QVERIFY(qIsFinite(control<MoneyEdit>(dialog, u"Cne_rabate"_s)->value()));
    }

    // The quantity and unit price boxes take the shop's 3 decimals; the discount box stays at 2
    // whatever the setting.
    void lineEditorUsesTheShopsDecimals()
    {
        m_settings->decimalPlaces = 3;
        LineEditDialog dialog;
        QCOMPARE(control<MoneyEdit>(dialog, u"Cne_Num"_s)->decimals(), 3);
        QCOMPARE(control<MoneyEdit>(dialog, u"ATC_price2"_s)->decimals(), 3);
        QCOMPARE(control<MoneyEdit>(dialog, u"Cne_rabate"_s)->decimals(), 2);
    }
};

QTEST_MAIN(TestBillDialogs)
#include "tst_billdialogs.moc"
