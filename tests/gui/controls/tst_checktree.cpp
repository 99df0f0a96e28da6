/*
 * Drives CheckTree through its public calls and through simulated clicks and key presses. rows()
 * supplies a flat list where each row links to a parent id and "0" marks a top-level group. Each
 * test builds a fresh tree, marks nodes found by findRight, and reads the result with getRights.
 * getRights lists the checked ids in tree order joined by CRLF. A group's state follows its
 * children, and a group id is written only when the whole group is checked.
 */
#include "gui/controls/CheckTree.h"

#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The rights tree: building, the check cascade, the rights string both ways,
// the user's clicks and keys, and the read-only tree of the administrator.
class TestCheckTree : public QObject
{
    Q_OBJECT

private:
    // Rows as the loader orders them (by right id, then parent id).
    static QList<RightRow> rows()
    {
        // Three top-level groups. 111 is a group nested in 100 with children 112 and 113, so the
        // cascade is checked two levels deep. 400 has no children.
        return {
            {u"100"_s, u"业务处理"_s, u"0"_s},   {u"101"_s, u"前台POS销售"_s, u"100"_s},
            {u"102"_s, u"采购入库"_s, u"100"_s}, {u"103"_s, u"采购退货"_s, u"100"_s},
            {u"111"_s, u"日常提醒"_s, u"100"_s}, {u"112"_s, u"添加提醒"_s, u"111"_s},
            {u"113"_s, u"修改提醒"_s, u"111"_s}, {u"119"_s, u"商品促销活动管理"_s, u"100"_s},
            {u"200"_s, u"统计报表"_s, u"0"_s},   {u"201"_s, u"商品分类销售报表"_s, u"200"_s},
            {u"400"_s, u"系统管理"_s, u"0"_s},
        };
    }

    static Qt::CheckState state(const CheckTree &tree, const QString &id)
    {
        QTreeWidgetItem *node = tree.findRight(id);
        // CheckState(-1) lies outside the enum, so a missing id fails any compare with a real
        // state.
        return node ? node->checkState(0) : Qt::CheckState(-1);
    }

    // Where the delegate draws a node's check box.
    static QPoint checkBoxOf(CheckTree &tree, QTreeWidgetItem *node)
    {
        QStyleOptionViewItem option;
        // initFrom takes state, palette, direction and font metrics from the viewport, so the
        // style measures the same way the delegate paints.
        option.initFrom(tree.viewport());
        option.rect = tree.visualItemRect(node);
        // These features match a checkable text item, and the style places the indicator by them.
        option.features =
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = node->text(0);
        option.checkState = node->checkState(0);
        // option.rect comes from visualItemRect, so the center is in viewport coordinates, where
        // the click is sent.
        return tree.style()
            ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree)
            .center();
    }

