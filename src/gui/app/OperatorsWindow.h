#pragma once

#include "app/BaseForm.h"

#include <functional>

class QGroupBox;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace smpos {

class CheckTree;

// "操作员设置": the operators with their state, and the rights tree whose check
// marks preset a new operator's rights.
class OperatorsWindow : public BaseForm
{
    Q_OBJECT

public:
    // Reads the operators and the rights rows; raises DbError when it cannot.
    explicit OperatorsWindow(QWidget *parent = nullptr);

    // Fills the grid again, keeping the selected operator when he is still there.
    void requery();

    // The operator of the selected row, or an empty text.
    QString selectedId() const;
    QString selectedName() const;

    QToolButton *ToolButton1; // 添加
    QToolButton *ToolButton4; // 修改
    QToolButton *ToolButton2; // 删除
    QToolButton *ToolButton3; // 停用 / 启用
    QToolButton *ToolButton5; // 返回系统
    QTableView *DBGridEh1;
    QGroupBox *GroupBox1;
    CheckTree *CheckTree1;

private:
    enum Column
    {
        IdColumn,
        NameColumn,
        ActiveColumn,
        TelColumn,
        RemarkColumn
    };

    void ToolButton1Click();
    void ToolButton4Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void syncEnableButton();
    void openEditor(int mode, const QString &id);

    QStandardItemModel *m_model;
    // True while the enable button stands for "启用".
    bool m_enableMode = false;
};

} // namespace smpos
