/*
 * Applies the operator rules over the workerinfo table: listing, login, editing, enabling,
 * deleting and password changes. Each checking method returns nothing or a Refusal with the
 * message and the input to focus, built by refuse; the windows call a check method, ask the
 * matching question and then call the action. Passwords are compared only through Password::verify
 * and stored only through Password::hash, and login is the one method here that changes the
 * Session, after its log row is written.
 */
#include "core/app/Operators.h"

#include "core/app/Session.h"
#include "core/base/Password.h"
#include "core/data/Database.h"
#include "core/data/Rights.h"
#include "core/data/SysLog.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

// The comparison in isAdministrator is exact, case included.
const QString Operators::Administrator = u"000"_s;

namespace {
// The focus defaults to None for refusals not tied to one input.
Operators::Refusal refuse(const QString &message, Operators::Field focus = Operators::Field::None)
{
    return {message, focus};
}

} // namespace

bool Operators::isAdministrator(const QString &id)
{
    return id == Administrator;
}

Operators::Operators(Database &db) : m_db(db) {}

QList<Operators::Entry> Operators::activeOperators()
{
    QList<Entry> entries;
    const auto rs = m_db.query(
        u"select workerid,workername from workerinfo where isoper=true order by workername"_s);
    for (const auto &row : rs)
        entries.append({row.text(u"workerid"_s), row.text(u"workername"_s)});
    return entries;
}

std::optional<QString> Operators::storedPassword(const QString &id)
{
    const auto rs = m_db.query(u"select psw from workerinfo where workerid=:wid"_s, {id});
    // Nothing only when no row matches; otherwise the stored text goes to Password::verify as it
    // is.
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(u"psw"_s);
}

std::optional<Operators::Refusal> Operators::login(const Entry &entry, const QString &typed)
{
    // An empty id means the login list offered nothing to pick.
    if (entry.id.isEmpty())
        return refuse(u"没有可登录的操作员！"_s);
    const auto rs =
        m_db.query(u"select psw,rights,isoper from workerinfo where workerid=:wid"_s, {entry.id});
    // The list may have been filled before the operator was disabled.
    if (!rs.isEmpty() && !rs.boolean(u"isoper"_s))
        return refuse(u"该操作员已停用，不能登录！"_s);
    // A row that has vanished is answered like a wrong password, with the focus on the password
    // input.
    if (rs.isEmpty() || !Password::verify(rs.text(u"psw"_s), typed))
        return refuse(u"对不起，密码错误！"_s, Field::Password);

    // The log row comes first: when it cannot be written the previous
    // operator stays logged in.
    SysLog::write(m_db, entry.id, u"操作员登录"_s, u"【"_s + entry.name + u"】登录！"_s);
    // Id, name and rights are replaced together; the rights are the stored text split into ids by
    // Rights::parse.
    Session::login(entry.id, entry.name, Rights::parse(rs.text(u"rights"_s)));
    return std::nullopt;
}

namespace {
// Reads by column name, so the select lists in all and read must name these six columns.
Operators::Record recordAt(const RecordSet::Row &row)
{
    return {row.text(u"workerid"_s), row.text(u"workername"_s), row.text(u"tel"_s),
            row.text(u"remark"_s),   row.boolean(u"isoper"_s),  row.text(u"rights"_s)};
}
} // namespace

QList<Operators::Record> Operators::all()
{
    QList<Record> records;
    const auto rs = m_db.query(u"select workerid,workername,tel,remark,isoper,rights "
                               "from workerinfo order by workername"_s);
    for (const auto &row : rs)
        records.append(recordAt(row));
    return records;
}

std::optional<Operators::Record> Operators::read(const QString &id)
{
    const auto rs = m_db.query(
        u"select workerid,workername,tel,remark,isoper,rights from workerinfo where workerid=:wid"_s,
        {id});
    if (rs.isEmpty())
        return std::nullopt;
    return recordAt(rs.row(0));
}

