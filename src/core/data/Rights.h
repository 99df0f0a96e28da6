#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace smpos {

class Database;

// One row of the rights tree, each field as text.
struct RightRow
{
    QString rightId;
    QString rightName;
    QString parentId;
};

// The rights string of an operator: right ids as decimal text, one per line.
class Rights
{
public:
    // Splits at carriage returns, line feeds or both; empty lines are ignored.
    static QStringList parse(const QString &text);

    // Joins with CR LF and no trailing line break, as the string is stored.
    static QString join(const QStringList &ids);

    // The rights rows in the order "rightid, parentid".
    static QList<RightRow> load(Database &db);

    // Visits the rows in tree order: each root (parent "0") followed by its
    // subtree, parents before their children, siblings in the order of the rows.
    static void walk(const QList<RightRow> &rows,
                     const std::function<void(const RightRow &)> &visit);

    // Every right id in tree order.
    static QStringList treeOrder(const QList<RightRow> &rows);
};

} // namespace smpos
