/*
 * Times five owner reports on a shop made by make_shop. Each report's current statement gets one
 * warm-up run and then N timed runs. After that, the older statement of the same report runs on
 * copies of its tables that have no indexes. PlainTables builds those copies once, only after
 * every current statement has been timed. On PostgreSQL, its use() switches the search path around
 * each older run. measure keeps the p50 and the row count of a run, so each pair can be compared
 * by speed and by rows.
 */
#include "LatencySamples.h"
#include "ShopFolder.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/grid/DatePresets.h"
#include "core/reports/BusinessSummary.h"
#include "core/reports/GoodsSalesReport.h"
#include "core/reports/StockReports.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

// The tables the reports read. The plain copies carry the same columns and
// collations but none of the indexes, nor the running stock total: what the
// reports were first written against.
const QStringList ReportTables = {u"transinfo"_s,      u"transdetail"_s, u"goodsinfo"_s,
                                  u"goods_category"_s, u"costinfo"_s,    u"client_fill_money"_s};
// Dropped with cascade both before it is created and when the copies go, so a schema left from an
// earlier run is replaced rather than clashing.
const QString PlainSchema = u"bench_plain"_s;

// The statements as the reports first read the lines: stock summed from every
// line, periods cut to their text before the range applies, each part of the
// movement summary a sum over the whole join.
const QString FirstCurrentStock =
    u"select TM.*,category from (select T1.goodsid,categoryid,remark,jianma,barcode,T1.goodsname,"
    "T1.unit,spec,costprice,coalesce(sumnum,0) as sumnum,coalesce(costprice*sumnum,0) as summoney "
    "from goodsinfo T1 left join (select goodsid,sum(num) as sumnum from transdetail T2,transinfo "
    "T3 "
    "where T2.transcode=T3.transcode group by goodsid) T4 on T1.goodsid=T4.goodsid) TM,"
    "goods_category GC where TM.categoryid=GC.categoryid and (goodsid like :q or goodsname like :q "
    "or jianma like :q or barcode like :q) and TM.categoryid like :cid"_s;

// length is how many characters of the date text are kept: 10 keeps "yyyy-MM-dd" and groups by
// day, 7 keeps "yyyy-MM" and groups by month. Both the grouping and the :d1/:d2 comparison work on
// the cut text, so the bounds must be given in the same format. Each union branch fills one money
// column and zeros the rest, so the outer sums give one column per kind of movement.
QString firstSummary(int length)
{
    const QString td = u"substr(transdate,1,%1)"_s.arg(length);
    // costinfo and client_fill_money rows are dated by eventdate rather than transdate, so their
    // branches cut that column instead.
    const QString ed = u"substr(eventdate,1,%1)"_s.arg(length);
    return u"select TB1.*,(xs-xt-yh-cb) as ml,(xs-xt-yh) as ly,(xs-xt-cb) as sml,(xs-xt-yh-fc) as "
           u"qk "
           "from (select transdate,sum(cg) as cg,sum(ct) as ct,sum(xs) as xs,sum(xt) as xt,"
           "sum(inmoney) as inmoney,sum(outmoney) as outmoney,sum(yhmoney) as yh,sum(cb) as cb,"
           "sum(cz) as cz,sum(fc) as fc from (select "_s +
           td +
           u" as transdate,0 as cg,0 as ct,transmoney as xs,0 as xt,0 as inmoney,0 as outmoney,"
           "yhmoney,0 as cb,0 as cz,factmoney as fc from transinfo where transtype like :sale "
           "union all select "_s +
           td +
           u" as transdate,0 as cg,0 as ct,0 as xs,-1*transmoney as xt,0 as inmoney,0 as outmoney,"
           "yhmoney,0 as cb,0 as cz,factmoney as fc from transinfo where transtype like "
           ":saleReturn "
           "union all select "_s +
           td +
           u" as transdate,-1*transmoney as cg,0 as ct,0 as xs,0 as xt,0 as inmoney,0 as outmoney,"
           "0 as yhmoney,0 as cb,0 as cz,0 as fc from transinfo where transtype like :purchase "
           "union all select "_s +
           td +
           u" as transdate,0 as cg,transmoney as ct,0 as xs,0 as xt,0 as inmoney,0 as outmoney,"
           "0 as yhmoney,0 as cb,0 as cz,0 as fc from transinfo where transtype like "
           ":purchaseReturn "
           "union all select "_s +
           td +
           u" as transdate,0 as cg,0 as ct,0 as xs,0 as xt,0 as inmoney,0 as outmoney,0 as yhmoney,"
           "-1*(num*goodscost) as cb,0 as cz,0 as fc from transdetail T1,transinfo T2 "
           "where T1.transcode=T2.transcode and transtype like :sales union all select "_s +
           ed +
           u" as transdate,0 as cg,0 as ct,0 as xs,0 as xt,inmoney,outmoney,0 as yhmoney,0 as cb,"
           "0 as cz,0 as fc from costinfo union all select "_s +
           ed +
           u" as transdate,0 as cg,0 as ct,0 as xs,0 as xt,0 as inmoney,0 as outmoney,"
           "0 as yhmoney,0 as cb,eventmoney as cz,0 as fc from client_fill_money) TB0 "
           "group by transdate) TB1 where transdate>=:d1 and transdate<=:d2 order by transdate"_s;
}

