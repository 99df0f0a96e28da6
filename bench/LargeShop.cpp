/*
 * Writes a complete generated shop into an open database: categories, suppliers and goods first,
 * then member levels, members and their deposits, then two years of purchase and sale headers and
 * their lines, and last the indexes, stock totals, day totals and document sums that the bulk
 * writes skipped. Names, codes, prices and quantities are all computed from indexes with fixed
 * arithmetic, so equal settings give equal rows. RowBatch gathers rows into multi-row inserts for
 * goods, members and headers. The document lines come from one set-based insert per chunk that
 * joins three helper tables, which addDocuments builds and later drops.
 */
#include "LargeShop.h"

#include "core/data/Database.h"
#include "core/data/DayTotals.h"
#include "core/data/DbTransaction.h"
#include "core/data/StockTotals.h"
#include "core/text/ShortCode.h"

#include <QElapsedTimer>
#include <QStringList>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
// Brands, Products and Specs are the three digits of a mixed-radix name (50 × 60 × 34 = 102000
// distinct names). Brands also names the 50 suppliers and Products the 40 categories, so neither
// list may hold fewer than those counts.
const std::array Brands{
    u"康师傅"_s,   u"统一"_s, u"伊利"_s,   u"蒙牛"_s,   u"农夫山泉"_s, u"娃哈哈"_s, u"可口可乐"_s,
    u"百事"_s,     u"雀巢"_s, u"旺旺"_s,   u"达利园"_s, u"好丽友"_s,   u"徐福记"_s, u"三只松鼠"_s,
    u"良品铺子"_s, u"洽洽"_s, u"金龙鱼"_s, u"福临门"_s, u"海天"_s,     u"李锦记"_s, u"老干妈"_s,
    u"涪陵"_s,     u"乌江"_s, u"双汇"_s,   u"雨润"_s,   u"金锣"_s,     u"光明"_s,   u"君乐宝"_s,
    u"养乐多"_s,   u"维达"_s, u"清风"_s,   u"心相印"_s, u"舒肤佳"_s,   u"力士"_s,   u"海飞丝"_s,
    u"飘柔"_s,     u"潘婷"_s, u"高露洁"_s, u"佳洁士"_s, u"云南白药"_s, u"黑人"_s,   u"立白"_s,
    u"蓝月亮"_s,   u"奥妙"_s, u"汰渍"_s,   u"白猫"_s,   u"南孚"_s,     u"双鹿"_s,   u"晨光"_s,
    u"得力"_s};
const std::array Products{
    u"红烧牛肉面"_s, u"老坛酸菜面"_s, u"纯牛奶"_s, u"酸奶"_s,   u"矿泉水"_s, u"纯净水"_s,
    u"可乐"_s,       u"雪碧"_s,       u"橙汁"_s,   u"绿茶"_s,   u"冰红茶"_s, u"咖啡"_s,
    u"饼干"_s,       u"薯片"_s,       u"瓜子"_s,   u"花生"_s,   u"巧克力"_s, u"糖果"_s,
    u"面包"_s,       u"蛋糕"_s,       u"火腿肠"_s, u"午餐肉"_s, u"食用油"_s, u"大米"_s,
    u"面粉"_s,       u"酱油"_s,       u"香醋"_s,   u"辣椒酱"_s, u"榨菜"_s,   u"味精"_s,
    u"鸡精"_s,       u"食盐"_s,       u"白砂糖"_s, u"挂面"_s,   u"方便粥"_s, u"八宝粥"_s,
    u"牛肉干"_s,     u"豆腐干"_s,     u"海苔"_s,   u"果冻"_s,   u"卷纸"_s,   u"抽纸"_s,
    u"湿巾"_s,       u"香皂"_s,       u"沐浴露"_s, u"洗发水"_s, u"护发素"_s, u"牙膏"_s,
    u"牙刷"_s,       u"洗衣粉"_s,     u"洗衣液"_s, u"洗洁精"_s, u"电池"_s,   u"中性笔"_s,
    u"笔记本"_s,     u"胶带"_s,       u"垃圾袋"_s, u"保鲜膜"_s, u"拖鞋"_s,   u"毛巾"_s};
