/*
 * Serves three small code lists that live in three tables with different columns, choosing the
 * table, the columns and the key rule by the Kind fixed at construction. all() reads every row
 * into Entry values, and both rows() and read() are built on it; save, checkRemove and remove
 * switch on the kind to run the matching statement. Only payment modes have built-in rows, which
 * checkEdit and checkRemove refuse. The caller is expected to run checkRemove before remove, which
 * deletes unconditionally.
 */
#include "core/masterdata/TypeList.h"

#include "core/data/Database.h"
#include "core/masterdata/KeyRule.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Shared by income/expense types and stock change types when a row is still referenced.
const QString InUse = u"此类型已发生业务，不能删除！"_s;
} // namespace

TypeList::TypeList(Database &db, Kind kind) : m_db(db), m_kind(kind) {}

QStringList TypeList::directions(Kind kind)
{
    switch (kind) {
    case Kind::PaymentModes:
        return {};
    case Kind::IncomeExpenseTypes:
        return {u"收入"_s, u"支出"_s};
    case Kind::StockChangeTypes:
        return {u"出库"_s, u"入库"_s};
    }
    // Reached only for a Kind value outside the enumerators.
    return {};
}

QString TypeList::keyField(Kind kind)
{
    return kind == Kind::PaymentModes ? u"pmid"_s : u"categoryid"_s;
}

QString TypeList::nameField(Kind kind)
{
    return kind == Kind::PaymentModes ? u"paymode"_s : u"category"_s;
}

RecordSet TypeList::rows()
{
    // The field list and each row are built by two switches that must add columns in the same
    // order, or values land under the wrong column name.
    QStringList fields{keyField(m_kind), nameField(m_kind)};
    switch (m_kind) {
    case Kind::PaymentModes:
        fields << u"remark"_s << u"issys"_s;
        break;
    case Kind::IncomeExpenseTypes:
        fields << u"inout"_s << u"remark"_s;
        break;
    case Kind::StockChangeTypes:
        fields << u"inout"_s;
        break;
    }
    QList<QVariantList> table;
    for (const Entry &e : all()) {
        QVariantList row{e.id, e.name};
        switch (m_kind) {
        case Kind::PaymentModes:
            row << e.remark << e.builtIn;
            break;
        case Kind::IncomeExpenseTypes:
            row << e.direction << e.remark;
            break;
        case Kind::StockChangeTypes:
            row << e.direction;
            break;
        }
        table.append(row);
    }
    // No rows gives a default RecordSet rather than one with columns and zero rows.
    if (table.isEmpty())
        return {};
    return RecordSet(fields, std::move(table));
}

QList<TypeList::Entry> TypeList::all()
{
    QList<Entry> entries;
    switch (m_kind) {
    case Kind::PaymentModes: {
        const auto rs =
            m_db.query(u"select pmid,paymode,remark,issys from paymodeinfo order by pmid"_s);
        for (const auto &row : rs)
            entries.append({row.text(u"pmid"_s), row.text(u"paymode"_s), QString(),
                            row.text(u"remark"_s), row.boolean(u"issys"_s)});
        break;
    }
    case Kind::IncomeExpenseTypes: {
        const auto rs = m_db.query(
            u"select categoryid,category,inout,remark from inout_category order by categoryid"_s);
        for (const auto &row : rs)
            entries.append({row.text(u"categoryid"_s), row.text(u"category"_s),
                            row.text(u"inout"_s), row.text(u"remark"_s), false});
        break;
    }
    case Kind::StockChangeTypes: {
        const auto rs = m_db.query(
            u"select categoryid,category,inout from storage_change_type order by categoryid"_s);
        for (const auto &row : rs)
            entries.append({row.text(u"categoryid"_s), row.text(u"category"_s),
                            row.text(u"inout"_s), QString(), false});
        break;
    }
    }
    return entries;
}