// Sums the sale lines per goods within :d1..:d2, compared against the full transdate text. reprice
// divides money by quantity only when the negated quantity sum is not zero, and goods whose
// quantity sums to zero are left out by cnum<>0.
const QString FirstGoodsSales =
    u"select goodsname,jianma,category,T3.unit,T4.* from goodsinfo T3,(select goodsid,"
    "case when sum(-1*num)=0 then 0 else sum(nmoney)/sum(-1*num) end as reprice,"
    "sum(-1*num) as cnum,sum(nmoney) as cmoney from transdetail T1,transinfo T2 "
    "where T1.transcode=T2.transcode and transtype like :tt and csid like :csid "
    "and operid like :opid and (transdate>=:d1 and transdate<=:d2) group by goodsid) T4,"
    "goods_category T5 where T3.goodsid=T4.goodsid and T3.categoryid=T5.categoryid and cnum<>0 "
    "and T3.categoryid like :cid and (T3.goodsid like :q or goodsname like :q or jianma like :q)"_s;

// Builds one per-goods select in which only the named column carries sum(num) and the other five
// are 0. For example, column "cr" yields ",0 as qc,sum(num) as cr,0 as ct,0 as xs,0 as xt,0 as
// qm". condition is appended right after the join condition, so it must start with " and" or be
// empty.
QString firstMovementPart(const QString &column, const QString &condition)
{
    QString sums;
    for (const QString &name : {u"qc"_s, u"cr"_s, u"ct"_s, u"xs"_s, u"xt"_s, u"qm"_s})
        sums += (name == column ? u",sum(num) as "_s : u",0 as "_s) + name;
    return u"select goodsid"_s + sums +
           u" from (select T1.*,transdate from transdetail T1,transinfo T2 "
           "where T1.transcode=T2.transcode"_s +
           condition + u") TD group by goodsid"_s;
}

// Opening stock qc sums lines dated before :d1, and closing stock qm sums every line with no date
// cut. The four movements between them take the period and an exact transtype each. The left join
// with coalesce keeps goods that have no lines, showing zeros.
QString firstMovementSummary()
{
    // Ends at "transtype=" so each caller appends its parameter name, as in in + ":purchase".
    const QString in = u" and substr(transdate,1,10)>=:d1 and substr(transdate,1,10)<=:d2 "
                       "and transtype="_s;
    return u"select TB1.goodsid,categoryid,goodsname,coalesce(qc,0) as qc,coalesce(cr,0) as cr,"
           "coalesce(ct,0) as ct,coalesce(xs,0) as xs,coalesce(xt,0) as xt,coalesce(qm,0) as qm "
           "from goodsinfo TB1 left join (select goodsid,sum(qc) as qc,sum(cr) as cr,sum(ct) as ct,"
           "-1*sum(xs) as xs,sum(xt) as xt,sum(qm) as qm from ("_s +
           firstMovementPart(u"qc"_s, u" and substr(transdate,1,10)<:d1"_s) + u" union all "_s +
           firstMovementPart(u"cr"_s, in + u":purchase"_s) + u" union all "_s +
           firstMovementPart(u"ct"_s, in + u":purchaseReturn"_s) + u" union all "_s +
           firstMovementPart(u"xs"_s, in + u":sale"_s) + u" union all "_s +
           firstMovementPart(u"xt"_s, in + u":saleReturn"_s) + u" union all "_s +
           firstMovementPart(u"qm"_s, QString()) +
           u") TU group by goodsid) TB2 on TB1.goodsid=TB2.goodsid "
           "where (TB1.goodsid like :q or goodsname like :q or jianma like :q or barcode like :q) "
           "and categoryid like :cid"_s;
}

