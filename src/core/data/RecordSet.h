#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace smpos {

// The rows a query handed back, read into memory, walked forward from the first
// row. Field names are matched without regard to case, as the engines differ in
// how they spell unquoted names.
class RecordSet
{
public:
    RecordSet(QStringList fields, QList<QVariantList> rows);

    int count() const { return static_cast<int>(m_rows.size()); }
    const QStringList &fields() const { return m_fields; }
    // -1 when the set has no such field.
    int fieldIndex(const QString &field) const;

    // Forward walk.
    bool eof() const { return m_current >= count(); }
    void next() { ++m_current; }
    void first() { m_current = 0; }
    int position() const { return m_current; }

    // Fields of the current row; an unknown field name raises AppError.
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;
    double number(const QString &field) const;
    int integer(const QString &field) const;
    bool boolean(const QString &field) const;

    // Random access for grids and models.
    const QVariant &at(int row, int column) const { return m_rows.at(row).at(column); }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    int m_current = 0;
};

using RecordSetPtr = std::unique_ptr<RecordSet>;

} // namespace smpos
