#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace smpos {

// The named values a window answers a template with. Each name is compared
// either exactly or without regard to case, as the window says when it sets
// it; a name the window does not serve gets nothing (an invalid QVariant), and
// the template prints it empty.
class TemplateVariables
{
public:
    using Lookup = std::function<QVariant(const QString &name)>;
    // For values that follow the row being printed (a label's barcode): the
    // row of the data set, -1 outside the data band.
    using RowLookup = std::function<QVariant(const QString &name, int row)>;

    void set(const QString &name, const QVariant &value,
             Qt::CaseSensitivity comparison = Qt::CaseInsensitive);

    // The first name set that matches, or an invalid QVariant.
    QVariant value(const QString &name) const;

    // A lookup that answers from a copy of these values.
    Lookup lookup() const;

private:
    struct Entry
    {
        QString name;
        QVariant value;
        Qt::CaseSensitivity comparison;
    };
    QList<Entry> m_entries;
};

} // namespace smpos
