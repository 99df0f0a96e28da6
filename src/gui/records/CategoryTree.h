#pragma once

#include <QList>
#include <QString>
#include <QTreeWidget>

class QBoxLayout;

namespace smpos {

// The category tree beside a goods or client list: the root "所有类别" and
// one child per category, fully expanded, read-only. A click names the node:
// an empty id for the root, else the category's id.
class CategoryTree : public QTreeWidget
{
    Q_OBJECT

public:
    struct Node
    {
        QString id;
        QString name;
    };

    // The shop's goods categories and client types, as the trees show them.
    static QList<Node> goodsCategories();
    static QList<Node> clientTypes();

    explicit CategoryTree(QWidget *parent = nullptr);

    // A new tree left of the grid in a splitter that the layout takes; the
    // grid gets the room the tree does not need.
    static CategoryTree *besideGrid(QWidget *grid, QBoxLayout *layout);

    // Replaces the children of the root.
    void setCategories(const QList<Node> &nodes);
    int categoryCount() const;

    // Selects a node as a click would and reports it; an empty id picks the root.
    void choose(const QString &id);

signals:
    void chosen(const QString &id);
};

} // namespace smpos