private slots:
    void buildsTheTreeExpanded()
    {
        CheckTree tree;
        tree.build(rows());
        QCOMPARE(tree.topLevelItemCount(), 3);
        QTreeWidgetItem *business = tree.topLevelItem(0);
        QCOMPARE(business->text(0), u"业务处理"_s);
        QCOMPARE(business->data(0, CheckTree::RightIdRole).toString(), u"100"_s);
        // The five children of 100 are 101, 102, 103, 111 and 119, in row order.
        QCOMPARE(business->childCount(), 5);
        QCOMPARE(business->child(3)->text(0), u"日常提醒"_s);
        QCOMPARE(business->child(3)->child(1)->data(0, CheckTree::RightIdRole).toString(),
                 u"113"_s);
        QVERIFY(business->isExpanded());
        QVERIFY(business->child(3)->isExpanded());
        // A fresh build has nothing checked.
        QCOMPARE(tree.getRights(), QString());
        // Building again replaces the nodes.
        tree.build(rows());
        QCOMPARE(tree.topLevelItemCount(), 3);
    }

    void cascade_data()
    {
        QTest::addColumn<QStringList>("check");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<Qt::CheckState>("business");
        QTest::addColumn<Qt::CheckState>("reminders");
        QTest::newRow("one child: groups partly checked, left out")
            << QStringList{u"112"_s} << u"112"_s << Qt::PartiallyChecked << Qt::PartiallyChecked;
        QTest::newRow("every child: group checked and stored")
            << QStringList{u"112"_s, u"113"_s} << u"111\r\n112\r\n113"_s << Qt::PartiallyChecked
            << Qt::Checked;
        QTest::newRow("group checks its subtree")
            << QStringList{u"100"_s} << u"100\r\n101\r\n102\r\n103\r\n111\r\n112\r\n113\r\n119"_s
            << Qt::Checked << Qt::Checked;
        QTest::newRow("leaves of two groups, tree order")
            << QStringList{u"201"_s, u"119"_s, u"101"_s} << u"101\r\n119\r\n200\r\n201"_s
            << Qt::PartiallyChecked << Qt::Unchecked;
    }

    void cascade()
    {
        QFETCH(QStringList, check);
        QFETCH(QString, rights);
        QFETCH(Qt::CheckState, business);
        QFETCH(Qt::CheckState, reminders);
        CheckTree tree;
        tree.build(rows());
        for (const QString &id : check)
            tree.findRight(id)->setCheckState(0, Qt::Checked);
        QCOMPARE(tree.getRights(), rights);
        QCOMPARE(state(tree, u"100"_s), business);
        QCOMPARE(state(tree, u"111"_s), reminders);
    }

    void uncheckingAGroupClearsItsSubtree()
    {
        CheckTree tree;
        tree.build(rows());
        tree.findRight(u"100"_s)->setCheckState(0, Qt::Checked);
        tree.findRight(u"111"_s)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(state(tree, u"112"_s), Qt::Unchecked);
        // 100 still has 101 to 103 and 119 checked, so it drops to partly checked and is no longer
        // written.
        QCOMPARE(state(tree, u"100"_s), Qt::PartiallyChecked);
        QCOMPARE(tree.getRights(), u"101\r\n102\r\n103\r\n119"_s);
    }

    void setRights_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("rights");
        // How the text is split is Rights::parse's, tested in tst_rights; here
        // one plain and one odd text show the tree reads through it.
        QTest::newRow("two lines") << u"101\r\n102"_s << u"101\r\n102"_s;
        // An empty first line is skipped.
        QTest::newRow("upgrade appended 119 to nothing") << u"\r\n119"_s << u"119"_s;
        // Stored order does not matter: output follows the tree, and a lone child brings its
        // parent in.
        QTest::newRow("stored out of tree order") << u"201\r\n101"_s << u"101\r\n200\r\n201"_s;
        // A group id in the stored text checks its whole subtree.
        QTest::newRow("group id checks the whole group") << u"111"_s << u"111\r\n112\r\n113"_s;
        // An id with no node is dropped. 400 has no children, so it is written alone.
        QTest::newRow("unknown id ignored") << u"999\r\n400"_s << u"400"_s;
        // Empty text still clears the marks set beforehand.
        QTest::newRow("empty clears the marks") << QString() << QString();
    }

    void setRights()
    {
        QFETCH(QString, stored);
        QFETCH(QString, rights);
        CheckTree tree;
        tree.build(rows());
        // Marks from before are cleared first.
        tree.findRight(u"103"_s)->setCheckState(0, Qt::Checked);
        tree.findRight(u"200"_s)->setCheckState(0, Qt::Checked);
        tree.setRights(stored);
        QCOMPARE(tree.getRights(), rights);
        // What is written reads back the same.
        tree.setRights(tree.getRights());
        QCOMPARE(tree.getRights(), rights);
    }

    void userTogglesByClickAndSpace()
    {
        CheckTree tree;
        tree.build(rows());
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));

        QTreeWidgetItem *sale = tree.findRight(u"101"_s);
        // The click goes to the viewport at the indicator's center, as a user's click would.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, checkBoxOf(tree, sale));
        QCOMPARE(sale->checkState(0), Qt::Checked);
        QCOMPARE(state(tree, u"100"_s), Qt::PartiallyChecked);

        // A partly checked group becomes checked, and so does its subtree.
        QTreeWidgetItem *business = tree.findRight(u"100"_s);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, checkBoxOf(tree, business));
        QCOMPARE(business->checkState(0), Qt::Checked);
        QCOMPARE(state(tree, u"113"_s), Qt::Checked);

        tree.setFocus();
        // Space acts on the current item, and the tree needs focus for the key to reach it.
        tree.setCurrentItem(tree.findRight(u"111"_s));
        QTest::keyClick(&tree, Qt::Key_Space);
        QCOMPARE(state(tree, u"111"_s), Qt::Unchecked);
        QCOMPARE(state(tree, u"112"_s), Qt::Unchecked);
        QCOMPARE(state(tree, u"100"_s), Qt::PartiallyChecked);
        // 111 is unchecked, so Space checks it and its children. Every child of 100 is then
        // checked, and 100 becomes checked again.
        QTest::keyClick(&tree, Qt::Key_Space);
        QCOMPARE(state(tree, u"100"_s), Qt::Checked);
    }

    void readOnlyTreeRefusesTheUser()
    {
        CheckTree tree;
        tree.build(rows());
        // 201 is the only child of 200, so loading it also checks 200.
        tree.setRights(u"101\r\n201"_s);
        // Read-only must refuse both mouse clicks and Space.
        tree.setReadOnly(true);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));

        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                          checkBoxOf(tree, tree.findRight(u"101"_s)));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                          checkBoxOf(tree, tree.findRight(u"102"_s)));
        tree.setFocus();
        tree.setCurrentItem(tree.findRight(u"400"_s));
        QTest::keyClick(&tree, Qt::Key_Space);
        // Nothing changed from clicks or Space; 200 is written because its only child 201 is
        // checked.
        QCOMPARE(tree.getRights(), u"101\r\n200\r\n201"_s);

        tree.setReadOnly(false);
        // The current item is still 400, so Space now checks it.
        QTest::keyClick(&tree, Qt::Key_Space);
        QCOMPARE(tree.getRights(), u"101\r\n200\r\n201\r\n400"_s);
    }

    void copyTakesNodesAndMarks()
    {
        CheckTree source;
        source.build(rows());
        source.setRights(u"111\r\n201"_s);
        CheckTree copy;
        // copyFrom rebuilds the nodes with their text, ids and marks, expanded as build leaves
        // them.
        copy.copyFrom(source);
        QCOMPARE(copy.topLevelItemCount(), 3);
        QCOMPARE(copy.findRight(u"112"_s)->text(0), u"添加提醒"_s);
        // 111 checks its subtree in the source, so both trees read 111, 112, 113, 200, 201.
        QCOMPARE(copy.getRights(), source.getRights());
        QVERIFY(copy.topLevelItem(0)->isExpanded());
        // The copy is the editor's own.
        copy.findRight(u"400"_s)->setCheckState(0, Qt::Checked);
        copy.findRight(u"112"_s)->setCheckState(0, Qt::Unchecked);
        // Unchecking 112 drops 111 to partly checked, leaving 113 of that group. The unchanged
        // source shows the copy has nodes of its own.
        QCOMPARE(copy.getRights(), u"113\r\n200\r\n201\r\n400"_s);
        QCOMPARE(source.getRights(), u"111\r\n112\r\n113\r\n200\r\n201"_s);
    }
};

QTEST_MAIN(TestCheckTree)
#include "tst_checktree.moc"
