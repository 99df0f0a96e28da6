/*
 * Reads, saves and deletes rows of Supplierinfo for the supplier list and editor, all through the
 * Database reference given at construction. save checks the number and name, then either updates
 * the row kept under originalId or, after checking that the number is free, inserts a new one; the
 * same value list serves both statements. Deleting is split into removeQuestion, checkRemove and
 * remove, which the caller runs in that order, since remove itself deletes without any check.
 */
#include "core/masterdata/Suppliers.h"

#include "core/data/Database.h"
#include "core/text/Formats.h"
#include "core/text/ShortCode.h"

using namespace Qt::StringLiterals;

namespace smpos {

Suppliers::Suppliers(Database &db) : m_db(db) {}

RecordSet Suppliers::list()
{
    return m_db.query(u"select * from Supplierinfo order by Supplierid"_s);
}

std::optional<Suppliers::Record> Suppliers::read(const QString &id)
{
    const auto rs = m_db.query(u"select * from Supplierinfo where Supplierid=:cid"_s, {id});
    if (rs.isEmpty())
        return std::nullopt;
    // Maps a null column to an empty string, so every text in the returned Record is non-null.
    const auto text = [&rs](const QString &field) {
        const QString value = rs.text(field);
        return value.isNull() ? u""_s : value;
    };
    Record record;
    record.id = text(u"Supplierid"_s);
    record.name = text(u"Supplier"_s);
    record.shortCode = text(u"jianma"_s);
    record.linker = text(u"linker"_s);
    record.tel = text(u"tel"_s);
    record.mobile = text(u"mobile"_s);
    record.fax = text(u"fax"_s);
    record.address = text(u"address"_s);
    record.postcode = text(u"postcode"_s);
    record.area = text(u"area"_s);
    // Older rows may hold a time after the date.
    record.joined = Formats::parseDateTime(text(u"indate"_s)).date();
    record.email = text(u"email"_s);
    record.homepage = text(u"homepage"_s);
    record.bankName = text(u"bankname"_s);
    record.bankCode = text(u"bankcode"_s);
    record.taxCode = text(u"taxcode"_s);
    record.remark = text(u"remark"_s);
    return record;
}

QString Suppliers::shortCodeFor(const QString &name)
{
    return ShortCode::forName(name);
}

std::optional<Suppliers::Refusal> Suppliers::save(EditMode mode, const Record &input,
                                                  const QString &originalId)
{
    // Edit mode never takes the number from input.id, so the number cannot change through the
    // editor; add mode stores it trimmed.
    const QString id = mode == EditMode::Edit ? originalId : Formats::storedText(input.id);
    if (Formats::storedText(id).isEmpty())
        return Refusal{u"请填写客户编号！"_s, Field::Number};
    const QString name = Formats::storedText(input.name);
    if (name.isEmpty())
        return Refusal{u"请填写客户名称！"_s, Field::Name};

    // An invalid joined date is stored as an empty string.
    const QString date = input.joined.isValid() ? Formats::date(input.joined) : u""_s;
    // Bound in the order of the update's set list.
    QVariantList values{name,
                        Formats::storedText(input.shortCode),
                        Formats::storedText(input.linker),
                        Formats::storedText(input.tel),
                        Formats::storedText(input.mobile),
                        Formats::storedText(input.fax),
                        Formats::storedText(input.address),
                        Formats::storedText(input.postcode),
                        Formats::storedText(input.area),
                        date,
                        Formats::storedText(input.email),
                        Formats::storedText(input.homepage),
                        Formats::storedText(input.bankName),
                        Formats::storedText(input.bankCode),
                        Formats::storedText(input.taxCode),
                        Formats::storedText(input.remark)};

    // The update's where placeholder comes last, so the number is appended after the sixteen
    // values.
    if (mode == EditMode::Edit) {
        values.append(id);
        m_db.execute(u"update Supplierinfo set Supplier=:cn,jianma=:jm,linker=:lk,tel=:tel,"
                     "mobile=:mb,fax=:fax,address=:addr,postcode=:pt,area=:are,indate=:idt,"
                     "email=:em,homepage=:hp,bankname=:bn,bankcode=:bc,taxcode=:tc,remark=:rm "
                     "where Supplierid=:cid"_s,
                     values);
        return std::nullopt;
    }

    // Looked up first so that the user reads why, not the database's key error.
    if (m_db.exists(u"select Supplierid from Supplierinfo where Supplierid=:cid"_s, {id}))
        return Refusal{u"供应商编号已存在，请更换！"_s, Field::Number};
    // The insert's column list puts Supplierid first and then follows the update's set order, so
    // prepending the number lines the seventeen values up with the placeholders.
    values.prepend(id);
    m_db.execute(u"insert into Supplierinfo(Supplierid,Supplier,jianma,linker,tel,mobile,fax,"
                 "address,postcode,area,indate,email,homepage,bankname,bankcode,taxcode,remark) "
                 "values(:cid,:cn,:jm,:lk,:tel,:mb,:fax,:addr,:pt,:are,:idt,:em,:hp,:bn,:bc,:tc,"
                 ":rm)"_s,
                 values);
    return std::nullopt;
}

QString Suppliers::removeQuestion(const QString &name)
{
    return u"确定要删除供应商【"_s + name + u"】吗？"_s;
}

std::optional<Suppliers::Refusal> Suppliers::checkRemove(const QString &id)
{
    // A supplier counts as used when any transinfo or transsubinfo row names it in csid; limit 1
    // stops each lookup at the first hit.
    if (m_db.exists(u"select csid from transinfo where csid=:sid limit 1"_s, {id}) ||
        m_db.exists(u"select csid from transsubinfo where csid=:sid limit 1"_s, {id})) {
        const auto rs =
            m_db.query(u"select Supplier from Supplierinfo where Supplierid=:sid"_s, {id});
        // The name is only read for the message; a number with no Supplierinfo row gives an empty
        // name between the brackets.
        const QString name = rs.isEmpty() ? QString() : rs.text(u"Supplier"_s);
        return Refusal{u"供应商【"_s + name + u"】已被使用，不能删除。"_s};
    }
    return std::nullopt;
}

void Suppliers::remove(const QString &id)
{
    // Deletes unconditionally; unless checkRemove has passed first, documents can be left naming a
    // supplier that no longer exists.
    m_db.execute(u"delete from Supplierinfo where Supplierid=:gid"_s, {id});
}

} // namespace smpos
