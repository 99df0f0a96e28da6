#include "core/data/DayTotals.h"

#include "core/data/Database.h"
#include "core/data/DbTransaction.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// What a document adds to its day's row of trans_day_total: the day and type
// it is filed under, and its amounts. The cost of its lines is added by
// whichever of header and lines comes last: a header counts the lines it
// finds, a line counts when it finds its header.
QString dayKey(const QString &row)
{
    return u"coalesce(substr(%1.transdate,1,10),''),coalesce(%1.transtype,'')"_s.arg(row);
}

QString linesCost(const QString &row)
{
    return u"coalesce((select sum(L.num*L.goodscost) from transdetail L "
           "where L.transcode=%1.transcode),0)"_s.arg(row);
}

QString documentDayMatch(const QString &row)
{
    return u"transday=coalesce(substr(%1.transdate,1,10),'') "
           "and transtype=coalesce(%1.transtype,'')"_s.arg(row);
}

// The day row a document leaves, and the row itself once no document is left.
QString takeDocument()
{
    return u"update trans_day_total set doccount=doccount-1,"
           "transmoney=transmoney-coalesce(old.transmoney,0),"
           "factmoney=factmoney-coalesce(old.factmoney,0),"
           "yhmoney=yhmoney-coalesce(old.yhmoney,0),costmoney=costmoney-"_s +
           linesCost(u"old"_s) + u" where "_s + documentDayMatch(u"old"_s) +
           u"; delete from trans_day_total where "_s + documentDayMatch(u"old"_s) +
           u" and doccount<=0; "_s;
}

// SQLite refers to the stored row of an upsert by the bare column name,
// PostgreSQL by the table's.
QString addDocument(const QString &stored, const QString &selectTail)
{
    QString sets;
    for (const QString &column : {u"transmoney"_s, u"factmoney"_s, u"yhmoney"_s, u"costmoney"_s})
        sets += u",%1=%2%1+excluded.%1"_s.arg(column, stored);
    return u"insert into trans_day_total(transday,transtype,doccount,transmoney,factmoney,"
           "yhmoney,costmoney) select "_s +
           dayKey(u"new"_s) +
           u",1,coalesce(new.transmoney,0),coalesce(new.factmoney,0),"
           "coalesce(new.yhmoney,0),"_s +
           linesCost(u"new"_s) + selectTail +
           u" on conflict(transday,transtype) do update set doccount=%1doccount+1"_s.arg(stored) +
           sets + u"; "_s;
}

// A line's cost moves the day row of its document, when the document is there.
QString moveLineCost(const QString &row, const QString &sign)
{
    return u"update trans_day_total set costmoney=costmoney%1coalesce(%2.num*%2.goodscost,0) "
           "where (transday,transtype)=(select "_s.arg(sign, row) +
           dayKey(u"T"_s) + u" from transinfo T where T.transcode=%1.transcode); "_s.arg(row);
}

const QString DocumentColumns = u"transcode,transtype,transdate,transmoney,factmoney,yhmoney"_s;
const QString LineColumns = u"transcode,num,goodscost"_s;

// One function per table on PostgreSQL, one trigger per event on SQLite; each
// statement on one line, as the frozen schema files keep them.
QStringList triggerStatements(Engine engine)
{
    if (engine == Engine::PostgreSQL) {
        const QString stored = u"trans_day_total."_s;
        return {
            u"create or replace function trans_day_total_document() returns trigger "
            "language plpgsql as $$ begin "
            "if tg_op in ('UPDATE','DELETE') then "_s +
                takeDocument() + u"end if; if tg_op in ('INSERT','UPDATE') then "_s +
                addDocument(stored, {}) + u"end if; return null; end $$"_s,
            u"create trigger trg_transinfo_day after insert or update of "_s + DocumentColumns +
                u" or delete on transinfo for each row execute function "
                "trans_day_total_document()"_s,
            u"create or replace function trans_day_total_line() returns trigger "
            "language plpgsql as $$ begin "
            "if tg_op in ('UPDATE','DELETE') then "_s +
                moveLineCost(u"old"_s, u"-"_s) +
                u"end if; if tg_op in ('INSERT','UPDATE') then "_s +
                moveLineCost(u"new"_s, u"+"_s) + u"end if; return null; end $$"_s,
            u"create trigger trg_transdetail_day after insert or update of "_s + LineColumns +
                u" or delete on transdetail for each row execute function "
                "trans_day_total_line()"_s,
        };
    }
    // The WHERE is what lets SQLite parse the upsert after a SELECT.
    const QString add = addDocument({}, u" where 1"_s);
    return {
        u"create trigger trg_transinfo_day_ins after insert on transinfo begin "_s + add + u"end"_s,
        u"create trigger trg_transinfo_day_upd after update of "_s + DocumentColumns +
            u" on transinfo begin "_s + takeDocument() + add + u"end"_s,
        u"create trigger trg_transinfo_day_del after delete on transinfo begin "_s +
            takeDocument() + u"end"_s,
        u"create trigger trg_transdetail_day_ins after insert on transdetail begin "_s +
            moveLineCost(u"new"_s, u"+"_s) + u"end"_s,
        u"create trigger trg_transdetail_day_upd after update of "_s + LineColumns +
            u" on transdetail begin "_s + moveLineCost(u"old"_s, u"-"_s) +
            moveLineCost(u"new"_s, u"+"_s) + u"end"_s,
        u"create trigger trg_transdetail_day_del after delete on transdetail begin "_s +
            moveLineCost(u"old"_s, u"-"_s) + u"end"_s,
    };
}