std::optional<TypeList::Entry> TypeList::read(const QString &id)
{
    // Loads the whole list and matches the key without regard to case, returning the first hit; a
    // missing key gives nullopt.
    for (const Entry &entry : all()) {
        if (entry.id.compare(id, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}

bool TypeList::isBuiltIn(const QString &id)
{
    if (m_kind != Kind::PaymentModes)
        return false;
    const auto rs = m_db.query(u"select issys from paymodeinfo where pmid=:id"_s, {id});
    // A missing row is not built-in, so an unknown key passes checkEdit and the first test in
    // checkRemove's payment-mode branch.
    return !rs.isEmpty() && rs.boolean(u"issys"_s);
}

std::optional<TypeList::Refusal> TypeList::checkEdit(const QString &id)
{
    if (isBuiltIn(id))
        return Refusal{u"系统默认项不能修改！"_s};
    return std::nullopt;
}

std::optional<TypeList::Refusal> TypeList::save(EditMode mode, const Entry &input, QString *newId)
{
    const QString name = Formats::storedText(input.name);
    if (name.isEmpty()) {
        return Refusal{m_kind == Kind::PaymentModes ? u"请填写付款方式！"_s : u"请填写类别名称！"_s,
                       Field::Name};
    }
    // The direction is kept as chosen and only made non-null, while name and remark are trimmed;
    // for payment modes neither direction nor input remark is written.
    const QString direction = Formats::nonNull(input.direction);
    const QString remark = Formats::storedText(input.remark);

    if (mode == EditMode::Edit) {
        // Checked here too, so a built-in payment mode is refused even when the caller skipped
        // checkEdit.
        if (auto refusal = checkEdit(input.id))
            return refusal;
        switch (m_kind) {
        case Kind::PaymentModes:
            m_db.execute(u"update paymodeinfo set paymode=:pm where pmid=:id"_s, {name, input.id});
            break;
        case Kind::IncomeExpenseTypes:
            m_db.execute(u"update inout_category set category=:cg,inout=:ut,remark=:rm "
                         "where categoryid=:cid"_s,
                         {name, direction, remark, input.id});
            break;
        case Kind::StockChangeTypes:
            m_db.execute(u"update storage_change_type set category=:cg,inout=:ut "
                         "where categoryid=:cid"_s,
                         {name, direction, input.id});
            break;
        }
        return std::nullopt;
    }

    QString id;
    switch (m_kind) {
    case Kind::PaymentModes:
        // Each kind takes its next key from its own KeyRule; a new payment mode is stored with an
        // empty remark and issys false, so it is never built-in.
        id = KeyRule::paymentMode().next(m_db);
        m_db.execute(u"insert into paymodeinfo(pmid,paymode,remark,issys) "
                     "values(:pmid,:pm,:rm,:sys)"_s,
                     {id, name, u""_s, false});
        break;
    case Kind::IncomeExpenseTypes:
        id = KeyRule::incomeExpenseType().next(m_db);
        m_db.execute(u"insert into inout_category(categoryid,category,inout,remark) "
                     "values(:cid,:cg,:ut,:rm)"_s,
                     {id, name, direction, remark});
        break;
    case Kind::StockChangeTypes:
        id = KeyRule::stockChangeType().next(m_db);
        m_db.execute(u"insert into storage_change_type(categoryid,category,inout) "
                     "values(:cid,:cg,:ut)"_s,
                     {id, name, direction});
        break;
    }
    // newId may be null when the caller does not need the key.
    if (newId)
        *newId = id;
    return std::nullopt;
}

std::optional<TypeList::Refusal> TypeList::checkRemove(const QString &id)
{
    switch (m_kind) {
    case Kind::PaymentModes:
        if (isBuiltIn(id))
            return Refusal{u"系统默认项不能删除！"_s};
        // trans_money_list stores the payment mode's key in its paymode column, so the key is what
        // is looked up.
        if (m_db.exists(u"select paymode from trans_money_list where paymode=:pm limit 1"_s, {id}))
            return Refusal{u"此项目已使用，不能删除！"_s};
        break;
    case Kind::IncomeExpenseTypes:
        if (m_db.exists(u"select cid from costinfo where cid=:cid limit 1"_s, {id}))
            return Refusal{InUse};
        break;
    case Kind::StockChangeTypes: {
        // Documents carry the type's name, not its key: a type is used when a
        // document's type equals its present name.
        const auto type =
            m_db.query(u"select category from storage_change_type where categoryid=:cid"_s, {id});
        // A key with no row skips the document lookup and is not refused.
        if (!type.isEmpty() &&
            m_db.exists(u"select transcode from transinfo where transtype=:tt limit 1"_s,
                        {type.text(u"category"_s)}))
            return Refusal{InUse};
        break;
    }
    }
    return std::nullopt;
}

QString TypeList::removeQuestion(Kind kind)
{
    return kind == Kind::PaymentModes ? QString() : u"确定要删除吗？"_s;
}

void TypeList::remove(const QString &id)
{
    switch (m_kind) {
    case Kind::PaymentModes:
        // No check here; checkRemove decides whether deleting is allowed.
        m_db.execute(u"delete from paymodeinfo where pmid=:pm"_s, {id});
        break;
    case Kind::IncomeExpenseTypes:
        m_db.execute(u"delete from inout_category where categoryid=:cid"_s, {id});
        break;
    case Kind::StockChangeTypes:
        m_db.execute(u"delete from storage_change_type where categoryid=:cid"_s, {id});
        break;
    }
}

} // namespace smpos
