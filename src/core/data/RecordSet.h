#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <iterator>

namespace smpos {

// The rows a query handed back, read into memory: a plain value, cheap to copy
// (the rows are shared until one copy changes) and empty when the query found
// nothing. Field names are matched without regard to case, as the engines
// differ in how they spell unquoted names.
//
// Several rows are walked with a range-for, a single one (a count, a sum, one
// record looked up by its key) is read straight from the set:
//
//   for (const auto &row : db.query(u"select pmid,paymode from paymodeinfo"_s))
//       modes.append({row.text(u"pmid"_s), row.text(u"paymode"_s)});
//
//   const RecordSet rs = db.query(u"select count(*) as n from transinfo"_s);
//   const int documents = rs.integer(u"n"_s); // of the first row
class RecordSet
{
public:
    // One row of a set: the set and the row's place in it, so reading a field
    // copies nothing but the value. It is valid as long as its set is.
    class Row
    {
    public:
        // The row's place in its set, from 0.
        int index() const { return m_row; }

        // An unknown field name raises AppError.
        QVariant value(const QString &field) const;
        QString text(const QString &field) const;
        double number(const QString &field) const;
        int integer(const QString &field) const;
        // SQLite hands booleans back as 0/1, PostgreSQL as bool; the text
        // "true" (in any case) and "1" are true as well.
        bool boolean(const QString &field) const;

        // By the field's place in fields().
        const QVariant &at(int column) const { return m_set->at(m_row, column); }

    private:
        friend class RecordSet;
        Row(const RecordSet *set, int row) : m_set(set), m_row(row) {}

        const RecordSet *m_set;
        int m_row;
    };

    class const_iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using reference = Row;
        using pointer = void;

        const_iterator() = default;

        Row operator*() const { return Row(m_set, m_row); }
        const_iterator &operator++()
        {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_row;
            return before;
        }
        bool operator==(const const_iterator &other) const = default;

    private:
        friend class RecordSet;
        const_iterator(const RecordSet *set, int row) : m_set(set), m_row(row) {}

        const RecordSet *m_set = nullptr;
        int m_row = 0;
    };

    RecordSet() = default;
    RecordSet(QStringList fields, QList<QVariantList> rows);

    bool isEmpty() const { return m_rows.isEmpty(); }
    int count() const { return static_cast<int>(m_rows.size()); }
    const QStringList &fields() const { return m_fields; }
    // -1 when the set has no such field.
    int fieldIndex(const QString &field) const;

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, count()); }
    // A row by its place, from 0 to count() - 1.
    Row row(int index) const;

    // Fields of the first row, for the queries that look up a single one. An
    // unknown field name, or a set without rows, raises AppError.
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;
    double number(const QString &field) const;
    int integer(const QString &field) const;
    bool boolean(const QString &field) const;

    // Random access for grids and models.
    const QVariant &at(int row, int column) const { return m_rows.at(row).at(column); }

private:
    Row firstRow(const QString &field) const;

    QStringList m_fields;
    QList<QVariantList> m_rows;
};

} // namespace smpos
