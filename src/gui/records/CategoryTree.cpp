/*
 * Provides a read-only, single-column tree whose one top-level item is "所有类别" and whose children
 * are categories, each carrying its id under Qt::UserRole. setCategories replaces the children,
 * and both a click and choose emit chosen with the node's id, which is empty for the root because
 * the root never gets user data. besideGrid puts a new tree to the left of an existing grid in a
 * splitter, and goodsCategories and clientTypes read the nodes from the shared database.
 */
#include "gui/records/CategoryTree.h"

#include "core/data/Database.h"
#include "core/masterdata/ClientTypes.h"
#include "core/masterdata/GoodsCategories.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QSplitter>

using namespace Qt::StringLiterals;

namespace smpos {

CategoryTree::CategoryTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(u"TV1"_s);
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    addTopLevelItem(new QTreeWidgetItem(QStringList{u"所有类别"_s}));
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { emit chosen(item->data(0, Qt::UserRole).toString()); });
}

CategoryTree *CategoryTree::besideGrid(QWidget *grid, QBoxLayout *layout)
{
    // The splitter takes the grid's parent; adding the grid to it moves the grid into the
    // splitter.
    auto *split = new QSplitter(grid->parentWidget());
    auto *tree = new CategoryTree(split);
    split->addWidget(tree);
    split->addWidget(grid);
    // Index 1 is the grid, so it takes any extra room; 170 and 700 are only the starting widths.
    split->setStretchFactor(1, 1);
    split->setSizes({170, 700});
    layout->addWidget(split, 1);
    return tree;
}

QList<CategoryTree::Node> CategoryTree::goodsCategories()
{
    QList<Node> nodes;
    for (const GoodsCategories::Category &category : GoodsCategories(Database::shared()).all())
        nodes.append({category.id, category.name});
    return nodes;
}

QList<CategoryTree::Node> CategoryTree::clientTypes()
{
    QList<Node> nodes;
    for (const ClientTypes::Type &type : ClientTypes(Database::shared()).all())
        nodes.append({type.id, type.name});
    return nodes;
}

void CategoryTree::setCategories(const QList<Node> &nodes)
{
    QTreeWidgetItem *root = topLevelItem(0);
    // takeChildren detaches the old category items and qDeleteAll frees them, while the root
    // itself stays.
    qDeleteAll(root->takeChildren());
    for (const Node &node : nodes) {
        auto *item = new QTreeWidgetItem(root, QStringList{node.name});
        item->setData(0, Qt::UserRole, node.id);
    }
    expandAll();
}

int CategoryTree::categoryCount() const
{
    return topLevelItem(0)->childCount();
}

void CategoryTree::choose(const QString &id)
{
    QTreeWidgetItem *root = topLevelItem(0);
    QTreeWidgetItem *found = root;
    // An empty id skips the search and leaves the root; an unknown id also ends on the root; if
    // two children share an id, the later one wins.
    for (int i = 0; i < root->childCount() && !id.isEmpty(); ++i) {
        if (root->child(i)->data(0, Qt::UserRole).toString() == id)
            found = root->child(i);
    }
    setCurrentItem(found);
    emit chosen(found->data(0, Qt::UserRole).toString());
}

} // namespace smpos