QStringList dropTriggerStatements(Engine engine)
{
    if (engine == Engine::PostgreSQL)
        return {u"drop trigger if exists trg_transinfo_day on transinfo"_s,
                u"drop trigger if exists trg_transdetail_day on transdetail"_s};
    QStringList statements;
    for (const QString &table : {u"transinfo"_s, u"transdetail"_s}) {
        for (const QString &event : {u"ins"_s, u"upd"_s, u"del"_s})
            statements << u"drop trigger if exists trg_%1_day_%2"_s.arg(table, event);
    }
    return statements;
}

// The sums of the documents, one row per day and type, as the triggers keep them.
const QString Counted =
    u"select coalesce(substr(T.transdate,1,10),'') as transday,coalesce(T.transtype,'') as "
    "transtype,count(*) as doccount,coalesce(sum(T.transmoney),0) as transmoney,"
    "coalesce(sum(T.factmoney),0) as factmoney,coalesce(sum(T.yhmoney),0) as yhmoney,"
    "coalesce(sum(L.cost),0) as costmoney from transinfo T left join "
    "(select transcode,sum(num*goodscost) as cost from transdetail group by transcode) L "
    "on L.transcode=T.transcode "
    "group by coalesce(substr(T.transdate,1,10),''),coalesce(T.transtype,'')"_s;

} // namespace

void DayTotals::installTriggers(Database &db)
{
    for (const QString &sql : triggerStatements(db.engine()))
        db.execute(sql);
}

void DayTotals::removeTriggers(Database &db)
{
    for (const QString &sql : dropTriggerStatements(db.engine()))
        db.execute(sql);
}

void DayTotals::rebuild(Database &db)
{
    db.execute(u"delete from trans_day_total"_s);
    db.execute(u"insert into trans_day_total(transday,transtype,doccount,transmoney,factmoney,"
               "yhmoney,costmoney) "_s +
               Counted);
}

QList<DayTotals::Difference> DayTotals::differences(Database &db)
{
    // Both directions: counted days that the table lacks or holds otherwise,
    // and stored days without documents.
    const auto rs = db.query(
        u"select C.transday as d,C.transtype as t from ("_s + Counted +
            u") C left join trans_day_total S on S.transday=C.transday and "
            "S.transtype=C.transtype where S.transday is null or S.doccount<>C.doccount "
            "or abs(S.transmoney-C.transmoney)>:tol or abs(S.factmoney-C.factmoney)>:tol "
            "or abs(S.yhmoney-C.yhmoney)>:tol or abs(S.costmoney-C.costmoney)>:tol "
            "union all select S.transday as d,S.transtype as t from trans_day_total S left join ("_s +
            Counted +
            u") C on C.transday=S.transday and C.transtype=S.transtype "
            "where C.transday is null order by d,t"_s,
        {Tolerance});
    QList<Difference> found;
    for (const auto &row : rs)
        found.append({row.text(u"d"_s), row.text(u"t"_s)});
    return found;
}

QList<DayTotals::Difference> DayTotals::repair(Database &db)
{
    DbTransaction work(db);
    // Tills saving meanwhile would move sums between the comparison and the fix.
    work.lockTable(u"trans_day_total"_s);
    const QList<Difference> found = differences(db);
    if (!found.isEmpty())
        rebuild(db);
    work.commit();
    return found;
}

} // namespace smpos
