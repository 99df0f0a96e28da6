/*
 * Keeps the exchange gifts in changegoodsinfo through the Database reference given at
 * construction. search and read serve the list and editor, save serves both editor modes, and
 * checkRemove runs before remove when deleting.
 */
#include "core/members/Gifts.h"

#include "core/data/Database.h"
#include "core/text/Formats.h"
#include "core/text/ShortCode.h"

using namespace Qt::StringLiterals;

namespace smpos {

Gifts::Gifts(Database &db)
    : m_db(db)
{
}

RecordSet Gifts::search(const QString &text)
{
    // An empty text gives "%%", matching every gift whose number, name or short code is non-null.
    const QString pattern = u"%"_s + text + u"%"_s;
    return m_db.query(u"select * from changegoodsinfo where goodsid like :gid or goodsname like :gn "
                      "or gjianma like :jm order by goodsid"_s,
                      {pattern, pattern, pattern});
}

std::optional<Gifts::Record> Gifts::read(const QString &id)
{
    const auto rs = m_db.query(u"select * from changegoodsinfo where goodsid=:gid"_s, {id});
    if (rs.isEmpty())
        return std::nullopt;
    // Record is filled positionally: id, name, barcode, unit, then curnum as stock and cintegral
    // as points.
    return Record{rs.text(u"goodsid"_s), rs.text(u"goodsname"_s), rs.text(u"barcode"_s),
                  rs.text(u"unit"_s),    rs.integer(u"curnum"_s), rs.integer(u"cintegral"_s)};
}

std::optional<Gifts::Refusal> Gifts::save(EditMode mode, const Record &input,
                                          const QString &originalId)
{
    // Add mode takes the typed number and edit mode the one the editor was opened with; either is
    // trimmed before the empty check.
    const QString id = (mode == EditMode::Add ? input.id : originalId).trimmed();
    if (id.isEmpty())
        return Refusal{u"请填写商品编号！"_s, Field::Number};
    const QString name = input.name.trimmed();
    if (name.isEmpty())
        return Refusal{u"请填写商品名称！"_s, Field::Name};

    if (mode == EditMode::Edit) {
        // The short code is rebuilt from the trimmed name on every save; edit overwrites stock and
        // points with the editor's values.
        m_db.execute(u"update changegoodsinfo set goodsname=:gn,gjianma=:gjm,barcode=:bc,unit=:ut,"
                     "curnum=:minn,cintegral=:ig where goodsid=:gid"_s,
                     {name, ShortCode::forName(name), Formats::storedText(input.barcode),
                      Formats::storedText(input.unit), input.stock, input.points, id});
        return std::nullopt;
    }
    if (m_db.exists(u"select goodsid from changegoodsinfo where goodsid=:gid"_s, {id}))
        return Refusal{u"此商品编号已存在！"_s, Field::Number};
    // A new gift gets an inprice of 0.0 and a null gremark, neither of which the Record carries.
    m_db.execute(u"insert into changegoodsinfo(goodsid,goodsname,gjianma,barcode,unit,inprice,"
                 "curnum,cintegral,gremark) values(:gid,:gn,:gjm,:bc,:ut,:ip,:curn,:ig,:gr)"_s,
                 {id, name, ShortCode::forName(name), Formats::storedText(input.barcode),
                  Formats::storedText(input.unit), 0.0, input.stock, input.points, QString()});
    return std::nullopt;
}

QString Gifts::removeQuestion()
{
    return u"确定删除此兑换商品吗?"_s;
}

std::optional<Gifts::Refusal> Gifts::checkRemove(const QString &id)
{
    // Any changegoodslog row naming the gift blocks the delete.
    if (m_db.exists(u"select goodsid from changegoodslog where goodsid=:gid limit 1"_s, {id}))
        return Refusal{u"此兑换商品已使用不能删除！"_s};
    return std::nullopt;
}

void Gifts::remove(const QString &id)
{
    m_db.execute(u"delete from changegoodsinfo where goodsid=:gid"_s, {id});
}

} // namespace smpos
