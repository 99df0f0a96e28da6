/*
 * Tests the window that edits the four sale-price names kept in a names file inside a temporary
 * folder, and the dialog that raises chosen sale prices of goods. Each test writes or removes that
 * file, opens a dialog on the folder, drives its controls by object name through control<>(), and
 * checks the file, the goods table and the messages recorded by ScriptedPrompt. Price tests first
 * build a Shop, which points the shared Database at a test database for its lifetime. Shop is
 * declared before the dialog, so it is destroyed after it.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/data/Database.h"
#include "core/masterdata/SalePriceNames.h"
#include "gui/controls/NumberEdit.h"
#include "gui/masterdata/PriceAdjustmentDialog.h"
#include "gui/records/SalePriceNamesDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Prices = QList<double>;

// The sale-price names window over defItem.dat and the price adjustment
// dialog over the goods table.
class TestPriceDialogs : public QObject
{
    Q_OBJECT

private:
    // One temporary directory serves every test of this object; its path is handed to both dialogs
    // as the folder that holds the names file.
    QTemporaryDir m_folder;

    // The path comes from SalePriceNames::filePath, so the tests read and write the same file the
    // dialogs use.
    QString file() const { return SalePriceNames::filePath(m_folder.path()); }

    void store(const QByteArray &bytes) const
    {
        QFile out(file());
        // Truncate makes a shorter content replace the old file whole, with no tail of earlier
        // bytes; a failed QVERIFY only returns from this helper, but the test is still marked
        // failed.
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(bytes), bytes.size());
    }

    QByteArray stored() const
    {
        QFile in(file());
        // A missing file reads as an empty array, so the "no file" row compares equal to its empty
        // content.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // Ties a test database, a scripted prompt and the shared Database pointer to one scope.
    struct Shop
    {
        TestShop shop;
        ScriptedPrompt prompt;
        Shop() { Database::setShared(&shop.db()); }
        // Clearing the shared pointer leaves nothing pointing at the database that is destroyed
        // with this Shop.
        ~Shop() { Database::setShared(nullptr); }

        // The prices list must hold at least four entries; every row gets category '1' and a name
        // built from the id.
        void addGoods(const QString &id, double inprice, const Prices &prices, bool stopped,
                      bool special)
        {
            shop.db().execute(u"insert into goodsinfo(goodsid,goodsname,categoryid,inprice,"
                              "saleprice1,saleprice2,saleprice3,saleprice4,isstop,isspec) "
                              "values(:id,:n,'1',:ip,:s1,:s2,:s3,:s4,:st,:sp)"_s,
                              {id, u"商品"_s + id, inprice, prices[0], prices[1], prices[2],
                               prices[3], stopped, special});
        }

        Prices pricesOf(const QString &id)
        {
            const auto rs = shop.db().query(u"select saleprice1,saleprice2,saleprice3,saleprice4 "
                                            "from goodsinfo where goodsid=:id"_s,
                                            {id});
            Prices prices;
            // With no matching row the loop never runs and an empty list is returned. Each price
            // is rounded to two decimals, so a computed 32.0000001 compares equal to 32.
            for (int i = 1; !rs.isEmpty() && i <= 4; ++i)
                prices << qRound(rs.number(u"saleprice%1"_s.arg(i)) * 100) / 100.0;
            return prices;
        }
    };

    // Captions come from CheckBox1 to CheckBox4 in that order, one per sale price.
    static QStringList boxCaptions(const QDialog &dialog)
    {
        QStringList captions;
        for (int i = 1; i <= 4; ++i)
            captions << control<QCheckBox>(dialog, u"CheckBox%1"_s.arg(i))->text();
        return captions;
    }

private slots:
    // Qt Test calls init before every test function and every data row, so a row without content
    // really starts with no file.
    void init()
    {
        QVERIFY(m_folder.isValid());
        QFile::remove(file());
    }

    // --- sale-price names ---------------------------------------------------

    void namesWindowProposes_data()
    {
        // An empty content means no file is written at all.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("proposals");
        QTest::newRow("no file") << QByteArray()
                                 << QStringList{u"售价一"_s, u"售价二"_s, u"售价三"_s, u"售价四"_s};
        // The keys are out of order and saleprice3 is absent: names land by key, and the absent
        // key leaves its edit empty instead of taking the default.
        QTest::newRow("the file's names")
            << u"saleprice2=会员价\r\nsaleprice1=零售价\r\nsaleprice4=批发价\r\n"_s.toUtf8()
            << QStringList{u"零售价"_s, u"会员价"_s, QString(), u"批发价"_s};
    }

    void namesWindowProposes()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, proposals);
        // Skipping store keeps the file absent, not empty.
        if (!content.isEmpty())
            store(content);
        ScriptedPrompt prompt;
        SalePriceNamesDialog dialog(m_folder.path());
        QCOMPARE(dialog.objectName(), u"TPriceItemDefFrm"_s);
        QCOMPARE(dialog.windowTitle(), u"项目自定义"_s);
        QStringList shown;
        for (int i = 1; i <= 4; ++i)
            shown << control<QLineEdit>(dialog, u"Edit%1"_s.arg(i))->text();
        QCOMPARE(shown, proposals);
        // Opening the window must not show any message.
        QVERIFY(prompt.shown.isEmpty());
    }

    void namesWindowWritesTheFileAndCloses()
    {
        // The existing file is replaced as a whole by the save.
        store("saleprice1=A\r\nsaleprice2=B\r\nsaleprice3=C\r\nsaleprice4=D\r\n");
        ScriptedPrompt prompt;
        SalePriceNamesDialog dialog(m_folder.path());
        // The first name has spaces around it; the stored file holds it trimmed.
        const QStringList names{u" 零售价 "_s, u"会员价"_s, u"批发价"_s, u"员工价"_s};
        for (int i = 0; i < 4; ++i)
            control<QLineEdit>(dialog, u"Edit%1"_s.arg(i + 1))->setText(names.at(i));
        control<QPushButton>(dialog, u"BitBtn1"_s)->click();

        // Written in key order, UTF-8, with CRLF line ends.
        QCOMPARE(stored(), u"saleprice1=零售价\r\nsaleprice2=会员价\r\n"
                           "saleprice3=批发价\r\nsaleprice4=员工价\r\n"_s.toUtf8());
        QCOMPARE(prompt.texts(), QStringList{u"保存完成，重启相应窗口设置生效！"_s});
        QCOMPARE(prompt.shown.first().icon, Prompt::Icon::Information);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A blank name is refused; the file stays as it was (or absent) and the
    // window stays open.
    void namesWindowRefusesABlank_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("blank");
        QTest::newRow("file kept, first blank")
            << QByteArray("saleprice1=A\r\nsaleprice2=B\r\nsaleprice3=C\r\nsaleprice4=D\r\n") << 1;
        QTest::newRow("file kept, last blank")
            << QByteArray("saleprice1=A\r\nsaleprice2=B\r\nsaleprice3=C\r\nsaleprice4=D\r\n") << 4;
        QTest::newRow("no file made") << QByteArray() << 3;
    }

    void namesWindowRefusesABlank()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, blank);
        if (!content.isEmpty())
            store(content);
        ScriptedPrompt prompt;
        SalePriceNamesDialog dialog(m_folder.path());
        // The window is shown so that the later isVisible check proves it stayed open.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A name made only of spaces counts as blank.
        control<QLineEdit>(dialog, u"Edit%1"_s.arg(blank))->setText(u"  "_s);
        control<QPushButton>(dialog, u"BitBtn1"_s)->click();

        QCOMPARE(prompt.texts(), QStringList{u"请填写完整！"_s});
        QCOMPARE(prompt.shown.first().icon, Prompt::Icon::Error);
        // The file exists after the refusal only when the row wrote one beforehand.
        QCOMPARE(QFile::exists(file()), !content.isEmpty());
        QCOMPARE(stored(), content);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.result() != QDialog::Accepted);
    }

    // --- price adjustment ---------------------------------------------------

    // The price boxes carry the names of defItem.dat by key; a key missing
    // from the file leaves its box without a caption.
    void adjustmentCaptions_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("captions");
        // Without a file the default captions differ from the names window's defaults.
        QTest::newRow("no file") << QByteArray()
                                 << QStringList{u"售价1"_s, u"售价2"_s, u"售价3"_s, u"售价4"_s};
        // saleprice4 is missing from the file, so the fourth box gets an empty caption.
        QTest::newRow("by key, one missing")
            << u"saleprice3=批发价\r\nsaleprice1=零售价\r\nsaleprice2=会员价\r\n"_s.toUtf8()
            << QStringList{u"零售价"_s, u"会员价"_s, u"批发价"_s, QString()};
    }

    void adjustmentCaptions()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, captions);
        if (!content.isEmpty())
            store(content);
        ScriptedPrompt prompt;
        PriceAdjustmentDialog dialog(m_folder.path());
        QCOMPARE(boxCaptions(dialog), captions);
        QCOMPARE(dialog.objectName(), u"TGoodsTJFrm"_s);
        QCOMPARE(dialog.windowTitle(), u"商品调价"_s);
        QCOMPARE(control<QCheckBox>(dialog, u"CheckBox5"_s)->text(), u"对停用商品不调价"_s);
        QCOMPARE(control<QCheckBox>(dialog, u"CheckBox6"_s)->text(), u"对特价商品不调价"_s);
        // The percentage starts at zero.
        QCOMPARE(control<NumberEdit>(dialog, u"VelNumEdit1"_s)->value(), 0.0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A fixed border: the user cannot resize it.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(prompt.shown.isEmpty());
    }

    // Goods "plain", "stopped" and "special" all at purchase price 20 and sale
    // prices 30, 25, 28, 26; 10 % on 售价1 and 售价3 gives 32 and 30 to the
    // goods the options leave in.
    void adjustmentRaisesTheChosenPrices_data()
    {
        QTest::addColumn<bool>("leaveStopped");
        QTest::addColumn<bool>("leaveSpecial");
        QTest::addColumn<QStringList>("changed");
        QTest::newRow("no option")
            << false << false << QStringList{u"plain"_s, u"stopped"_s, u"special"_s};
        QTest::newRow("stopped goods left")
            << true << false << QStringList{u"plain"_s, u"special"_s};
        QTest::newRow("special goods left")
            << false << true << QStringList{u"plain"_s, u"stopped"_s};
    }

    void adjustmentRaisesTheChosenPrices()
    {
        QFETCH(bool, leaveStopped);
        QFETCH(bool, leaveSpecial);
        QFETCH(QStringList, changed);
        Shop s;
        // With purchase price 20, a 10 % raise adds 2: 30 becomes 32 and 28 becomes 30.
        const Prices before{30, 25, 28, 26};
        s.addGoods(u"plain"_s, 20, before, false, false);
        s.addGoods(u"stopped"_s, 20, before, true, false);
        s.addGoods(u"special"_s, 20, before, false, true);
        PriceAdjustmentDialog dialog(m_folder.path());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        control<NumberEdit>(dialog, u"VelNumEdit1"_s)->setValue(10);
        control<QCheckBox>(dialog, u"CheckBox1"_s)->setChecked(true);
        control<QCheckBox>(dialog, u"CheckBox3"_s)->setChecked(true);
        control<QCheckBox>(dialog, u"CheckBox5"_s)->setChecked(leaveStopped);
        control<QCheckBox>(dialog, u"CheckBox6"_s)->setChecked(leaveSpecial);
        // The answer is queued before the click because the prompt takes its reply from this queue
        // when the confirmation question appears.
        s.prompt.answers.enqueue(true);
        control<QPushButton>(dialog, u"BitBtn1"_s)->click();

        QCOMPARE(s.prompt.texts(), (QStringList{u"确定进行商品调价吗？"_s, u"调价完成！"_s}));
        QCOMPARE(s.prompt.shown.first().kind, u"question"_s);
        QCOMPARE(s.prompt.shown.last().icon, Prompt::Icon::Information);
        for (const QString &goods : {u"plain"_s, u"stopped"_s, u"special"_s}) {
            // Goods excluded by an option must keep every price untouched.
            const Prices expected = changed.contains(goods) ? Prices{32, 25, 30, 26} : before;
            QVERIFY2(s.pricesOf(goods) == expected, qPrintable(goods));
        }
        // It stays open, and a second press applies again.
        QVERIFY(dialog.isVisible());
        s.prompt.answers.enqueue(true);
        control<QPushButton>(dialog, u"BitBtn1"_s)->click();
        // The second press adds 2 again, from 32 to 34 and from 30 to 32. That shows the raise is
        // taken from the purchase price; 10 % of 32 would have given 35.2.
        QCOMPARE(s.pricesOf(u"plain"_s), (Prices{34, 25, 32, 26}));
    }

    // Nothing changes when the question is answered No or no price is ticked.
    void adjustmentRefused_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QStringList>("texts");
        const QString question = u"确定进行商品调价吗？"_s;
        // Answering No stops before anything else is checked.
        QTest::newRow("answered no") << false << true << QStringList{question};
        // The question comes first, and the refusal for no ticked price only comes after Yes.
        QTest::newRow("no price ticked")
            << true << false << QStringList{question, u"请选择调价内容！"_s};
    }

    void adjustmentRefused()
    {
        QFETCH(bool, answer);
        QFETCH(bool, ticked);
        QFETCH(QStringList, texts);
        Shop s;
        s.addGoods(u"plain"_s, 20, {30, 25, 28, 26}, false, false);
        PriceAdjustmentDialog dialog(m_folder.path());
        control<NumberEdit>(dialog, u"VelNumEdit1"_s)->setValue(10);
        // Only the second box is touched; the other price boxes stay unticked.
        control<QCheckBox>(dialog, u"CheckBox2"_s)->setChecked(ticked);
        s.prompt.answers.enqueue(answer);
        control<QPushButton>(dialog, u"BitBtn1"_s)->click();

        QCOMPARE(s.prompt.texts(), texts);
        // The error icon is checked only for the row where a refusal follows the question.
        if (texts.size() > 1)
            QCOMPARE(s.prompt.shown.last().icon, Prompt::Icon::Error);
        QCOMPARE(s.pricesOf(u"plain"_s), (Prices{30, 25, 28, 26}));
    }

    // A database that refuses the update is shown as an error, never as done.
    void adjustmentShowsADatabaseError()
    {
        Shop s;
        // Renaming the table makes the update fail inside the database.
        s.shop.db().execute(u"alter table goodsinfo rename to goodsinfo_gone"_s);
        PriceAdjustmentDialog dialog(m_folder.path());
        control<QCheckBox>(dialog, u"CheckBox1"_s)->setChecked(true);
        s.prompt.answers.enqueue(true);
        control<QPushButton>(dialog, u"BitBtn1"_s)->click();

        // Exactly two messages are expected: the question and the error.
        QCOMPARE(s.prompt.shown.size(), 2);
        QCOMPARE(s.prompt.shown.last().icon, Prompt::Icon::Error);
        QVERIFY(!s.prompt.texts().contains(u"调价完成！"_s));
        // The error text names the table, so the database's own message reaches the user.
        QVERIFY(s.prompt.lastText().contains(u"goodsinfo"_s, Qt::CaseInsensitive));
    }
};

QTEST_MAIN(TestPriceDialogs)
#include "tst_pricedialogs.moc"
