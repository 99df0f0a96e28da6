#include "ScriptedPrompt.h"

#include "app/StationSettings.h"
#include "controls/MoneyEdit.h"
#include "documents/LineEditDialog.h"
#include "documents/SettlementDialog.h"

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
    QTemporaryDir m_dir;
    std::unique_ptr<StationSettings> m_settings;

    static void typeInto(MoneyEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

private slots:
    void init()
    {
        m_settings = std::make_unique<StationSettings>(m_dir.filePath(u"setup.ini"_s), m_dir.path());
        StationSettings::setCurrent(m_settings.get());
    }

    void cleanup()
    {
        StationSettings::setCurrent(nullptr);
        m_settings.reset();
    }

    void settlementWording_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("dueLabel");
        QTest::addColumn<QString>("paidLabel");
        QTest::newRow("receipt") << 0 << u"收款操作："_s << u"应收金额："_s << u"实收金额："_s;
        QTest::newRow("payment") << 1 << u"付款操作"_s << u"应付金额："_s << u"实付金额："_s;
    }

    void settlementWording()
    {
        QFETCH(int, tag);
        QFETCH(QString, caption);
        QFETCH(QString, dueLabel);
        QFETCH(QString, paidLabel);
        SettlementDialog dialog;
        dialog.setTag(tag);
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
        SettlementDialog dialog;
        dialog.setAmountDue(58.5);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(!dialog.CheckBox1->isEnabled()); // no credit sales in this shop

        typeInto(dialog.ATCurrencyEdit2, u"50"_s);
        QCOMPARE(dialog.ATCurrencyEdit3->value(), -8.5);
        dialog.BitBtn1->click();
        QCOMPARE(prompt.lastText(), u"实收金额小于应收金额，不能继续，请确认金额后继续！"_s);
        QCOMPARE(prompt.shown.last().title, u"系统提示"_s);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.ATCurrencyEdit2->hasFocus());

        typeInto(dialog.ATCurrencyEdit2, u"100"_s);
        QCOMPARE(dialog.ATCurrencyEdit3->value(), 41.5);
        dialog.BitBtn1->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.amountPaid(), 100.0);
        QCOMPARE(prompt.shown.size(), 1);
    }

    void creditSaleSettlesShort()
    {
        ScriptedPrompt prompt;
        m_settings->allowCreditSale = true;
        SettlementDialog dialog;
        dialog.setAmountDue(30);
        dialog.show();
        QVERIFY(dialog.CheckBox1->isEnabled());
        dialog.CheckBox1->setChecked(true);
        dialog.BitBtn1->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.restIsOwed());
        QVERIFY(prompt.shown.isEmpty());
    }

    void exactPaymentIsNotRefusedByRounding()
    {
        ScriptedPrompt prompt;
        SettlementDialog dialog;
        dialog.setAmountDue(0.1 + 0.2); // 0.30000000000000004
        dialog.show();
        typeInto(dialog.ATCurrencyEdit2, u"0.3"_s);
        dialog.BitBtn1->click();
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
        typeInto(dialog.ATC_price2, u"8.46"_s);
        QCOMPARE(dialog.Cne_rabate->value(), 0.85);

        // A new price keeps the discount and moves the unit price.
        typeInto(dialog.ATC_price, u"20"_s);
        QCOMPARE(dialog.ATC_price2->value(), 17.0);

        // A typed discount moves the unit price.
        typeInto(dialog.Cne_rabate, u"0.5"_s);
        QCOMPARE(dialog.ATC_price2->value(), 10.0);

        // A unit price above the price means no discount.
        typeInto(dialog.ATC_price2, u"25"_s);
        QCOMPARE(dialog.Cne_rabate->value(), 1.0);
        QCOMPARE(dialog.Cne_Num->value(), 2.0);
    }

    void lineEditorUsesTheShopsDecimals()
    {
        m_settings->decimalPlaces = 3;
        LineEditDialog dialog;
        QCOMPARE(dialog.Cne_Num->decimals(), 3);
        QCOMPARE(dialog.ATC_price2->decimals(), 3);
        QCOMPARE(dialog.Cne_rabate->decimals(), 2);
    }
};

QTEST_MAIN(TestBillDialogs)
#include "tst_billdialogs.moc"
