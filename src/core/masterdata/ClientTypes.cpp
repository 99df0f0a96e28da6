/*
 * Manages client types in client_category. It lists them in numeric key order, reads one, saves
 * with a generated key on add, and refuses to delete a type that a client uses. The delete path is
 * removeQuestion, then checkRemove, then remove. remove itself checks nothing.
 */
#include "core/masterdata/ClientTypes.h"

#include "core/data/Database.h"
#include "core/masterdata/KeyRule.h"
#include "core/text/Formats.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// The number in a key; text that is not a whole number counts as 0.
qint64 idNumber(const QString &id)
{
    bool ok = false;
    // For example, " 12 " gives 12 and "A1" gives 0. Non-numeric keys therefore sort before 1, and
    // stable_sort keeps them in query order among themselves.
    const qint64 number = id.trimmed().toLongLong(&ok);
    return ok ? number : 0;
}
} // namespace

ClientTypes::ClientTypes(Database &db) : m_db(db) {}

QList<ClientTypes::Type> ClientTypes::all()
{
    QList<Type> types;
    const auto rs = m_db.query(u"select categoryid,category from client_category"_s);
    for (const auto &row : rs)
        types.append({row.text(u"categoryid"_s), Formats::nonNull(row.text(u"category"_s))});
    // By number, since text order puts "10" before "9".
    std::stable_sort(types.begin(), types.end(),
                     [](const Type &a, const Type &b) { return idNumber(a.id) < idNumber(b.id); });
    return types;
}

RecordSet ClientTypes::list()
{
    const QList<Type> types = all();
    // With no types this returns a default RecordSet instead of building one with only the two
    // field names.
    if (types.isEmpty())
        return {};
    QList<QVariantList> rows;
    for (const Type &type : types)
        rows.append({type.id, type.name});
    return RecordSet(QStringList{u"categoryid"_s, u"category"_s}, rows);
}

std::optional<ClientTypes::Type> ClientTypes::read(const QString &id)
{
    const auto rs = m_db.query(
        u"select categoryid,category from client_category where categoryid=:cid"_s, {id.trimmed()});
    if (rs.isEmpty())
        return std::nullopt;
    return Type{rs.text(u"categoryid"_s), Formats::nonNull(rs.text(u"category"_s))};
}

std::optional<ClientTypes::Refusal> ClientTypes::save(EditMode mode, const Type &input,
                                                      QString *newId)
{
    const QString name = Formats::storedText(input.name);
    if (name.isEmpty())
        return Refusal{u"请填写类别名称！"_s, Field::Name};
    if (mode == EditMode::Edit) {
        // An id that matches no row writes nothing and still reports success.
        m_db.execute(u"update client_category set category=:cg where categoryid=:cid"_s,
                     {name, input.id.trimmed()});
        return std::nullopt;
    }
    // Add ignores input.id; the key comes from KeyRule's client-category rule applied to the
    // database.
    const QString id = KeyRule::clientCategory().next(m_db);
    m_db.execute(u"insert into client_category(categoryid,category) values(:cid,:cg)"_s,
                 {id, name});
    if (newId)
        *newId = id;
    return std::nullopt;
}

QString ClientTypes::removeQuestion()
{
    return u"确定删除此记录吗？"_s;
}

std::optional<ClientTypes::Refusal> ClientTypes::checkRemove(const QString &id)
{
    // One client of the type is enough to refuse, hence limit 1.
    if (m_db.exists(u"select clientid from clientinfo where categoryid=:cid limit 1"_s,
                    {id.trimmed()}))
        return Refusal{u"此类别已使用，不能删除！"_s};
    return std::nullopt;
}

void ClientTypes::remove(const QString &id)
{
    m_db.execute(u"delete from client_category where categoryid=:cid"_s, {id.trimmed()});
}

} // namespace smpos