std::optional<Operators::Refusal> Operators::save(EditMode mode, const Input &input)
{
    // Only the id is trimmed; name, tel and remark go through Formats::storedText and the password
    // stays as typed.
    const QString id = input.id.trimmed();
    if (id.isEmpty())
        return refuse(u"请填写编号！"_s, Field::Id);
    if (input.name.trimmed().isEmpty())
        return refuse(u"请填写姓名！"_s, Field::Name);
    // Checked before the mode, so in Edit mode filling only one of the two inputs is refused as a
    // mismatch, and only two empty inputs keep the stored hash.
    if (input.password != input.confirmation)
        return refuse(u"输入密码不一致！"_s, Field::Password);

    if (mode == EditMode::Edit) {
        // The editor never shows the stored hash: both inputs left empty keep it.
        const bool keepPassword = input.password.isEmpty() && input.confirmation.isEmpty();
        // For the administrator only tel, remark and possibly the password change; the name and
        // rights inputs are ignored.
        const bool admin = isAdministrator(id);
        QString sql = u"update workerinfo set tel=:tel,remark=:rm"_s;
        // The values are appended in the order their placeholders are added to the statement,
        // ending with the id of the where clause.
        QVariantList params{Formats::storedText(input.tel), Formats::storedText(input.remark)};
        if (!admin) {
            sql += u",workername=:wn,rights=:rt"_s;
            params << Formats::storedText(input.name) << Formats::nonNull(input.rights);
        }
        if (!keepPassword) {
            sql += u",psw=:psw"_s;
            params << Password::hash(input.password);
        }
        sql += u" where workerid=:wid"_s;
        params << id;
        // Zero affected rows: no operator has this id any more.
        if (m_db.execute(sql, params) == 0)
            return refuse(u"此操作员已不存在！"_s, Field::Id);
        return std::nullopt;
    }

    if (m_db.exists(u"select workerid from workerinfo where workerid=:wid"_s, {id}))
        return refuse(u"此编号已存在，请更换编号！"_s, Field::Id);
    // A new operator always starts enabled, with empty mobile and card code; whatever password was
    // typed, even an empty one, is hashed and stored.
    m_db.execute(u"insert into workerinfo(workerid,workername,tel,mobile,cardcode,remark,isoper,"
                 "psw,rights) values(:wid,:wn,:tel,'','',:rm,:isp,:psw,:rt)"_s,
                 {id, Formats::storedText(input.name), Formats::storedText(input.tel),
                  Formats::storedText(input.remark), true, Password::hash(input.password),
                  Formats::nonNull(input.rights)});
    return std::nullopt;
}

std::optional<Operators::Refusal> Operators::checkSetActive(const QString &id)
{
    // Only the administrator is refused; disabling the logged-in operator is not refused here.
    if (isAdministrator(id))
        return refuse(u"您无权停用此操作员！"_s);
    return std::nullopt;
}

QString Operators::setActiveQuestion(const QString &name, bool active)
{
    return (active ? u"确定启用操作员【"_s : u"确定停用操作员【"_s) + name + u"】吗？"_s;
}

void Operators::setActive(const QString &id, bool active)
{
    if (active)
        m_db.execute(u"update workerinfo set isoper=true where workerid=:wid"_s, {id});
    else
        m_db.execute(u"update workerinfo set isoper=false where workerid=:wid"_s, {id});
}

std::optional<Operators::Refusal> Operators::checkRemove(const QString &id)
{
    if (isAdministrator(id))
        return refuse(u"您无权删除此操作员权限！"_s);
    // One transinfo row naming this operator is enough to block the delete; limit 1 stops at the
    // first.
    if (m_db.exists(u"select transcode from transinfo where operid=:id limit 1"_s, {id}))
        return refuse(u"此操作员已经产生记录不能删除！"_s);
    // Without his row the logged-in operator could never unlock the sale screen.
    if (id.compare(Session::operatorId(), Qt::CaseInsensitive) == 0)
        return refuse(u"不能删除当前登录的操作员！"_s);
    return std::nullopt;
}

QString Operators::removeQuestion(const QString &name)
{
    return u"确定删除操作员【"_s + name + u"】吗？"_s;
}

void Operators::remove(const QString &id)
{
    m_db.execute(u"delete from workerinfo where workerid=:wid"_s, {id});
}

std::optional<Operators::Refusal> Operators::changePassword(const QString &id,
                                                            const QString &oldPassword,
                                                            const QString &newPassword,
                                                            const QString &confirmation)
{
    // An unknown id and a wrong old password give the same refusal.
    const std::optional<QString> stored = storedPassword(id);
    if (!stored || !Password::verify(*stored, oldPassword))
        return refuse(u"原始密码不正确！"_s, Field::OldPassword);
    if (newPassword != confirmation)
        return refuse(u"新密码不一致！"_s, Field::NewPassword);
    // After the equality check the confirmation is the same text as newPassword.
    m_db.execute(u"update workerinfo set psw=:psw where workerid=:wid"_s,
                 {Password::hash(confirmation), id});
    return std::nullopt;
}

bool Operators::unlocks(const QString &id, const QString &typed)
{
    const std::optional<QString> stored = storedPassword(id);
    // A missing operator and a failed check both give false.
    return stored && Password::verify(*stored, typed);
}

} // namespace smpos
