/*
 * Lists, reads, saves and deletes goods in goodsinfo, and makes automatic goods numbers. search
 * takes its text filter from the database dialect's goodsContaining and can add a stopped-status
 * filter. ofCategory filters by one category, or by none when given a blank id. save checks name,
 * number and that the category still exists. It then updates or inserts, with every column bound
 * in placeholder order. autoNumber joins a category number to a millisecond count since boot.
 */
#include "core/masterdata/Goods.h"

#include "core/data/Database.h"
#include "core/text/Formats.h"
#include "core/text/ShortCode.h"

#include <QDeadlineTimer>

#include <ctime>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// The list's columns. The flags are spelled out as text because SQLite hands
// booleans back as 0/1 and PostgreSQL as true/false, and the grid shows what
// it gets. The join leaves out goods whose category is gone.
const QString ListColumns =
    u"select T1.goodsid,T1.goodsname,T1.barcode,T1.spec,T1.unit,T1.categoryid,T2.category,"
    "T1.jianma,T1.maxcount,T1.mincount,T1.saleprice1,T1.saleprice2,T1.saleprice3,"
    "T1.saleprice4,T1.minsaleprice,T1.inprice,T1.priorprice,T1.costprice,T1.remark,"
    "case when T1.isspec then '是' else '否' end as isspec,"
    "case when T1.isstop then '是' else '否' end as isstop "
    "from goodsinfo T1 join goods_category T2 on T1.categoryid=T2.categoryid "_s;

// Appended after any where clause, so every list comes in goods-number order.
const QString Order = u" order by T1.goodsid"_s;
} // namespace

Goods::Goods(Database &db) : m_db(db) {}

RecordSet Goods::search(const QString &text, Status status)
{
    // The dialect returns both the condition's SQL and its bound values for the current engine;
    // "T1" is the alias it must use.
    const SqlCondition containing = m_db.dialect().goodsContaining(text.trimmed(), u"T1"_s);
    QString sql = ListColumns + u"where "_s + containing.sql;
    // Rows written before the column had a default may hold no flag: not stopped.
    if (status == Status::InUse)
        sql += u" and coalesce(T1.isstop,false)=false"_s;
    else if (status == Status::Stopped)
        sql += u" and T1.isstop=true"_s;
    return m_db.query(sql + Order, containing.values);
}

RecordSet Goods::ofCategory(const QString &categoryId)
{
    const QString id = categoryId.trimmed();
    // A blank id lists every goods row whose category exists.
    if (id.isEmpty())
        return m_db.query(ListColumns + Order);
    // Keys are text on both engines and are bound as the text stored.
    return m_db.query(ListColumns + u"where T1.categoryid=:cid"_s + Order, {id});
}

std::optional<Goods::Record> Goods::read(const QString &id)
{
    // Uses a left join, unlike the list, so goods whose category is gone can still be read, with
    // an empty category name.
    const auto rs = m_db.query(u"select T1.*,T2.category from goodsinfo T1 "
                               "left join goods_category T2 on T1.categoryid=T2.categoryid "
                               "where T1.goodsid=:gid"_s,
                               {id});
    if (rs.isEmpty())
        return std::nullopt;
    const auto text = [&rs](const QString &field) { return Formats::nonNull(rs.text(field)); };
    Record record;
    record.id = text(u"goodsid"_s);
    record.categoryId = text(u"categoryid"_s);
    record.category = text(u"category"_s);
    record.name = text(u"goodsname"_s);
    record.shortCode = text(u"jianma"_s);
    record.unit = text(u"unit"_s);
    record.barcode = text(u"barcode"_s);
    record.spec = text(u"spec"_s);
    record.maxCount = rs.number(u"maxcount"_s);
    record.minCount = rs.number(u"mincount"_s);
    for (int i = 0; i < 4; ++i)
        record.salePrices[i] = rs.number(u"saleprice%1"_s.arg(i + 1));
    record.minSalePrice = rs.number(u"minsaleprice"_s);
    record.inPrice = rs.number(u"inprice"_s);
    record.costPrice = rs.number(u"costprice"_s);
    record.priorPrice = rs.number(u"priorprice"_s);
    record.remark = text(u"remark"_s);
    record.special = rs.boolean(u"isspec"_s);
    record.stopped = rs.boolean(u"isstop"_s);
    record.noPoints = rs.boolean(u"NoIntegral"_s);
    return record;
}

