#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace smpos {

// The in-memory lines of a bill window: named fields, rows kept in the order
// they were entered. It is the model the bill's grid shows; its column headers
// are the field names, which is how the grid binds its columns. Nothing here
// touches the database: the window writes the lines when it saves the bill.
//
// Field names are matched without regard to case; an unknown name raises
// AppError, as it is a slip in the window's code that must not pass silently.
class LineTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit LineTable(QStringList fields, QObject *parent = nullptr);

    const QStringList &fields() const { return m_fields; }
    // -1 when there is no such field.
    int fieldIndex(const QString &field) const;

    int count() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // Appends a line; fields left out are null. Returns its row.
    int append(const QVariantMap &values);
    void setValue(int row, const QString &field, const QVariant &value);
    // Sets several fields of one line at once.
    void setValues(int row, const QVariantMap &values);
    void remove(int row);
    void clear();

    QVariant value(int row, const QString &field) const;
    QString text(int row, const QString &field) const;
    double number(int row, const QString &field) const;
    QVariantMap record(int row) const;

    // The first line, in entry order, whose field equals the value (numbers
    // compare by value, texts exactly); -1 when none does.
    int locate(const QString &field, const QVariant &value) const;

    // The sum of a field over all lines; nulls and texts count as 0.
    double sum(const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    int checkedField(const QString &field) const;
    void checkRow(int row) const;

    QStringList m_fields;
    QList<QVariantList> m_rows;
};

} // namespace smpos