const std::array Specs{u"100g"_s,  u"120g"_s,  u"150g"_s,  u"200g"_s,  u"250g"_s,  u"300g"_s,
                       u"350g"_s,  u"400g"_s,  u"500g"_s,  u"750g"_s,  u"1kg"_s,   u"2kg"_s,
                       u"5kg"_s,   u"250ml"_s, u"330ml"_s, u"350ml"_s, u"500ml"_s, u"550ml"_s,
                       u"600ml"_s, u"1L"_s,    u"1.25L"_s, u"1.5L"_s,  u"2L"_s,    u"5L"_s,
                       u"1包"_s,   u"2包"_s,   u"3包"_s,   u"6包"_s,   u"10包"_s,  u"1盒"_s,
                       u"2盒"_s,   u"6盒"_s,   u"12盒"_s,  u"24盒"_s};
const std::array Surnames{u"王"_s, u"李"_s, u"张"_s, u"刘"_s, u"陈"_s, u"杨"_s, u"黄"_s,
                          u"赵"_s, u"吴"_s, u"周"_s, u"徐"_s, u"孙"_s, u"马"_s, u"朱"_s,
                          u"胡"_s, u"郭"_s, u"何"_s, u"高"_s, u"林"_s, u"罗"_s};
// Indexed by character with wrap-around in memberName, so its length only changes which characters
// are picked.
const QString GivenNames = u"伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉兰萍红梅鹏辉"_s;
// Level ids with the points from which each applies, in ascending order; addMembers keeps the last
// one whose threshold is met.
const std::array<std::pair<QString, int>, 4> Levels{
    {{u"MV01"_s, 0}, {u"MV02"_s, 1000}, {u"MV03"_s, 5000}, {u"MV04"_s, 20000}}};

constexpr int Categories = 40;
constexpr int Suppliers = 50;
// Headers are spread over this many days, ending on lastDay.
constexpr int Days = 730;
// Documents whose lines are written per transaction.
constexpr int DocumentsPerChunk = 50000;
// Parameters of one multi-row insert: the named parameters are matched by a
// linear search per name, so far more than this costs more than it saves.
constexpr int ParametersPerStatement = 400;

// Inserts rows of the same columns, many in one statement.
class RowBatch
{
public:
    // A full statement holds ParametersPerStatement / columns rows, and at least one: 30 rows of
    // 13 columns, 40 rows of 10, 133 rows of 3.
    RowBatch(Database &db, QString head, int columns)
        : m_db(db), m_head(std::move(head)), m_columns(columns),
          m_rows(std::max(1, ParametersPerStatement / columns))
    {
    }

    // Each row must hold exactly the batch's column count, since flush finds the row count by
    // dividing the value count by it. A full batch is sent at once.
    void add(const QVariantList &row)
    {
        m_values << row;
        if (m_values.size() >= m_columns * m_rows)
            flush();
    }

    void flush()
    {
        if (m_values.isEmpty())
            return;
        // A full batch reuses the statement text cached in m_sql; only the first full batch builds
        // it.
        const int rows = int(m_values.size()) / m_columns;
        if (m_sql.isEmpty() || rows != m_rows) {
            QStringList tuples;
            // Placeholders are numbered :p0, :p1, … in row-major order, so they follow the order
            // in which add appended the values.
            int p = 0;
            for (int r = 0; r < rows; ++r) {
                QStringList names;
                for (int c = 0; c < m_columns; ++c)
                    names << u":p%1"_s.arg(p++);
                tuples << u"("_s + names.join(u',') + u')';
            }
            const QString sql = m_head + u" values"_s + tuples.join(u',');
            // A short tail batch gets its own text and is not cached, so the next full batch still
            // finds the full-size statement in m_sql.
            if (rows != m_rows) {
                m_db.execute(sql, m_values);
                m_values.clear();
                return;
            }
            m_sql = sql;
        }
        m_db.execute(m_sql, m_values);
        m_values.clear();
    }

private:
    Database &m_db;
    QString m_head;
    int m_columns;
    int m_rows;
    QString m_sql;
    QVariantList m_values;
};

// Rounds to two decimals: 3.5 × 0.98 = 3.43 stays as it is, and 10.5 × 0.9 gives 9.45.
double cents(double amount)
{
    return std::round(amount * 100) / 100;
}

