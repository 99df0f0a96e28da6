/*
 * Builds the printable data set by copying every row of a query result or item model into lists of
 * variants, then answers lookups by field name. Names are compared without regard to case, and
 * each value call searches the field list anew, so sum does one search per row.
 */
#include "gui/templates/TemplateData.h"

#include "core/data/RecordSet.h"

#include <QAbstractItemModel>

namespace smpos {

TemplateData::TemplateData(QString alias, QStringList fields, QList<QVariantList> rows)
    : m_alias(std::move(alias)), m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

TemplateData TemplateData::fromRecordSet(const QString &alias, const RecordSet &rows)
{
    QList<QVariantList> copied;
    copied.reserve(rows.count());
    const int columns = static_cast<int>(rows.fields().size());
    for (int row = 0; row < rows.count(); ++row) {
        QVariantList values;
        values.reserve(columns);
        // Each row gets one value per field, read by column position.
        for (int column = 0; column < columns; ++column)
            values << rows.at(row, column);
        copied << values;
    }
    return TemplateData(alias, rows.fields(), copied);
}

TemplateData TemplateData::fromModel(const QString &alias, const QAbstractItemModel &model,
                                     const QStringList &fields)
{
    // An empty fields list takes the model's horizontal header titles instead.
    QStringList names = fields;
    if (names.isEmpty()) {
        for (int column = 0; column < model.columnCount(); ++column)
            names << model.headerData(column, Qt::Horizontal).toString();
    }
    // Only columns that both have a name and exist in the model are read. Five names over a
    // three-column model give three columns, and the names are cut to match at the end.
    const int columns = std::min(static_cast<int>(names.size()), model.columnCount());
    QList<QVariantList> rows;
    rows.reserve(model.rowCount());
    for (int row = 0; row < model.rowCount(); ++row) {
        QVariantList values;
        values.reserve(columns);
        for (int column = 0; column < columns; ++column)
            values << model.data(model.index(row, column), Qt::EditRole);
        rows << values;
    }
    names = names.mid(0, columns);
    return TemplateData(alias, names, rows);
}

bool TemplateData::isAlias(const QString &name) const
{
    // An empty alias matches nothing, not even an empty name.
    return !m_alias.isEmpty() && name.compare(m_alias, Qt::CaseInsensitive) == 0;
}

int TemplateData::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // When two fields differ only in case, the first one wins.
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant TemplateData::value(int row, const QString &field) const
{
    const int column = fieldIndex(field);
    if (column < 0 || row < 0 || row >= rowCount())
        return {};
    const QVariantList &values = m_rows[row];
    // A row shorter than the field list gives an invalid value for its missing columns.
    return column < values.size() ? values[column] : QVariant();
}

double TemplateData::sum(const QString &field) const
{
    double total = 0;
    for (int row = 0; row < rowCount(); ++row)
        total += value(row, field).toDouble();
    return total;
}

} // namespace smpos
