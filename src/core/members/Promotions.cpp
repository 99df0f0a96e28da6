/*
 * Reads and writes goodsactionlog rows, joined with goodsinfo, through one Database reference held
 * for the object's lifetime. list and read share the Columns select, which returns every promotion
 * column plus the goods name, barcode and spec. list adds the dialect's search condition and a
 * date comparison; read adds a single id. save checks the goods number and the days before
 * inserting or updating by id, and remove deletes by id.
 */
#include "core/members/Promotions.h"

#include "core/data/Database.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// The join in the where clause leaves out promotions whose goods row is gone. The trailing space
// lets callers append "and …" directly.
const QString Columns =
    u"select T1.*,goodsname,barcode,spec from goodsactionlog T1,goodsinfo T2 "
    "where T1.goodsid=T2.goodsid "_s;
} // namespace

Promotions::Promotions(Database &db)
    : m_db(db)
{
}

RecordSet Promotions::list(const QString &text, bool over, const QDate &today)
{
    // The goods row's number is the promotion's: the join keeps them equal.
    const SqlCondition containing = m_db.dialect().goodsContaining(text.trimmed(), u"T2"_s);
    // over chooses actionend < today (finished) or >= today (current and future), compared against
    // the text Formats::date gives. The bound values follow the placeholders' order: the search
    // condition's values first, the date last.
    return m_db.query(Columns + u"and "_s + containing.sql + u" and (actionend "_s +
                          (over ? u"<"_s : u">="_s) + u" :ae) order by T1.goodsid,T1.id"_s,
                      containing.values + QVariantList{Formats::date(today)});
}

std::optional<Promotions::Record> Promotions::read(int id)
{
    const auto rs = m_db.query(Columns + u"and T1.id=:id"_s, {id});
    if (rs.isEmpty())
        return std::nullopt;
    Record r;
    r.id = rs.integer(u"id"_s);
    r.goodsId = rs.text(u"goodsid"_s);
    // Text that is not an ISO date gives an invalid QDate rather than an error.
    r.firstDay = QDate::fromString(rs.text(u"actionbegin"_s), Qt::ISODate);
    r.lastDay = QDate::fromString(rs.text(u"actionend"_s), Qt::ISODate);
    // actionprice1 to actionprice4 fill prices[0] to prices[3].
    for (int i = 0; i < 4; ++i)
        r.prices[i] = rs.number(u"actionprice%1"_s.arg(i + 1));
    r.allowDiscount = rs.boolean(u"isrebate"_s);
    return r;
}

RecordSet Promotions::findGoods(const QString &text, bool exact)
{
    const QString key = text.trimmed();
    // The exact lookup ignores isstop, so a goods item picked earlier still comes back once
    // stopped. The partial search lists only goods whose isstop is false.
    if (exact)
        return m_db.query(u"select * from goodsinfo where goodsid=:gid"_s, {key});
    const SqlCondition containing = m_db.dialect().goodsContaining(key);
    return m_db.query(u"select * from goodsinfo where isstop=false and "_s + containing.sql +
                          u" order by goodsid"_s,
                      containing.values);
}

bool Promotions::isDropped(QChar c)
{
    // Any of these four characters is discarded; everything else is kept.
    return u"*+-/"_s.contains(c);
}

std::optional<Promotions::Refusal> Promotions::save(EditMode mode, const Record &record,
                                                    const QString &operatorId)
{
    const QString goodsId = record.goodsId.trimmed();
    if (goodsId.isEmpty())
        return Refusal{u"请填写商品编号！"_s, Field::Goods};
    // The trimmed number is both what is checked here and what is stored.
    if (!m_db.exists(u"select goodsid from goodsinfo where goodsid=:gid"_s, {goodsId}))
        return Refusal{u"没有此商品信息！"_s, Field::Goods};
    // An equal first and last day passes, giving a one-day promotion.
    if (record.lastDay < record.firstDay)
        return Refusal{u"结束日期不能早于开始日期！"_s, Field::LastDay};

    // The four prices are bound in this order, after the goods and the two days, in both
    // statements below.
    const QVariantList prices{record.prices[0], record.prices[1], record.prices[2],
                              record.prices[3]};
    // An edit rewrites the row of record.id and leaves its operid as it was. An add ignores
    // record.id and stores the operator.
    if (mode == EditMode::Edit) {
        m_db.execute(u"update goodsactionlog set goodsid=:gid,actionbegin=:ab,actionend=:ae,"
                     "actionprice1=:ap,actionprice2=:ap2,actionprice3=:ap3,actionprice4=:ap4,"
                     "isrebate=:ir where id=:id"_s,
                     QVariantList{goodsId, Formats::date(record.firstDay),
                                  Formats::date(record.lastDay)} +
                         prices + QVariantList{record.allowDiscount, record.id});
        return std::nullopt;
    }
    m_db.execute(u"insert into goodsactionlog(goodsid,actionbegin,actionend,actionprice1,"
                 "actionprice2,actionprice3,actionprice4,isrebate,operid) "
                 "values(:gid,:ab,:ae,:ap1,:ap2,:ap3,:ap4,:ir,:op)"_s,
                 QVariantList{goodsId, Formats::date(record.firstDay),
                              Formats::date(record.lastDay)} +
                     prices + QVariantList{record.allowDiscount, operatorId});
    return std::nullopt;
}

QString Promotions::removeQuestion()
{
    return u"确定删除选择记录吗？"_s;
}

void Promotions::remove(int id)
{
    m_db.execute(u"delete from goodsactionlog where id=:gid"_s, {id});
}

} // namespace smpos
