#pragma once

#include "core/data/Rights.h"

#include <QTreeWidget>

namespace smpos {

// The rights tree: one node per rights row with a three-state check box.
// Checking or unchecking a node does the same to its whole subtree, and a
// parent is checked when all its children are, unchecked when none is, and
// partly checked otherwise. A click on the box or the space bar toggles it.
class CheckTree : public QTreeWidget
{
    Q_OBJECT

public:
    // The role under which a node keeps its right id.
    static constexpr int RightIdRole = Qt::UserRole;

    explicit CheckTree(QWidget *parent = nullptr);

    // Clears the tree and builds it from the rows: the roots are the rows whose
    // parent is "0", each node's children the rows naming it as parent, in the
    // order of the rows. The tree ends up fully expanded.
    void build(const QList<RightRow> &rows);

    // Replaces the nodes by copies of another tree's, check marks included.
    void copyFrom(const CheckTree &other);

    // The rights string: the ids of the fully checked nodes in tree order,
    // joined as stored. Partly checked groups are left out.
    QString getRights() const;

    // Unchecks everything, then checks the nodes (and so their subtrees) whose
    // ids are lines of the stored rights string.
    void setRights(const QString &stored);

    // A read-only tree refuses every change of a check box by the user.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The node of a right id, or nullptr.
    QTreeWidgetItem *findRight(const QString &rightId) const;

private:
    QList<QTreeWidgetItem *> nodesInTreeOrder() const;
    void applyReadOnly();

    bool m_readOnly = false;
};

} // namespace smpos
