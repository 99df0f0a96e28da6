#include "StoredMoney.h"
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/DocumentNumber.h"
#include "core/documents/DocumentWriter.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
const QDateTime Now(QDate(2026, 3, 15), QTime(14, 30, 20));
const QString First = u"CG202603150001"_s;
const QString Second = u"CG202603150002"_s;

int count(Database &db, const QString &sql, const QVariantList &params = {})
{
    const auto rs = db.query(sql, params);
    return rs.isEmpty() ? 0 : rs.integer(rs.fields().first());
}

// A document of another till, saved under the number through its own connection.
void saveElsewhere(Database &till, const QString &number)
{
    DocumentWriter(till, number).header({u"采购入库"_s, Now, u"S02"_s, std::nullopt, u"002"_s, -7});
}

// Writes a purchase of one line and one payment.
void writePurchase(DocumentWriter &writer)
{
    writer.header({u"采购入库"_s, Now, u"S01"_s, std::nullopt, u"001"_s, -40});
    writer.line({u"G1"_s, 10, 0, 0.8, 8, 5, -40});
    writer.payment({u"PM001"_s, -40});
}
} // namespace

// The one writer of documents: their rows, and the number they go under when
// other tills save at the same time.
class TestDocumentWriter : public QObject
{
    Q_OBJECT

private slots:
    // What the caller gives is stored as given; the header's worker stays
    // null when not given, its paid amount and discount keep the columns'
    // default of 0, so that the open amount of any document is a number.
    void rowsAsGiven_data()
    {
        QTest::addColumn<bool>("settles");
        QTest::newRow("settling kind") << true;
        QTest::newRow("kind that settles nothing") << false;
    }

    void rowsAsGiven()
    {
        QFETCH(bool, settles);
        TestShop shop;
        Database &db = shop.db();
        DocumentWriter writer(db, u"XS1"_s);
        DocumentWriter::Header header{u"销售出库"_s, Now, u"C01"_s, std::nullopt, u"001"_s, 90};
        if (settles) {
            header.workerId = u"W1"_s;
            header.paid = 80;
            header.discount = 10;
        }
        header.remark = u"  月初  "_s;
        header.inOutFlag = -1;
        writer.header(header);
        writer.line({u"G1"_s, 6, 10, 0.9, 9, -10, 90});
        writer.line({u"G2"_s, 1, 2, 1, 2, 3, -6});
        writer.payment({u"PM001"_s, 50});
        writer.payment({u"PM002"_s, 30});

        const auto h = db.query(u"select * from transinfo where transcode='XS1'"_s);
        QVERIFY(!h.isEmpty());
        QCOMPARE(h.text(u"transtype"_s), u"销售出库"_s);
        QCOMPARE(h.text(u"transdate"_s), u"2026-03-15 14:30:20"_s);
        QCOMPARE(h.text(u"csid"_s), u"C01"_s);
        QCOMPARE(h.text(u"operid"_s), u"001"_s);
        QCOMPARE(h.number(u"transmoney"_s), 90.0);
        QCOMPARE(h.text(u"remark"_s), u"月初"_s);
        QCOMPARE(h.integer(u"inoutflag"_s), -1);
        QCOMPARE(h.value(u"workerid"_s).isNull(), !settles);
        if (settles)
            QCOMPARE(h.text(u"workerid"_s), u"W1"_s);
        QVERIFY(!h.value(u"factmoney"_s).isNull());
        QVERIFY(!h.value(u"yhmoney"_s).isNull());
        QCOMPARE(h.number(u"factmoney"_s), settles ? 80.0 : 0.0);
        QCOMPARE(h.number(u"yhmoney"_s), settles ? 10.0 : 0.0);
        const auto open = db.query(u"select transmoney-factmoney-yhmoney as qm from transinfo "
                                   "where transcode='XS1'"_s);
        QVERIFY(!open.value(u"qm"_s).isNull());
        QCOMPARE(open.number(u"qm"_s), settles ? 0.0 : 90.0);

        QStringList lines;
        for (const auto &row :
             db.query(u"select * from transdetail where transcode='XS1' order by id"_s)) {
            QStringList values{row.text(u"goodsid"_s)};
            for (const QString &f : {u"goodscost"_s, u"goodsprice"_s, u"rebate"_s, u"reprice"_s,
                                     u"num"_s, u"nmoney"_s})
                values << QString::number(row.number(f));
            lines << values.join(u' ');
        }
        QCOMPARE(lines, (QStringList{u"G1 6 10 0.9 9 -10 90"_s, u"G2 1 2 1 2 3 -6"_s}));
        QStringList payments;
        for (const auto &row : db.query(u"select paymode,paymoney from trans_money_list "
                                        "where transcode='XS1' order by paymode"_s))
            payments << row.text(u"paymode"_s) + u' ' + QString::number(row.number(u"paymoney"_s));
        QCOMPARE(payments, (QStringList{u"PM001 50"_s, u"PM002 30"_s}));
    }

