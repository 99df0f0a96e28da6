/*
 * Converts an operator's rights string to and from a list of ids, and orders the rights tree.
 * load() reads every row of rightsinfo. walk() visits those rows depth first from the roots under
 * "0", and treeOrder() collects the ids it visits.
 */
#include "core/data/Rights.h"

#include "core/data/Database.h"
#include "core/data/RecordSet.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace smpos {

QStringList Rights::parse(const QString &text)
{
    // A run of CR and LF counts as one break, so CR LF, a bare LF and blank lines all split the
    // same way. Lines holding only spaces are dropped after trimming.
    static const QRegularExpression lineBreaks(u"[\r\n]+"_s);
    QStringList ids;
    for (const QString &line : text.split(lineBreaks, Qt::SkipEmptyParts)) {
        const QString id = line.trimmed();
        if (!id.isEmpty())
            ids << id;
    }
    return ids;
}

QString Rights::join(const QStringList &ids)
{
    return ids.join(u"\r\n"_s);
}

QList<RightRow> Rights::load(Database &db)
{
    QList<RightRow> rows;
    const auto rs = db.query(u"select * from rightsinfo order by rightid,parentid"_s);
    for (const auto &row : rs)
        rows.append({row.text(u"rightid"_s), row.text(u"rightname"_s), row.text(u"parentid"_s)});
    return rows;
}

void Rights::walk(const QList<RightRow> &rows, const std::function<void(const RightRow &)> &visit)
{
    // Recursion depth is the depth of the tree, a handful of levels.
    const auto children = [&](const auto &self, const QString &parent) -> void {
        for (const RightRow &row : rows) {
            // A row that names itself as its parent is skipped so it cannot recurse into itself. A
            // row whose parent never appears is never reached and so is left out.
            if (row.parentId == parent && row.rightId != parent) {
                visit(row);
                self(self, row.rightId);
            }
        }
    };
    children(children, u"0"_s);
}

QStringList Rights::treeOrder(const QList<RightRow> &rows)
{
    QStringList order;
    walk(rows, [&order](const RightRow &row) { order << row.rightId; });
    return order;
}

} // namespace smpos