// The copies the first statements run on: temporary tables on SQLite, which
// shadow the shop's own for this connection, a schema of their own on
// PostgreSQL, put first on the search path while they run.
class PlainTables
{
public:
    // On SQLite each table's own CREATE statement is read back from sqlite_master and rerun as a
    // temporary table, and its rows are copied in. Only the table statement is taken, so no index
    // comes along. On PostgreSQL, create table as copies the columns and rows without indexes.
    explicit PlainTables(Database &db) : m_db(db)
    {
        if (db.engine() == Engine::SQLite) {
            // Temporary tables on disk, not in memory: they hold all the lines.
            db.execute(u"pragma temp_store=1"_s);
            for (const QString &table : ReportTables) {
                const RecordSet made = db.query(
                    u"select sql from sqlite_master where type='table' and name=:t"_s, {table});
                // A shop lacking any of the report tables cannot be compared, so this stops before
                // anything is copied.
                if (made.isEmpty())
                    throw AppError(u"没有表 %1"_s.arg(table));
                QString sql = made.text(u"sql"_s);
                // Replaces the first twelve characters, so the stored statement must begin exactly
                // with "CREATE TABLE".
                sql.replace(0, int(u"CREATE TABLE"_s.size()), u"CREATE TEMP TABLE"_s);
                db.execute(sql);
                // Both sides are qualified: once the temporary table exists, an unqualified name
                // would already resolve to the empty copy.
                db.execute(u"insert into temp.%1 select * from main.%1"_s.arg(table));
            }
        } else {
            db.execute(u"drop schema if exists %1 cascade"_s.arg(PlainSchema));
            db.execute(u"create schema %1"_s.arg(PlainSchema));
            for (const QString &table : ReportTables)
                db.execute(
                    u"create table %1.%2 as select * from public.%2"_s.arg(PlainSchema, table));
            // Gives the planner statistics on the new tables, which have none right after create
            // table as.
            db.execute(u"analyze"_s);
        }
    }
    // Any AppError while dropping is swallowed, since a throwing destructor during unwinding would
    // end the program. On PostgreSQL the search path is reset first so nothing keeps resolving
    // into the schema being dropped.
    ~PlainTables()
    {
        try {
            if (m_db.engine() == Engine::SQLite) {
                for (const QString &table : ReportTables)
                    m_db.execute(u"drop table if exists temp.%1"_s.arg(table));
            } else {
                m_db.execute(u"set search_path to public"_s);
                m_db.execute(u"drop schema if exists %1 cascade"_s.arg(PlainSchema));
            }
        } catch (const AppError &) {
            // The temporary tables go with the connection anyway.
        }
    }
    // On PostgreSQL the plain schema is looked in first while `on`.
    void use(bool on)
    {
        // Does nothing on SQLite, where the temporary tables already shadow the shop's for this
        // connection.
        if (m_db.engine() == Engine::PostgreSQL)
            m_db.execute(on ? u"set search_path to %1,public"_s.arg(PlainSchema)
                            : u"set search_path to public"_s);
    }

private:
    Database &m_db;
};

struct Timed
{
    LatencySamples samples;
    // Row count of the last run only; each run overwrites it.
    int rows = 0;
};

// The lambda runs runs times under LatencySamples::of, so rows ends as the count from the final
// run.
Timed measure(Database &db, const ReportQuery &query, int runs)
{
    Timed timed;
    timed.samples = LatencySamples::of(runs, [&] {
        const RecordSet rows = query.run(db);
        timed.rows = rows.count();
    });
    return timed;
}

struct Report
{
    QString key;     // its name on the last line
    QString caption; // its line of its own
    ReportQuery ours;
    // The older statement with its own bound values, run only while the copies are in use.
    ReportQuery first;
};

} // namespace

