/*
 * Reads fields out of query rows held in memory. A Row reads through its set: value() finds the
 * column with fieldIndex, ignoring case, and the typed readers convert the QVariant it returns.
 * The set's own readers use the first row after checking that there is one. An unknown field and
 * an empty set both raise AppError rather than yield a default.
 */
#include "core/data/RecordSet.h"

#include "core/base/AppError.h"

using namespace Qt::StringLiterals;

namespace smpos {

RecordSet::RecordSet(QStringList fields, QList<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

int RecordSet::fieldIndex(const QString &field) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        // A linear scan where the first match wins. If two columns share a name, or differ only in
        // case, the earlier one is read.
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

RecordSet::Row RecordSet::row(int index) const
{
    // The range is asserted only in debug builds.
    Q_ASSERT(index >= 0 && index < count());
    return Row(this, index);
}

RecordSet::Row RecordSet::firstRow(const QString &field) const
{
    // The field is passed only for the message, so an empty result says which field could not be
    // read.
    if (isEmpty())
        throw AppError(u"查询结果中没有记录，无法读取字段“%1”！"_s.arg(field));
    return Row(this, 0);
}

QVariant RecordSet::value(const QString &field) const
{
    return firstRow(field).value(field);
}

QString RecordSet::text(const QString &field) const
{
    return firstRow(field).text(field);
}

double RecordSet::number(const QString &field) const
{
    return firstRow(field).number(field);
}

int RecordSet::integer(const QString &field) const
{
    return firstRow(field).integer(field);
}

bool RecordSet::boolean(const QString &field) const
{
    return firstRow(field).boolean(field);
}

QVariant RecordSet::Row::value(const QString &field) const
{
    const int column = m_set->fieldIndex(field);
    if (column < 0)
        throw AppError(u"查询结果中没有字段“%1”！"_s.arg(field));
    return at(column);
}

QString RecordSet::Row::text(const QString &field) const
{
    return value(field).toString();
}

double RecordSet::Row::number(const QString &field) const
{
    return value(field).toDouble();
}

int RecordSet::Row::integer(const QString &field) const
{
    return value(field).toInt();
}

bool RecordSet::Row::boolean(const QString &field) const
{
    const QVariant v = value(field);
    // SQLite hands booleans back as 0/1, PostgreSQL as bool.
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(u"true"_s, Qt::CaseInsensitive) == 0 || v.toString() == u"1"_s;
    return v.toBool();
}

} // namespace smpos