// Elapsed milliseconds shown as seconds to one decimal: 12345 ms gives "12.3 s".
QString seconds(const QElapsedTimer &timer)
{
    return QString::number(timer.elapsed() / 1000.0, 'f', 1) + u" s"_s;
}
} // namespace

QString LargeShop::goodsId(int n)
{
    // Zero-padded to at least six digits, so 42 gives G000042. The digits after G are what
    // addDocuments casts back to the goods number.
    return u"G%1"_s.arg(n, 6, 10, QChar(u'0'));
}

QString LargeShop::goodsName(int n)
{
    // The index is read as mixed-radix digits: brand n % 50, product n / 50 % 60, spec n / 3000 %
    // 34. Index 51 gives 统一老坛酸菜面100g. From 102000 on the names repeat, so a suffix -1, -2, … keeps
    // them distinct.
    const int combinations = int(Brands.size() * Products.size() * Specs.size());
    QString name = Brands[size_t(n % Brands.size())] +
                   Products[size_t(n / Brands.size() % Products.size())] +
                   Specs[size_t(n / (Brands.size() * Products.size()) % Specs.size())];
    if (n >= combinations)
        name += u"-%1"_s.arg(n / combinations);
    return name;
}

QString LargeShop::barcode(int n)
{
    // Twelve digits, then the EAN-13 check digit, using weights 1 and 3 alternating from the left.
    // For index 1, 690000000001 sums to 6 + 27 + 3 = 36, so the check digit is 4 and the barcode
    // is 6900000000014.
    const QString digits = u"69%1"_s.arg(n, 10, 10, QChar(u'0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    return digits + QString::number((10 - sum % 10) % 10);
}

QString LargeShop::memberId(int n)
{
    return u"M%1"_s.arg(n, 6, 10, QChar(u'0'));
}

QString LargeShop::memberName(int n)
{
    // Surname n % 20, then two given characters taken at different strides and wrapped to the
    // string; index 0 gives 王伟敏.
    const auto given = [](int i) { return GivenNames.at(i % GivenNames.size()); };
    return Surnames[size_t(n % Surnames.size())] + given(n / int(Surnames.size())) +
           given(n / 7 + 3);
}

bool LargeShop::paysFromStoredValue(int n)
{
    // Members 4, 9, 14, …; addMembers gives each of these a stored-value deposit.
    return n % 5 == 4;
}

void LargeShop::fill(Database &db, const Progress &progress) const
{
    // Progress may be empty, so every report goes through this guard. addDocuments gets a wrapper
    // that is never empty and calls it directly.
    const auto say = [&](const QString &text) {
        if (progress)
            progress(text);
    };
    QElapsedTimer timer;
    timer.start();
    // A generated shop is made again rather than saved halfway: speed over
    // safety while it is written.
    if (db.engine() == Engine::SQLite) {
        // A negative cache_size is in kibibytes, here about 400 MB of page cache.
        db.execute(u"PRAGMA synchronous=OFF"_s);
        db.execute(u"PRAGMA cache_size=-400000"_s);
    } else {
        db.execute(u"set synchronous_commit=off"_s);
        // maintenance_work_mem serves the index builds at the end of addDocuments.
        db.execute(u"set maintenance_work_mem='512MB'"_s);
    }
    // The order matters: documents draw their goods from goodsinfo and use the supplier and member
    // ids written before them.
    addGoods(db);
    say(u"商品 %1 个（%2）"_s.arg(goods).arg(seconds(timer)));
    addMembers(db);
    say(u"会员 %1 个（%2）"_s.arg(members).arg(seconds(timer)));
    addDocuments(db, [&](const QString &text) { say(text + u"（%1）"_s.arg(seconds(timer))); });
    // This runs after every transaction of addDocuments has committed, since PostgreSQL refuses
    // vacuum inside a transaction block.
    if (db.engine() == Engine::SQLite) {
        // Durability is restored, and the WAL is written back into the database file and
        // truncated, so the finished file stands alone.
        db.execute(u"PRAGMA synchronous=FULL"_s);
        db.execute(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    } else {
        // What autovacuum would do in the first minutes of the shop's life.
        db.execute(u"vacuum analyze"_s);
    }
    say(u"完成（%1）"_s.arg(seconds(timer)));
}

void LargeShop::addGoods(Database &db) const
{
    // Categories, suppliers and goods share one transaction. The batch must be flushed before the
    // commit, or its partial last batch would fall outside it.
    DbTransaction work(db);
    for (int c = 0; c < Categories; ++c) {
        // Category ids 1 to 40, named after the first 40 products.
        db.execute(u"insert into goods_category(categoryid,category,unit) values(:id,:n,'个')"_s,
                   {QString::number(c + 1), Products[size_t(c)]});
    }
    for (int s = 0; s < Suppliers; ++s) {
        // Supplier ids S001 to S050, each named after the brand of the same index.
        db.execute(u"insert into Supplierinfo(Supplierid,Supplier,indate) "
                   "values(:id,:n,'2024-01-01 09:00:00')"_s,
                   {u"S%1"_s.arg(s + 1, 3, 10, QChar(u'0')), Brands[size_t(s)] + u"经销部"_s});
    }
    RowBatch batch(db,
                   u"insert into goodsinfo(goodsid,categoryid,goodsname,barcode,jianma,unit,"
                   "inprice,saleprice1,saleprice2,saleprice3,saleprice4,costprice,spec)"_s,
                   13);
    for (int g = 0; g < goods; ++g) {
        const QString name = goodsName(g);
        // Prices from 1.50 to 99.50 in steps of half a yuan.
        const double price = 1.5 + (g * 37 % 197) * 0.5;
        // Cost is three quarters of the price. Index 1 gives 1.5 + 37 × 0.5 = 20.00 and a cost of
        // 15.00, which also fills inprice.
        const double cost = price * 0.75;
        // saleprice2 to saleprice4 are 98, 95 and 90 per cent of the price, rounded to cents. The
        // spec column repeats the spec digit of the name.
        batch.add({goodsId(g), QString::number(g / int(Brands.size()) % Categories + 1), name,
                   barcode(g), ShortCode::forName(name), u"个"_s, cost, price, cents(price * 0.98),
                   cents(price * 0.95), cents(price * 0.9), cost,
                   Specs[size_t(g / (Brands.size() * Products.size()) % Specs.size())]});
    }
    batch.flush();
    work.commit();
}

void LargeShop::addMembers(Database &db) const
{
    DbTransaction work(db);
    for (const auto &[id, points] : Levels) {
        // MV01 is not inserted here. Each other level gets rebate 1 − 0.02 × its level digit (MV02
        // 0.96, MV03 0.94, MV04 0.92) and its threshold as integral.
        if (id != u"MV01"_s) {
            db.execute(
                u"insert into mem_level_info(levelid,levelname,mrebate,integral) "
                "values(:id,:n,:r,:ig)"_s,
                {id, u"%1级会员"_s.arg(id.right(1)), 1 - 0.02 * id.right(1).toInt(), points});
        }
    }
    RowBatch clients(db,
                     u"insert into clientinfo(clientid,categoryid,clientname,jianma,mobile,indate,"
                     "rebate,levelid,integral,buyprice,memmode,isdef)"_s,
                     12);
    RowBatch deposits(db,
                      u"insert into client_fill_money(clientid,eventmoney,eventtype,eventdate,"
                      "remark,operid)"_s,
                      6);
    for (int m = 0; m < members; ++m) {
        const QString name = memberName(m);
        // Points run from 0 to 29999, spread by a prime stride. Member 1 has 7919 and reaches
        // MV03; member 3 has 23757 and reaches MV04.
        const int points = m * 7919 % 30000;
        QString level = Levels[0].first;
        for (const auto &[id, threshold] : Levels) {
            if (points >= threshold)
                level = id;
        }
        const bool stored = paysFromStoredValue(m);
        // Mobile is 13 followed by the nine-digit index, eleven digits in all. Every tenth member
        // gets rebate 0.9, and buyprice cycles from 0 to 3.
        clients.add({memberId(m), u"1"_s, name, ShortCode::forName(name),
                     u"13%1"_s.arg(m, 9, 10, QChar(u'0')), u"2024-01-01 09:00:00"_s,
                     m % 10 == 0 ? 0.9 : 1.0, level, points, m % 4,
                     stored ? u"储值模式"_s : u"折扣模式"_s, false});
        if (stored) {
            // Each stored-value member starts with one deposit of 2000.
            deposits.add(
                {memberId(m), 2000.0, u"充值"_s, u"2024-01-01 09:00:00"_s, QString(), u"000"_s});
        }
    }
    clients.flush();
    deposits.flush();
    work.commit();
}

void LargeShop::addDocuments(Database &db, const Progress &progress) const
{
    // At least one document; the default 10000000 lines at 6 per document give 1666666 documents.
    const qint64 documents = std::max<qint64>(1, lines / linesPerDocument);
    // The 730 days end on lastDay itself.
    const QDate firstDay = lastDay.addDays(1 - Days);

    // Lines are written set-based from three helper tables, and the line
    // indexes and stock triggers are made once at the end instead of row by row.
    DbTransaction work(db);
    db.execute(u"create table bench_docs (n bigint primary key, transcode text, purchase "
               "integer)"_s);
    db.execute(u"create table bench_goods (n integer primary key, goodsid text, price "
               "double precision, cost double precision)"_s);
    // bench_k holds 1 to linesPerDocument, one row for each line of a document.
    db.execute(u"create table bench_k (k integer primary key)"_s);
    for (int k = 1; k <= linesPerDocument; ++k)
        db.execute(u"insert into bench_k(k) values(:k)"_s, {k});
    // Goods numbers are read back from the ids, so G000042 becomes 42 and the line query can pick
    // goods by arithmetic.
    db.execute(u"insert into bench_goods(n,goodsid,price,cost) "
               "select cast(substr(goodsid,2) as integer),goodsid,saleprice1,costprice "
               "from goodsinfo"_s);
    // The triggers and the two line indexes are dropped so that the bulk insert does not update
    // them row by row. All of them are rebuilt in the final transaction.
    StockTotals::removeTriggers(db);
    DayTotals::removeTriggers(db);
    db.execute(u"drop index if exists ix_transdetail_goods_num"_s);
    db.execute(u"drop index if exists ix_transdetail_transcode"_s);
    work.commit();

    // Headers: every sixth document a purchase at the start of the day, the
    // rest front-desk sales spread from 08:00 to 22:00.
    qint64 d = 0;
    for (int day = 0; day < Days && d < documents; ++day) {
        // A cumulative share of the documents, so rounding never drifts and the last day ends at
        // exactly documents. With 1666666 documents the first day gets 2283.
        const qint64 dayEnd = documents * (day + 1) / Days;
        const QDate date = firstDay.addDays(day);
        DbTransaction chunk(db);
        RowBatch headers(db,
                         u"insert into transinfo(transcode,transtype,transdate,csid,operid,"
                         "transmoney,factmoney,yhmoney,remark,inoutflag)"_s,
                         10);
        RowBatch helper(db, u"insert into bench_docs(n,transcode,purchase)"_s, 3);
        // count may be 0 when there are fewer documents than days, but then the loop below does
        // not run and nothing divides by it.
        const qint64 count = dayEnd - d;
        int purchaseSeq = 0;
        QString minute;
        int saleSeq = 0;
        for (qint64 i = 0; d < dayEnd; ++d, ++i) {
            const bool purchase = d % 6 == 0;
            // Spread over 50400 seconds, the 14 hours from 08:00, in index order, so times never
            // go backwards within a day.
            const QDateTime when(date, QTime(8, 0).addSecs(int(i * 50400 / count)));
            QString code;
            if (purchase) {
                // Purchase numbers are CG, the date and a four-digit counter that restarts every
                // day.
                code = u"CG%1%2"_s.arg(date.toString(u"yyyyMMdd"_s))
                           .arg(++purchaseSeq, 4, 10, QChar(u'0'));
            } else {
                const QString stamp = when.toString(u"yyMMddHHmm"_s);
                // Sale numbers count within the minute. Since times only rise, the sales of one
                // minute are consecutive, and the counter makes each number unique. It restarts at
                // 01 when the minute changes, and purchases leave it untouched.
                saleSeq = stamp == minute ? saleSeq + 1 : 1;
                minute = stamp;
                code = u"XS%1%2"_s.arg(stamp).arg(saleSeq, 2, 10, QChar(u'0'));
            }
            // Purchases cycle through the 50 suppliers. Two sales in five go to a member picked
            // with a stride of 31, and the rest go to 000.
            const QString client = purchase
                                       ? u"S%1"_s.arg(int(d % Suppliers) + 1, 3, 10, QChar(u'0'))
                                       : (d % 5 < 2 ? memberId(int(d * 31 % members)) : u"000"_s);
            // The money fields start at 0 and are set from the lines at the end. inoutflag is 1
            // for purchases and −1 for sales.
            headers.add({code, purchase ? u"采购入库"_s : u"销售出库"_s,
                         when.toString(u"yyyy-MM-dd HH:mm:ss"_s), client, u"000"_s, 0, 0, 0,
                         QString(), purchase ? 1 : -1});
            // The helper row carries the document's index, so the line insert can derive its goods
            // and quantities.
            helper.add({d, code, purchase ? 1 : 0});
        }
        headers.flush();
        helper.flush();
        chunk.commit();
        // A report every 73 days, ten over the 730.
        if ((day + 1) % 73 == 0)
            progress(u"单据 %1 张"_s.arg(d));
    }

    // Lines: goods spread over the documents (every goods item in purchases and
    // in sales alike), a purchase bringing 20 to 60 of each at cost, a sale
    // taking 1 to 3 at the sale price. Money is signed against the goods, as
    // the program signs it: a purchase pays out, a sale takes in.
    for (qint64 from = 0; from < documents; from += DocumentsPerChunk) {
        DbTransaction chunk(db);
        // Crosses each document of the chunk with every k and picks one goods per pair by index
        // arithmetic modulo goods. This needs bench_goods to number the goods from 0 to goods − 1.
        // For document 0, a purchase, with k = 1: num = 20 + 7 % 41 = 27 and goods 104729 % 100000
        // = 4729 with cost 15.00, so nmoney = −405. Sales have a negative num and so a positive
        // nmoney.
        db.execute(
            u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,rebate,"
            "reprice,num,nmoney) "
            "select transcode,goodsid,cost,price,1,price,num,"
            "-num*case when purchase=1 then cost else price end from "
            "(select D.transcode,D.purchase,G.goodsid,G.cost,G.price,"
            "case when D.purchase=1 then 20+(D.n*13+K.k*7)%41 "
            "else -(1+(D.n+K.k)%3) end as num "
            "from bench_docs D,bench_k K,bench_goods G "
            "where D.n>=:lo and D.n<:hi and G.n=(D.n/6*7919+(D.n%6)*7+K.k*104729)%:goods) L"_s,
            {from, from + DocumentsPerChunk, goods});
        chunk.commit();
        // The lines written so far, capped at the last document.
        progress(u"单据明细 %1 条"_s.arg(std::min(documents, from + DocumentsPerChunk) *
                                         linesPerDocument));
    }

    DbTransaction finish(db);
    // The indexes are built once over all the lines, before the totals are rebuilt from them.
    db.execute(u"create index ix_transdetail_goods_num on transdetail (goodsid, num)"_s);
    db.execute(u"create index ix_transdetail_transcode on transdetail (transcode)"_s);
    progress(u"明细索引"_s);
    // Stock totals are rebuilt from the complete lines, and only then are their triggers put back.
    StockTotals::rebuild(db);
    StockTotals::installTriggers(db);
    progress(u"库存合计"_s);
    // Each header's transmoney and factmoney become the sum of its lines: positive for sales,
    // negative for purchases.
    db.execute(u"update transinfo set transmoney=S.m,factmoney=S.m from "
               "(select transcode,sum(nmoney) as m from transdetail group by transcode) S "
               "where S.transcode=transinfo.transcode"_s);
    // Only sales get a payment row, one for the full amount in PM001.
    db.execute(u"insert into trans_money_list(transcode,paymode,paymoney) "
               "select transcode,'PM001',transmoney from transinfo where inoutflag=-1"_s);
    DayTotals::rebuild(db);
    DayTotals::installTriggers(db);
    // The helper tables are dropped in the same transaction.
    for (const QString &table : {u"bench_docs"_s, u"bench_goods"_s, u"bench_k"_s})
        db.execute(u"drop table "_s + table);
    finish.commit();
    progress(u"单据金额与付款"_s);
}
