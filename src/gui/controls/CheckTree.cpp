/*
 * A QTreeWidget of rights, one checkable node per rights row, each node holding its right id under
 * RightIdRole. build and copyFrom fill the tree, and the cascade of check marks between parents
 * and children is left to Qt's auto-tristate flag. getRights and setRights convert between the
 * check marks and the stored string through Rights::join and Rights::parse, both walking the nodes
 * in the pre-order of nodesInTreeOrder. The read-only mode lives in m_readOnly and is pushed onto
 * the nodes' flags by applyReadOnly, which every rebuild calls again.
 */
#include "gui/controls/CheckTree.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Qt keeps the parents' state from their children and passes a parent's new
// state down to its subtree (ItemIsAutoTristate); the cascade needs no more.
constexpr Qt::ItemFlags NodeFlags =
    Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate;

// Pre-order: the node first, then each child's subtree in child order. A root A with children B
// (holding D) and C gives A, B, D, C.
void appendSubtree(QTreeWidgetItem *item, QList<QTreeWidgetItem *> &out)
{
    out.append(item);
    for (int i = 0; i < item->childCount(); ++i)
        appendSubtree(item->child(i), out);
}
} // namespace

CheckTree::CheckTree(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
}

void CheckTree::build(const QList<RightRow> &rows)
{
    clear();
    // Parents come before their children, so each child finds its parent node.
    QHash<QString, QTreeWidgetItem *> nodes;
    Rights::walk(rows, [&](const RightRow &row) {
        // A parent id not seen yet, such as a root's, gives nullptr and so a top-level node.
        QTreeWidgetItem *parent = nodes.value(row.parentId);
        auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        node->setText(0, row.rightName);
        node->setData(0, RightIdRole, row.rightId);
        node->setFlags(NodeFlags);
        node->setCheckState(0, Qt::Unchecked);
        // A repeated id replaces the earlier node in the hash, so later children attach to the
        // newest one.
        nodes.insert(row.rightId, node);
    });
    // New nodes carry NodeFlags, checkable included, so a read-only tree must strip that flag
    // again.
    applyReadOnly();
    expandAll();
}

void CheckTree::copyFrom(const CheckTree &other)
{
    clear();
    QList<QTreeWidgetItem *> roots;
    // clone copies the whole subtree with its texts, ids, check states and flags; applyReadOnly
    // then imposes this tree's own mode.
    for (int i = 0; i < other.topLevelItemCount(); ++i)
        roots.append(other.topLevelItem(i)->clone());
    addTopLevelItems(roots);
    applyReadOnly();
    expandAll();
}

QList<QTreeWidgetItem *> CheckTree::nodesInTreeOrder() const
{
    QList<QTreeWidgetItem *> nodes;
    for (int i = 0; i < topLevelItemCount(); ++i)
        appendSubtree(topLevelItem(i), nodes);
    return nodes;
}

QString CheckTree::getRights() const
{
    QStringList ids;
    // A checked parent means all its children are checked, so the group's id and each child's id
    // are all written.
    for (const QTreeWidgetItem *node : nodesInTreeOrder()) {
        if (node->checkState(0) == Qt::Checked)
            ids << node->data(0, RightIdRole).toString();
    }
    return Rights::join(ids);
}

void CheckTree::setRights(const QString &stored)
{
    const QList<QTreeWidgetItem *> nodes = nodesInTreeOrder();
    for (QTreeWidgetItem *node : nodes)
        node->setCheckState(0, Qt::Unchecked);
    const QStringList lines = Rights::parse(stored);
    if (lines.isEmpty())
        return;
    // Duplicate ids collapse and ids that match no node are ignored; checking a parent also checks
    // its subtree through the tristate cascade.
    const QSet<QString> granted(lines.cbegin(), lines.cend());
    for (QTreeWidgetItem *node : nodes) {
        if (granted.contains(node->data(0, RightIdRole).toString()))
            node->setCheckState(0, Qt::Checked);
    }
}

void CheckTree::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    applyReadOnly();
}

void CheckTree::applyReadOnly()
{
    // Only the user's check box is blocked; setCheckState from code still works on a read-only
    // tree.
    for (QTreeWidgetItem *node : nodesInTreeOrder()) {
        node->setFlags(m_readOnly ? node->flags() & ~Qt::ItemIsUserCheckable
                                  : node->flags() | Qt::ItemIsUserCheckable);
    }
}

QTreeWidgetItem *CheckTree::findRight(const QString &rightId) const
{
    // The first node in tree order with the id wins.
    for (QTreeWidgetItem *node : nodesInTreeOrder()) {
        if (node->data(0, RightIdRole).toString() == rightId)
            return node;
    }
    return nullptr;
}

} // namespace smpos