    // Amounts worked out in binary fractions go in to the fen, halves away
    // from zero on their decimal value; prices and costs to the four places
    // of a money column.
    void amountsToTheFenPricesToFourPlaces_data()
    {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("amount"); // transmoney, factmoney, yhmoney, nmoney, paymoney
        QTest::addColumn<double>("price");  // goodscost, goodsprice, reprice
        QTest::newRow("a sum written as it fell") << 63.449999999999996 << 63.45 << 63.45;
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << 0.3 << 0.3;
        QTest::newRow("a half fen, stored just below") << 1.005 << 1.01 << 1.005;
        QTest::newRow("a weighed line") << 0.335 * 12.99 << 4.35 << 4.3517;
        QTest::newRow("a third") << 10.0 / 3 << 3.33 << 3.3333;
        QTest::newRow("negative, away from zero") << -(3 * 1.15) - 0.005 << -3.46 << -3.455;
        QTest::newRow("less than half a fen is 0, not -0") << -0.004 << 0.0 << -0.004;
    }

    void amountsToTheFenPricesToFourPlaces()
    {
        QFETCH(double, given);
        QFETCH(double, amount);
        QFETCH(double, price);
        TestShop shop;
        Database &db = shop.db();
        DocumentWriter writer(db, u"XS1"_s);
        DocumentWriter::Header header{u"销售出库"_s, Now, u"C01"_s, std::nullopt, u"001"_s, given};
        header.paid = given;
        header.discount = given;
        writer.header(header);
        writer.line({u"G1"_s, given, given, 0.9, given, -1, given});
        writer.payment({u"PM001"_s, given});

        const auto h = db.query(u"select * from transinfo where transcode='XS1'"_s);
        const auto d = db.query(u"select * from transdetail where transcode='XS1'"_s);
        const auto p = db.query(u"select * from trans_money_list where transcode='XS1'"_s);
        QVERIFY(!h.isEmpty() && !d.isEmpty() && !p.isEmpty());
        for (const auto &[rows, column] :
             {std::pair{&h, u"transmoney"_s}, std::pair{&h, u"factmoney"_s},
              std::pair{&h, u"yhmoney"_s}, std::pair{&d, u"nmoney"_s},
              std::pair{&p, u"paymoney"_s}})
            QCOMPARE(column + u' ' + exactly(rows->number(column)),
                     column + u' ' + exactly(amount));
        for (const QString &column : {u"goodscost"_s, u"goodsprice"_s, u"reprice"_s})
            QCOMPARE(column + u' ' + exactly(d.number(column)), column + u' ' + exactly(price));
    }

