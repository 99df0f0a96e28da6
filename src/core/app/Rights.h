#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

    // Every right id in tree order (parents before their children, siblings in
    // the order of the rows), starting from the roots whose parent is "0".
    static QStringList treeOrder(const QList<RightRow> &rows);
};

} // namespace smpos
