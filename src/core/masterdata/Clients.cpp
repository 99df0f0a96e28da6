/*
 * Reads, searches and writes clients in clientinfo. The lists go through withTypeLevelAndBalance,
 * which splices a caller's condition into a join with type, level and the summed client_fill_money
 * movements. withPriceNames can then turn the stored buyprice index into a display name. save
 * checks number, name, type and level in that order and returns the first refusal. It then updates
 * in place, or inserts after a duplicate-number check. Deletion is guarded by checkRemove, which
 * refuses the built-in client and clients that appear in sales.
 */
#include "core/masterdata/Clients.h"

#include "core/data/DataRoutines.h"
#include "core/data/Database.h"
#include "core/text/Formats.h"
#include "core/text/ShortCode.h"

using namespace Qt::StringLiterals;

namespace smpos {

Clients::Clients(Database &db) : m_db(db) {}

QStringList Clients::memberModes()
{
    return {u"折扣模式"_s, u"储值模式"_s};
}

// The condition is placed into the SQL with arg and wrapped in parentheses, so its "or" terms stay
// inside the join conditions. Values still travel separately in params.
RecordSet Clients::withTypeLevelAndBalance(const QString &condition, const QVariantList &params)
{
    // The inner joins leave out clients whose type or level is gone; the
    // balance is left-joined, so a client without movements shows none.
    return m_db.query(u"select TB1.*,TB2.remain from (select T1.*,T2.category,T3.levelname "
                      "from clientinfo T1,client_category T2,mem_level_info T3 "
                      "where T1.categoryid=T2.categoryid and T1.levelid=T3.levelid and (%1)) TB1 "
                      "left join (select clientid as cid,coalesce(sum(eventmoney),0) as remain "
                      "from client_fill_money group by clientid) TB2 on TB1.clientid=TB2.cid "
                      "order by TB1.clientid"_s.arg(condition),
                      params);
}

RecordSet Clients::search(const QString &text)
{
    // The text is not trimmed here, unlike in ofType, so surrounding spaces become part of the
    // pattern.
    const QString pattern = u'%' + text + u'%';
    return withTypeLevelAndBalance(
        u"T1.clientid like :cid or T1.clientname like :cn or T1.jianma like :jm or "
        "T1.linker like :lk or T1.tel like :tel or T1.mobile like :mb"_s,
        {pattern, pattern, pattern, pattern, pattern, pattern});
}

RecordSet Clients::ofType(const QString &categoryId)
{
    return withTypeLevelAndBalance(u"T1.categoryid=:cid"_s, {categoryId.trimmed()});
}

RecordSet Clients::withPriceNames(RecordSet rows, const QStringList &names)
{
    if (rows.isEmpty())
        return rows;
    // Without a buyprice column the rows come back unchanged.
    const int column = rows.fieldIndex(u"buyprice"_s);
    if (column < 0)
        return rows;
    QList<QVariantList> values;
    values.reserve(rows.count());
    // Each row is copied cell by cell because the result is a new RecordSet with the same fields
    // and only one cell changes.
    for (int row = 0; row < rows.count(); ++row) {
        QVariantList line;
        for (int field = 0; field < rows.fields().size(); ++field)
            line << rows.at(row, field);
        QVariant &price = line[column];
        bool ok = false;
        // A null or non-numeric value leaves ok false and the cell unchanged. With names
        // {A,B,C,D}, 2 becomes "C" and 7 stays 7.
        const int index = price.isNull() ? -1 : price.toInt(&ok);
        if (ok && index >= 0 && index < names.size())
            price = names.at(index);
        values << line;
    }
    return RecordSet(rows.fields(), values);
}

std::optional<Clients::Record> Clients::read(const QString &id)
{
    const auto rs = m_db.query(u"select * from clientinfo where clientid=:cid"_s, {id});
    if (rs.isEmpty())
        return std::nullopt;
    const auto text = [&rs](const QString &field) { return Formats::nonNull(rs.text(field)); };
    Record record;
    record.id = text(u"clientid"_s);
    record.categoryId = text(u"categoryid"_s);
    record.name = text(u"clientname"_s);
    record.shortCode = text(u"jianma"_s);
    // Older rows may hold a time after the date.
    record.joined = Formats::parseDateTime(text(u"indate"_s)).date();
    record.discount = rs.number(u"rebate"_s);
    record.salePrice = rs.integer(u"buyprice"_s);
    record.memberMode = text(u"memmode"_s);
    record.levelId = text(u"levelid"_s);
    record.points = rs.number(u"integral"_s);
    record.remark = text(u"remark"_s);
    record.linker = text(u"linker"_s);
    record.tel = text(u"tel"_s);
    record.mobile = text(u"mobile"_s);
    record.fax = text(u"fax"_s);
    record.address = text(u"address"_s);
    record.postcode = text(u"postcode"_s);
    record.homepage = text(u"homepage"_s);
    record.email = text(u"email"_s);
    record.area = text(u"area"_s);
    record.builtIn = rs.boolean(u"isdef"_s);
    return record;
}

double Clients::balance(const QString &id)
{
    return DataRoutines::storedValueBalance(m_db, id);
}

QString Clients::shortCodeFor(const QString &name)
{
    return ShortCode::forName(name);
}

std::optional<Clients::Refusal> Clients::save(EditMode mode, const Record &input,
                                              const QString &originalId)
{
    // In Edit mode the number comes from originalId as given. The emptiness check below trims it,
    // but the value bound to the update does not.
    const QString id = mode == EditMode::Edit ? originalId : Formats::storedText(input.id);
    if (Formats::storedText(id).isEmpty())
        return Refusal{u"请填写客户编号！"_s, Field::Number};
    const QString name = Formats::storedText(input.name);
    if (name.isEmpty())
        return Refusal{u"请填写客户名称！"_s, Field::Name};
    const QString categoryId = Formats::storedText(input.categoryId);
    if (categoryId.isEmpty())
        return Refusal{u"请选择客户类型！"_s, Field::Type};
    // A client without a level would drop out of every list.
    const QString levelId = Formats::storedText(input.levelId);
    if (levelId.isEmpty())
        return Refusal{u"请选择会员级别！"_s, Field::Level};

    // An invalid date is stored as empty text, not as null.
    const QString date = input.joined.isValid() ? Formats::date(input.joined) : u""_s;
    const QString shortCode = Formats::storedText(input.shortCode);
    const QString linker = Formats::storedText(input.linker);
    const QString tel = Formats::storedText(input.tel);
    const QString mobile = Formats::storedText(input.mobile);
    const QString fax = Formats::storedText(input.fax);
    const QString address = Formats::storedText(input.address);
    const QString postcode = Formats::storedText(input.postcode);
    const QString area = Formats::storedText(input.area);
    const QString email = Formats::storedText(input.email);
    const QString homepage = Formats::storedText(input.homepage);
    const QString remark = Formats::storedText(input.remark);
    // The member mode is only made non-null, never trimmed.
    const QString memberMode = Formats::nonNull(input.memberMode);

    if (mode == EditMode::Edit) {
        // isdef is not in the update, so the built-in flag survives every edit.
        m_db.execute(u"update clientinfo set categoryid=:cgid,clientname=:cn,jianma=:jm,"
                     "linker=:lk,tel=:tel,mobile=:mb,fax=:fax,address=:addr,postcode=:pt,"
                     "area=:are,indate=:idt,rebate=:reb,email=:em,homepage=:hp,remark=:rm,"
                     "buyprice=:bp,levelid=:lid,memmode=:mm,integral=:ig where clientid=:cid"_s,
                     {categoryId, name,       shortCode,    linker,
                      tel,        mobile,     fax,          address,
                      postcode,   area,       date,         input.discount,
                      email,      homepage,   remark,       input.salePrice,
                      levelId,    memberMode, input.points, id});
        return std::nullopt;
    }

    // Looked up first so that the user reads why, not the database's key error.
    if (m_db.exists(u"select clientid from clientinfo where clientid=:cid"_s, {id}))
        return Refusal{u"客户编号已经存在，请更换客户编号！"_s, Field::Number};
    // New clients always get isdef false. The values follow the placeholder order, so input.points
    // goes to integral through :tg.
    m_db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,linker,tel,"
                 "mobile,fax,address,postcode,area,indate,rebate,email,homepage,levelid,integral,"
                 "remark,buyprice,memmode,isdef) values(:cid,:cgid,:cn,:jm,:lk,:tel,:mb,:fax,"
                 ":addr,:pt,:are,:idt,:reb,:em,:hp,:lid,:tg,:rm,:bp,:mm,false)"_s,
                 {id,
                  categoryId,
                  name,
                  shortCode,
                  linker,
                  tel,
                  mobile,
                  fax,
                  address,
                  postcode,
                  area,
                  date,
                  input.discount,
                  email,
                  homepage,
                  levelId,
                  input.points,
                  remark,
                  input.salePrice,
                  memberMode});
    return std::nullopt;
}