    // The number a save goes under while another till saves between the
    // proposal and the transaction.
    void numbering_data()
    {
        QTest::addColumn<QString>("proposed"); // empty: none shown
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("takenMeanwhile"); // by another till; empty: none
        QTest::addColumn<QString>("saved");          // empty: refused by the database
        QTest::newRow("proposed and free") << First << false << QString() << First;
        QTest::newRow("none proposed takes the next free one")
            << QString() << false << QString() << First;
        QTest::newRow("proposed, taken meanwhile: the next free one")
            << First << false << First << Second;
        QTest::newRow("none proposed, taken meanwhile: the next free one")
            << QString() << false << First << Second;
        QTest::newRow("typed and free")
            << u"CG202603159999"_s << true << QString() << u"CG202603159999"_s;
        // A typed number never moves on: the unique number refuses it.
        QTest::newRow("typed, taken meanwhile") << First << true << First << QString();
    }

    void numbering()
    {
        QFETCH(QString, proposed);
        QFETCH(bool, typed);
        QFETCH(QString, takenMeanwhile);
        QFETCH(QString, saved);
        TestShop shop;
        Database &db = shop.db();
        Database otherTill(shop.settings());
        otherTill.open(true);

        QStringList proposals;
        DocumentWriter::Steps steps;
        steps.proposed = [&](const QString &number) {
            proposals << number;
            if (!takenMeanwhile.isEmpty() && proposals.size() == 1)
                saveElsewhere(otherTill, takenMeanwhile);
        };
        steps.write = writePurchase;
        const DocumentWriter::Numbering numbering{
            DocumentNumber::purchase(), proposed, typed, {}, Now};

        if (saved.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(DbError, DocumentWriter::save(db, numbering, steps));
            QCOMPARE(count(db, u"select count(*) from transdetail"_s), 0);
        } else {
            QCOMPARE(DocumentWriter::save(db, numbering, steps), saved);
            QCOMPARE(count(db, u"select count(*) from transdetail where transcode=:tc"_s, {saved}),
                     1);
            QCOMPARE(
                count(db, u"select count(*) from trans_money_list where transcode=:tc"_s, {saved}),
                1);
        }
        QVERIFY(!db.inTransaction());
        // Moving on happens inside the one transaction: it is never run again.
        QCOMPARE(proposals.size(), 1);
        QCOMPARE(proposals.first(), proposed.isEmpty() ? First : proposed);
    }

    // A document that replaces another may keep the other's number: the
    // check removes the old one first, and its number is free again.
    void replacedDocumentKeepsItsNumber()
    {
        TestShop shop;
        Database &db = shop.db();
        saveElsewhere(db, First);
        DocumentWriter::Steps steps;
        steps.check = [&] { db.execute(u"delete from transinfo where transcode=:tc"_s, {First}); };
        steps.write = writePurchase;

        QCOMPARE(
            DocumentWriter::save(db, {DocumentNumber::purchase(), First, false, First, Now}, steps),
            First);
        QCOMPARE(count(db, u"select count(*) from transinfo"_s), 1);
        QCOMPARE(count(db, u"select count(*) from transinfo where operid='001'"_s), 1);
    }

