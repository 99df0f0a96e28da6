#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;

namespace smpos {

class RecordSet;

// The one data set a template prints: its rows under the alias the template's
// data band names. The rows are copied when the set is made, so the window's
// query or line table may change afterwards without touching a prepared print.
class TemplateData
{
public:
    TemplateData() = default;
    TemplateData(QString alias, QStringList fields, QList<QVariantList> rows);

    // All rows of a query result.
    static TemplateData fromRecordSet(const QString &alias, const RecordSet &rows);
    // All rows of a model, such as a bill window's line table. fields names
    // the model's columns in order; left empty, the column titles are taken.
    // Values are read with the edit role, so numbers stay numbers for the
    // template's display formats.
    static TemplateData fromModel(const QString &alias, const QAbstractItemModel &model,
                                  const QStringList &fields = {});

    const QString &alias() const { return m_alias; }
    const QStringList &fields() const { return m_fields; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    // Field names and aliases are matched without regard to case.
    bool isAlias(const QString &name) const;
    int fieldIndex(const QString &field) const;
    // An invalid QVariant for an unknown field or a row out of range.
    QVariant value(int row, const QString &field) const;
    // The sum over all rows; texts that do not read as numbers count as 0.
    double sum(const QString &field) const;

private:
    QString m_alias;
    QStringList m_fields;
    QList<QVariantList> m_rows;
};

} // namespace smpos