std::optional<Goods::Refusal> Goods::save(EditMode mode, const Record &input)
{
    const QString name = Formats::storedText(input.name);
    if (name.isEmpty())
        return Refusal{u"请填写商品品名！"_s, Field::Name};
    const QString id = Formats::storedText(input.id);
    if (id.isEmpty())
        return Refusal{u"请填写商品编号！"_s, Field::Number};
    // The editor offers only existing categories, but one may have been
    // deleted while it was open; the goods would then drop out of the list.
    const QString chosen = input.categoryId.trimmed();
    // A blank choice skips the query and is refused the same way as a deleted category.
    const RecordSet category =
        chosen.isEmpty()
            ? RecordSet()
            : m_db.query(u"select categoryid from goods_category where categoryid=:cid"_s,
                         {chosen});
    if (category.isEmpty())
        return Refusal{u"请选择商品类别！"_s, Field::Category};
    // The key is taken as the database returned it, not as typed.
    const QString categoryId = category.text(u"categoryid"_s);

    const QString barcode = Formats::storedText(input.barcode);
    const QString shortCode = Formats::storedText(input.shortCode);
    const QString unit = Formats::storedText(input.unit);
    const QString remark = Formats::storedText(input.remark);
    const QString spec = Formats::storedText(input.spec);
    const auto &sp = input.salePrices;

    if (mode == EditMode::Edit) {
        m_db.execute(u"update goodsinfo set categoryid=:cid,goodsname=:gn,barcode=:bc,jianma=:jm,"
                     "unit=:ut,inprice=:ip,saleprice1=:sp1,saleprice2=:sp2,saleprice3=:sp3,"
                     "saleprice4=:sp4,minsaleprice=:mis,maxcount=:mac,mincount=:mic,"
                     "costprice=:cp,remark=:rm,isspec=:spc,priorprice=:prp,isstop=:ist,"
                     "spec=:spec,NoIntegral=:ngr where goodsid=:gid"_s,
                     {categoryId,
                      name,
                      barcode,
                      shortCode,
                      unit,
                      input.inPrice,
                      sp[0],
                      sp[1],
                      sp[2],
                      sp[3],
                      input.minSalePrice,
                      input.maxCount,
                      input.minCount,
                      input.costPrice,
                      remark,
                      input.special,
                      input.priorPrice,
                      input.stopped,
                      spec,
                      input.noPoints,
                      id});
        return std::nullopt;
    }

    // Looked up first so that the user reads why, not the database's key error.
    if (m_db.exists(u"select goodsid from goodsinfo where goodsid=:gid"_s, {id}))
        return Refusal{u"商品编号已存在，请更换！"_s, Field::Number};
    m_db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,barcode,jianma,unit,inprice,"
                 "saleprice1,saleprice2,saleprice3,saleprice4,minsaleprice,maxcount,mincount,"
                 "priorprice,costprice,remark,isspec,isstop,spec,NoIntegral) "
                 "values(:gid,:cid,:gn,:bc,:jm,:ut,:ip,:sp1,:sp2,:sp3,:sp4,:mis,:mac,:mic,:pp,"
                 ":cp,:rm,:spc,:ist,:spec,:ngr)"_s,
                 {id,
                  categoryId,
                  name,
                  barcode,
                  shortCode,
                  unit,
                  input.inPrice,
                  sp[0],
                  sp[1],
                  sp[2],
                  sp[3],
                  input.minSalePrice,
                  input.maxCount,
                  input.minCount,
                  input.priorPrice,
                  input.costPrice,
                  remark,
                  input.special,
                  input.stopped,
                  spec,
                  input.noPoints});
    return std::nullopt;
}

QString Goods::removeQuestion(const QString &name)
{
    return u"确定要删除商品【"_s + name + u"】吗？"_s;
}

std::optional<Goods::Refusal> Goods::checkRemove(const QString &id)
{
    // Every document type counts; held bills (transsubdetail) are drafts.
    if (!m_db.exists(u"select goodsid from transdetail where goodsid=:gid limit 1"_s, {id}))
        return std::nullopt;
    const auto rs = m_db.query(u"select goodsname from goodsinfo where goodsid=:gid"_s, {id});
    // If the goods row itself is gone, the message names an empty goods name.
    const QString name = rs.isEmpty() ? QString() : rs.text(u"goodsname"_s);
    return Refusal{u"商品【"_s + name + u"】已被使用，不能删除。"_s};
}

void Goods::remove(const QString &id)
{
    // This deletes without checking; callers run checkRemove first.
    m_db.execute(u"delete from goodsinfo where goodsid=:gid"_s, {id});
}

QString Goods::autoNumber(const QString &categoryId, qint64 msSinceBoot)
{
    bool ok = false;
    // Category "12" at 345 ms gives "12" + "0345" = "120345". At 1234567 ms it gives "121234567",
    // because rightJustified pads but never cuts. A category that is not a number gives the prefix
    // 0.
    const qint64 category = categoryId.trimmed().toLongLong(&ok);
    return QString::number(ok ? category : 0) +
           QString::number(msSinceBoot).rightJustified(4, u'0');
}

QString Goods::autoNumber(const QString &categoryId)
{
    // Two calls in the same millisecond for one category give the same number, and save then
    // refuses the second as already taken.
    return autoNumber(categoryId, msSinceBoot());
}

qint64 Goods::msSinceBoot()
{
#ifdef CLOCK_BOOTTIME
    // Counts the time the machine slept, as the machine's own uptime does.
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0)
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#endif
    // Reached when CLOCK_BOOTTIME is not defined or clock_gettime fails; it uses the monotonic
    // clock in milliseconds.
    return QDeadlineTimer::current().deadline();
}

QString Goods::shortCodeFor(const QString &name)
{
    return ShortCode::forName(name);
}

} // namespace smpos