    // What the steps refuse or the database refuses for another reason than
    // the number takes everything back and is not run again.
    void failuresWriteNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("the caller's check refuses") << u"check"_s;
        QTest::newRow("a statement fails") << u"statement"_s;
        // The replaced document is back after the rollback: its number being
        // there is no sign of another till.
        QTest::newRow("a statement fails in an edit under the same number") << u"edit"_s;
    }

    void failuresWriteNothing()
    {
        QFETCH(QString, failure);
        TestShop shop;
        Database &db = shop.db();
        const bool edit = failure == u"edit"_s;
        if (edit)
            saveElsewhere(db, First);
        int proposals = 0;
        DocumentWriter::Steps steps;
        steps.proposed = [&](const QString &) { ++proposals; };
        if (failure == u"check"_s)
            steps.check = [] { throw AppError(u"库存不足"_s); };
        if (edit)
            steps.check = [&] {
                db.execute(u"delete from transinfo where transcode=:tc"_s, {First});
            };
        const DocumentWriter::Numbering numbering{DocumentNumber::purchase(),
                                                  edit ? First : QString(), false,
                                                  edit ? First : QString(), Now};
        steps.write = [&](DocumentWriter &writer) {
            writePurchase(writer);
            db.execute(u"insert into nowhere(x) values(1)"_s);
        };

        if (failure == u"check"_s) {
            try {
                DocumentWriter::save(db, numbering, steps);
                QFAIL("saved past the check");
            } catch (const DbError &) {
                QFAIL("the check's refusal became a database error");
            } catch (const AppError &e) {
                QCOMPARE(e.message(), u"库存不足"_s);
            }
        } else {
            QVERIFY_THROWS_EXCEPTION(DbError, DocumentWriter::save(db, numbering, steps));
        }
        QVERIFY(!db.inTransaction());
        QCOMPARE(proposals, 1);
        QCOMPARE(count(db, u"select count(*) from transinfo where operid='002'"_s), edit ? 1 : 0);
        QCOMPARE(count(db, u"select count(*) from transinfo where operid='001'"_s), 0);
        QCOMPARE(count(db, u"select count(*) from transdetail"_s), 0);
        QCOMPARE(count(db, u"select count(*) from trans_money_list"_s), 0);
    }

    // On PostgreSQL another till can commit the number after the save found
    // it free and before its insert: the unique number refuses the insert, and
    // the save runs again under the next free number, NumberAttempts times in
    // all before it gives up.
    void insertMeetingTheNumberRunsAgain_data()
    {
        QTest::addColumn<int>("takenTimes"); // saves in a row that meet the number
        QTest::addColumn<bool>("saved");
        QTest::newRow("once") << 1 << true;
        QTest::newRow("every attempt but the last") << DocumentWriter::NumberAttempts - 1 << true;
        QTest::newRow("every attempt") << DocumentWriter::NumberAttempts << false;
    }

    void insertMeetingTheNumberRunsAgain()
    {
        if (TestShop::engine() == Engine::SQLite)
            QSKIP("SQLite's writers queue up at the begin: no till writes inside a save");
        QFETCH(int, takenTimes);
        QFETCH(bool, saved);
        TestShop shop;
        Database &db = shop.db();
        Database otherTill(shop.settings());
        otherTill.open(true);

        QStringList proposals;
        int writes = 0;
        DocumentWriter::Steps steps;
        steps.proposed = [&](const QString &number) { proposals << number; };
        steps.write = [&](DocumentWriter &writer) {
            if (++writes <= takenTimes)
                saveElsewhere(otherTill, writer.number());
            writePurchase(writer);
        };

        const DocumentWriter::Numbering numbering{
            DocumentNumber::purchase(), First, false, {}, Now};
        if (saved) {
            const QString number = DocumentWriter::save(db, numbering, steps);
            QCOMPARE(number, u"CG20260315%1"_s.arg(takenTimes + 1, 4, 10, QChar(u'0')));
            QCOMPARE(count(db, u"select count(*) from transinfo where operid='001'"_s), 1);
            QCOMPARE(count(db, u"select count(*) from transdetail where transcode=:tc"_s, {number}),
                     1);
        } else {
            QVERIFY_THROWS_EXCEPTION(DbError, DocumentWriter::save(db, numbering, steps));
            QCOMPARE(count(db, u"select count(*) from transinfo where operid='001'"_s), 0);
        }
        QCOMPARE(writes, std::min(takenTimes + 1, int(DocumentWriter::NumberAttempts)));
        // Each run shows the number first proposed, found taken in the save.
        QCOMPARE(proposals, QStringList(QList<QString>(writes, First)));
        QCOMPARE(count(db, u"select count(*) from transinfo where operid='002'"_s), takenTimes);
    }
};

QTEST_GUILESS_MAIN(TestDocumentWriter)
#include "tst_documentwriter.moc"