// bench_reports FOLDER [--runs N] [--first-runs N]
//
// The reports an owner waits for, on the shop that make_shop made in FOLDER:
// current stock, the daily summary of a year, the monthly summary of all
// time, the goods sales of a month and the stock movement summary of a month,
// each through its report's own statement (p50 of N runs) and beside it the
// statement as the reports were first written, run on copies of the tables
// without any index. The period ends on the day of the shop's last document.
// The last line sums each report up with its speed-up.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"报表的响应时间"_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"FOLDER"_s, u"make_shop 生成的程序目录"_s);
    const QCommandLineOption runsOption(u"runs"_s, u"每张报表的次数"_s, u"N"_s, u"5"_s);
    const QCommandLineOption firstOption(u"first-runs"_s, u"无索引语句的次数"_s, u"N"_s, u"1"_s);
    parser.addOptions({runsOption, firstOption});
    parser.process(app);
    // Exactly one folder is required. showHelp prints the help and exits the process with code 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    // A missing or non-numeric value reads as 0 and is raised to 1, so each statement always runs
    // at least once.
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int firstRuns = std::max(1, parser.value(firstOption).toInt());

    try {
        const ShopFolder folder(QDir(parser.positionalArguments().first()).absolutePath());
        const std::unique_ptr<Database> db = folder.open(false);
        Database &shop = *db;
        // An empty mark means the shop was not made, or not finished, by make_shop, and its size
        // is unknown.
        const QString made = ShopFolder::madeMark(shop);
        if (made.isEmpty())
            throw AppError(u"%1 不是 make_shop 生成的商店"_s.arg(folder.settings().describe()));
        // On an empty transinfo, max() yields null, the parsed date is invalid, and the run stops
        // below.
        const RecordSet last = shop.query(u"select max(transdate) as d from transinfo"_s);
        const QDate day = last.isEmpty()
                              ? QDate()
                              : QDate::fromString(last.text(u"d"_s).left(10), u"yyyy-MM-dd"_s);
        if (!day.isValid())
            throw AppError(u"商店里没有单据"_s);
        out << u"商店：%1（%2），最后单据日 %3\n"_s.arg(folder.settings().describe(), made,
                                                        day.toString(u"yyyy-MM-dd"_s));
        out.flush();

        const DateRange year = DatePresets::range(DatePreset::ThisYear, day);
        const DateRange all = DatePresets::range(DatePreset::All, day);
        const DateRange month = DatePresets::range(DatePreset::ThisMonth, day);
        // Only the period is set; every other filter field keeps its default.
        const auto filter = [](const DateRange &range) {
            ReportFilter f;
            f.from = range.start;
            f.to = range.end;
            return f;
        };
        // Values for the named parameters of the older statements. "sales" is a LIKE pattern
        // ending in %, used by the cost-of-sales branch to match several transtypes at once.
        const QVariantHash documentTypes{{u"sale"_s, u"销售出库"_s},
                                         {u"saleReturn"_s, u"销售退货"_s},
                                         {u"purchase"_s, u"采购入库"_s},
                                         {u"purchaseReturn"_s, u"采购退货"_s},
                                         {u"sales"_s, u"销售%"_s}};
        // Takes the hash by value and merges in the document types; a key present in both takes
        // the type's value.
        const auto withTypes = [&documentTypes](QVariantHash values) {
            values.insert(documentTypes);
            return values;
        };
        const QString dayText = u"yyyy-MM-dd"_s;
        const QString monthText = u"yyyy-MM"_s;

        QList<Report> reports;
        // Current stock has no period; q and cid are both % so every goods and category matches.
        reports.append({u"stock"_s, u"当前库存"_s,
                        StockReports::currentStock().query(ReportFilter{}),
                        ReportQuery(FirstCurrentStock, {{u"q"_s, u"%"_s}, {u"cid"_s, u"%"_s}})});
        reports.append(
            {u"daily-year"_s, u"日营业统计（当年）"_s,
             BusinessSummary::describe(BusinessSummary::Period::Day).query(filter(year)),
             ReportQuery(firstSummary(10), withTypes({{u"d1"_s, year.start.toString(dayText)},
                                                      {u"d2"_s, year.end.toString(dayText)}}))});
        // The month-long summary uses firstSummary(7), so its bounds are formatted as yyyy-MM to
        // match the cut text.
        reports.append(
            {u"monthly-all"_s, u"月营业统计（所有）"_s,
             BusinessSummary::describe(BusinessSummary::Period::Month).query(filter(all)),
             ReportQuery(firstSummary(7), withTypes({{u"d1"_s, all.start.toString(monthText)},
                                                     {u"d2"_s, all.end.toString(monthText)}}))});
        ReportFilter salesMonth = filter(month);
        // The older goods-sales statement compares the full transdate text, so its bounds are the
        // first and last moment of the month rather than plain dates.
        reports.append({u"goods-month"_s, u"商品销售报表（当月）"_s,
                        GoodsSalesReport::describe(Trade::Sales).query(salesMonth),
                        ReportQuery(FirstGoodsSales, {{u"tt"_s, u"销售%"_s},
                                                      {u"csid"_s, u"%"_s},
                                                      {u"opid"_s, u"%"_s},
                                                      {u"d1"_s, ReportQuery::dayStart(month.start)},
                                                      {u"d2"_s, ReportQuery::dayEnd(month.end)},
                                                      {u"cid"_s, u"%"_s},
                                                      {u"q"_s, u"%"_s}})});
        reports.append({u"movement-month"_s, u"万能库存汇总（当月）"_s,
                        StockReports::movementSummary().query(filter(month)),
                        ReportQuery(firstMovementSummary(),
                                    withTypes({{u"d1"_s, month.start.toString(dayText)},
                                               {u"d2"_s, month.end.toString(dayText)},
                                               {u"q"_s, u"%"_s},
                                               {u"cid"_s, u"%"_s}}))});

        QList<Timed> ours;
        for (const Report &report : reports) {
            measure(shop, report.ours, 1); // the pages it reads, cached as on a second look
            // Timed after the warm-up run, so every sample reads pages that are already cached.
            ours.append(measure(shop, report.ours, runs));
            out << u"%1：%2，%3 行\n"_s.arg(report.caption, ours.last().samples.summary())
                       .arg(ours.last().rows);
            out.flush();
        }

        out << u"复制无索引的表…\n"_s;
        out.flush();
        QElapsedTimer copying;
        copying.start();
        // Made only after all current statements are timed: from here on, SQLite's temporary
        // copies shadow the shop's tables for this connection.
        PlainTables plain(shop);
        out << u"复制用时 %1 s\n"_s.arg(double(copying.elapsed()) / 1000.0, 0, 'f', 1);
        out.flush();

        QStringList summary;
        for (qsizetype i = 0; i < reports.size(); ++i) {
            // Switched on and off around each older run only; on SQLite this pair has no effect.
            plain.use(true);
            const Timed first = measure(shop, reports[i].first, firstRuns);
            plain.use(false);
            const double ms = ours[i].samples.percentile(50);
            const double firstMs = first.samples.percentile(50);
            // For example, a p50 of 4 ms against an older p50 of 800 ms prints a ratio of 200. A
            // current p50 of 0 prints 0 instead of dividing by zero.
            const double ratio = ms > 0 ? firstMs / ms : 0;
            out << u"%1（无索引）：%2，%3 行；快 %4 倍\n"_s
                       .arg(reports[i].caption, first.samples.summary())
                       .arg(first.rows)
                       .arg(ratio, 0, 'f', 0);
            // A differing row count is reported but does not fail the run.
            if (first.rows != ours[i].rows)
                out << u"  行数不同：%1 对 %2\n"_s.arg(ours[i].rows).arg(first.rows);
            out.flush();
            summary << u"%1 %2 ms (x%3)"_s.arg(reports[i].key, LatencySamples::ms(ms))
                           .arg(ratio, 0, 'f', 0);
        }
        out << u"reports: "_s << summary.join(u"; "_s) << u'\n';
        // Leaving here destroys plain, which drops the copies before the connection closes.
        return 0;
    } catch (const AppError &e) {
        // Flushes what was already printed so the partial results appear ahead of the error line.
        out.flush();
        err << u"失败：%1\n"_s.arg(e.message());
        return 1;
    }
}
