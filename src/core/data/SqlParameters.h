#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace smpos {

// A statement with named parameters (":name") rewritten with positional
// placeholders ("?"), so that both engines bind it the same way.
struct PositionalStatement
{
    QString sql;
    // The distinct parameter names in the order of their first appearance;
    // values are given in this order.
    QStringList names;
    // For each placeholder in the rewritten text, the index into names.
    QList<int> placeholderNames;
};

// Scans the statement for ":name" outside string literals, quoted names and
// comments; "::" (a PostgreSQL cast) is left alone. A name that appears twice
// takes the same value at both places.
PositionalStatement toPositional(const QString &sql);

} // namespace smpos
