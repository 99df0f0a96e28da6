/*
 * Reads, lists, adds, edits and deletes mem_level_info rows. Each read maps a row through levelOf,
 * all() is built from list() so both share its order, and save runs check() itself before writing.
 * Level ids are bound exactly as given, without trimming.
 */
#include "core/masterdata/MemberLevels.h"

#include "core/data/Database.h"
#include "core/masterdata/KeyRule.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
MemberLevels::Level levelOf(const RecordSet::Row &row)
{
    // levelid is taken as read; only levelname passes through Formats::nonNull.
    return {row.text(u"levelid"_s), Formats::nonNull(row.text(u"levelname"_s)),
            row.number(u"mrebate"_s), row.number(u"integral"_s)};
}
} // namespace

MemberLevels::MemberLevels(Database &db) : m_db(db) {}

RecordSet MemberLevels::list()
{
    // Ordered by levelid as text; the two-digit padding of the key rule keeps MV01..MV99 in number
    // order.
    return m_db.query(u"select * from mem_level_info order by levelid"_s);
}

QList<MemberLevels::Level> MemberLevels::all()
{
    QList<Level> levels;
    for (const auto &row : list())
        levels.append(levelOf(row));
    return levels;
}

std::optional<MemberLevels::Level> MemberLevels::read(const QString &id)
{
    const auto rs = m_db.query(u"select * from mem_level_info where levelid=:lid"_s, {id});
    if (rs.isEmpty())
        return std::nullopt;
    return levelOf(rs.row(0));
}

std::optional<MemberLevels::Refusal> MemberLevels::check(const Level &input)
{
    if (Formats::storedText(input.name).isEmpty())
        return Refusal{u"请填写级别名称！"_s, Field::Name};
    return std::nullopt;
}

QString MemberLevels::zeroDiscountQuestion()
{
    return u"折扣为零，是否继续？"_s;
}

std::optional<MemberLevels::Refusal> MemberLevels::save(EditMode mode, const Level &input,
                                                        QString *newId)
{
    // Save refuses on its own, so a caller that skipped check() still cannot store a blank name.
    // The discount is not tested here, and zero is accepted.
    if (auto refusal = check(input))
        return refusal;
    const QString name = Formats::storedText(input.name);
    if (mode == EditMode::Edit) {
        m_db.execute(u"update mem_level_info set levelname=:lv,mrebate=:rb,integral=:tg "
                     "where levelid=:lid"_s,
                     {name, input.discount, input.points, input.id});
        return std::nullopt;
    }
    // The id is read from the table just before the insert.
    const QString id = KeyRule::memberLevel().next(m_db);
    m_db.execute(u"insert into mem_level_info(levelid,levelname,mrebate,integral) "
                 "values(:lid,:lv,:rb,:tg)"_s,
                 {id, name, input.discount, input.points});
    if (newId)
        *newId = id;
    return std::nullopt;
}

std::optional<MemberLevels::Refusal> MemberLevels::checkRemove(const QString &id)
{
    // Any clientinfo row with this levelid refuses the delete.
    if (m_db.exists(u"select clientid from clientinfo where levelid=:lid limit 1"_s, {id}))
        return Refusal{u"此级别已使用，不能删除！"_s};
    return std::nullopt;
}

QString MemberLevels::removeQuestion()
{
    return u"确定要删除此级别吗？"_s;
}

void MemberLevels::remove(const QString &id)
{
    // Deletes without looking at clientinfo; checkRemove holds that refusal.
    m_db.execute(u"delete from mem_level_info where levelid=:lid"_s, {id});
}

} // namespace smpos