QString Clients::removeQuestion(const QString &name)
{
    return u"确定要删除客户【"_s + name + u"】吗？"_s;
}

std::optional<Clients::Refusal> Clients::checkRemove(const QString &id)
{
    const auto rs =
        m_db.query(u"select clientname,isdef from clientinfo where clientid=:cid"_s, {id});
    // A missing client passes, since there is nothing to refuse.
    if (rs.isEmpty())
        return std::nullopt;
    const QString name = rs.text(u"clientname"_s);
    if (rs.boolean(u"isdef"_s))
        return Refusal{u"客户【"_s + name + u"】为系统默认客户，不能删除。"_s};
    // Sales and sale returns both carry "销售" in their type.
    const auto used = m_db.query(u"select count(csid) as n from transinfo "
                                 "where transtype like :tt and csid=:sid"_s,
                                 {u"%销售%"_s, id});
    // An empty result or a count of 0 means no sale names the client.
    if (!used.isEmpty() && used.integer(u"n"_s) != 0)
        return Refusal{u"客户【"_s + name + u"】已被使用，不能删除。"_s};
    return std::nullopt;
}

void Clients::remove(const QString &id)
{
    // This deletes without checking; callers run checkRemove first.
    m_db.execute(u"delete from clientinfo where clientid=:gid"_s, {id});
}

QString Clients::clearPointsQuestion()
{
    return u"清除后将不能恢复，是否将会员积分清零？"_s;
}

void Clients::clearAllPoints()
{
    // No condition, so every row changes, including the built-in client.
    m_db.execute(u"update clientinfo set integral=0"_s);
}

} // namespace smpos
