/*
 * Benchmarks with QtTest the single lookups that sales and bills make. They run on a SQLite shop
 * in a temporary folder, which initTestCase creates and fills once before all benchmarks: 20000
 * goods, 5000 members and 300000 lines, that is 50000 documents of 6 lines.
 */
#include "LargeShop.h"

#include "core/base/ProgramFolder.h"
#include "core/data/DataRoutines.h"
#include "core/data/Database.h"
#include "core/data/DocumentNumber.h"
#include "core/data/SchemaBuilder.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The lookups every sale and bill makes, on a large shop (SQLite file).
class BenchData : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<Database>(
            ConnectionSettings::sqlite(ProgramFolder::databaseFile(m_dir.path())));
        m_db->open();
        SchemaBuilder::create(*m_db);
        LargeShop shop;
        // The goods modulus used in the benchmarks below must match this count.
        shop.goods = 20000;
        shop.members = 5000;
        shop.lines = 300000;
        shop.fill(*m_db);
    }

    // Closes the database while the temporary folder still exists.
    void cleanupTestCase() { m_db.reset(); }

    void stockSuffices()
    {
        // Each iteration takes the next goods id, cycling through G000000 to G019999.
        int g = 0;
        QBENCHMARK
        {
            DataRoutines::stockSuffices(*m_db, u"G%1"_s.arg(g++ % 20000, 6, 10, QChar(u'0')), 1);
        }
    }

    void weightedCostPrice()
    {
        int g = 0;
        QBENCHMARK
        {
            DataRoutines::weightedCostPrice(*m_db, u"G%1"_s.arg(g++ % 20000, 6, 10, QChar(u'0')),
                                            60, 5);
        }
    }

    void documentNumber()
    {
        // A fixed time, so every iteration asks for numbers on the same day.
        const QDateTime when(QDate(2026, 6, 1), QTime(10, 0));
        QBENCHMARK
        {
            DocumentNumber::next(*m_db, DocumentNumber::purchase(), when);
        }
    }

    // Stock at a past date still sums the lines.
    void stockOfAllGoodsFromTheLines()
    {
        // Scans and groups all 300000 lines on every iteration.
        QBENCHMARK
        {
            m_db->query(u"select T1.goodsid,coalesce(T4.sumnum,0) as stock from goodsinfo T1 "
                        "left join (select goodsid,sum(num) as sumnum from transdetail "
                        "group by goodsid) T4 on T1.goodsid=T4.goodsid"_s);
        }
    }

    // Stock now reads the running totals.
    void stockOfAllGoods()
    {
        QBENCHMARK
        {
            m_db->query(u"select T1.goodsid,coalesce(T4.num,0) as stock from goodsinfo T1 "
                        "left join goods_stock T4 on T1.goodsid=T4.goodsid"_s);
        }
    }
};

QTEST_GUILESS_MAIN(BenchData)
#include "bench_data.moc"
