/*
 * Reads, lists, adds, edits and deletes goods_category rows. Lists go through all(), which fetches
 * every row and sorts it in memory by the number in its key, and rows() reshapes that list for the
 * grid. New rows take their key from KeyRule::goodsCategory(), and remove relies on the caller
 * running checkRemove first.
 */
#include "core/masterdata/GoodsCategories.h"

#include "core/data/Database.h"
#include "core/masterdata/KeyRule.h"
#include "core/text/Formats.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Keys are text on both engines and are bound as the text stored.
QString keyParameter(const QString &id)
{
    // Leading and trailing spaces are dropped, so " 3 " binds as "3".
    return id.trimmed();
}
} // namespace

GoodsCategories::GoodsCategories(Database &db) : m_db(db) {}

qint64 GoodsCategories::idNumber(const QString &id)
{
    bool ok = false;
    // Trimmed first: " 12 " gives 12, while "A1" or an empty key fails the parse and gives 0.
    const qint64 number = id.trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

QList<GoodsCategories::Category> GoodsCategories::all()
{
    QList<Category> categories;
    const auto rs = m_db.query(
        u"select categoryid,category,unit,maxcount,mincount,remark from goods_category"_s);
    // Rows come from the query in no set order. Only unit and remark pass through
    // Formats::storedText; id and name are kept as read. The stable sort keeps keys with the same
    // number, such as all non-numeric keys at 0, in query order and ahead of key 1.
    for (const auto &row : rs)
        categories.append({row.text(u"categoryid"_s), row.text(u"category"_s),
                           Formats::storedText(row.text(u"unit"_s)), row.number(u"maxcount"_s),
                           row.number(u"mincount"_s), Formats::storedText(row.text(u"remark"_s))});
    // By number, since text order puts "10" before "9".
    std::stable_sort(
        categories.begin(), categories.end(),
        [](const Category &a, const Category &b) { return idNumber(a.id) < idNumber(b.id); });
    return categories;
}

std::optional<GoodsCategories::Category> GoodsCategories::read(const QString &id)
{
    const auto rs = m_db.query(u"select categoryid,category,unit,maxcount,mincount,remark "
                               "from goods_category where categoryid=:cid"_s,
                               {keyParameter(id)});
    if (rs.isEmpty())
        return std::nullopt;
    return Category{rs.text(u"categoryid"_s),
                    rs.text(u"category"_s),
                    Formats::storedText(rs.text(u"unit"_s)),
                    rs.number(u"maxcount"_s),
                    rs.number(u"mincount"_s),
                    Formats::storedText(rs.text(u"remark"_s))};
}

RecordSet GoodsCategories::rows()
{
    QList<QVariantList> table;
    // Built from all(), so the grid shows 1, 2, 9, 10 rather than the text order 1, 10, 2, 9.
    for (const Category &c : all())
        table.append({c.id, c.name, c.unit, c.maxCount, c.minCount, c.remark});
    // With no category this returns a default RecordSet, not one holding only the six column
    // names.
    if (table.isEmpty())
        return {};
    return RecordSet(QStringList{u"categoryid"_s, u"category"_s, u"unit"_s, u"maxcount"_s,
                                 u"mincount"_s, u"remark"_s},
                     std::move(table));
}

QString GoodsCategories::footer(int count)
{
    return u"共有记录：%1条"_s.arg(count);
}

std::optional<GoodsCategories::Refusal> GoodsCategories::save(EditMode mode, const Category &input,
                                                              QString *newId)
{
    // The name is checked before anything is written, in either mode.
    const QString name = Formats::storedText(input.name);
    if (name.isEmpty())
        return Refusal{u"请填写类别名称！"_s, Field::Name};
    const QString unit = Formats::storedText(input.unit);
    const QString remark = Formats::storedText(input.remark);

    // The row named by the trimmed input.id is updated; the count of changed rows is not looked
    // at, so an id with no row still returns no refusal.
    if (mode == EditMode::Edit) {
        m_db.execute(u"update goods_category set category=:cg,unit=:ut,maxcount=:mac,"
                     "mincount=:mic,remark=:rm where categoryid=:cid"_s,
                     {name, unit, input.maxCount, input.minCount, remark, keyParameter(input.id)});
        return std::nullopt;
    }

    // The key is worked out from the table just before the insert: with keys "1", "2" and "9" it
    // is "10".
    const QString id = KeyRule::goodsCategory().next(m_db);
    m_db.execute(u"insert into goods_category(categoryid,category,unit,maxcount,mincount,remark) "
                 "values(:cid,:cg,:ut,:mac,:mic,:rm)"_s,
                 {id, name, unit, input.maxCount, input.minCount, remark});
    // Set only once the insert has run.
    if (newId)
        *newId = id;
    return std::nullopt;
}

QString GoodsCategories::savedMessage()
{
    return u"操作完成！"_s;
}

QString GoodsCategories::removeQuestion()
{
    return u"确定删除此记录吗？"_s;
}

std::optional<GoodsCategories::Refusal> GoodsCategories::checkRemove(const QString &id)
{
    // One goods row in this category is enough to refuse.
    if (m_db.exists(u"select goodsid from goodsinfo where categoryid=:cid limit 1"_s,
                    {keyParameter(id)}))
        return Refusal{u"此类别已使用，不能删除！"_s};
    return std::nullopt;
}

void GoodsCategories::remove(const QString &id)
{
    // Deletes without looking at goodsinfo; that refusal lives in checkRemove.
    m_db.execute(u"delete from goods_category where categoryid=:cid"_s, {keyParameter(id)});
}

} // namespace smpos
