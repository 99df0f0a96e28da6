#pragma once

#include "gui/base/BaseForm.h"
#include "gui/maintenance/OperatorEditDialog.h"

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

private:
    QToolButton *m_toggleActive = nullptr; // 停用 / 启用
    QTableView *m_grid;
    QGroupBox *m_rightsGroup;
    CheckTree *m_rights;

    enum Column
    {
        IdColumn,
        NameColumn,
        ActiveColumn,
        TelColumn,
        RemarkColumn
    };

    void addOperator();
    void editOperator();
    void deleteOperator();
    void toggleActive();
    void syncEnableButton();
    void openEditor(OperatorEditDialog::Mode mode, const QString &id);

    QStandardItemModel *m_model;
    // True while the enable button stands for "启用".
    bool m_enableMode = false;
};

} // namespace smpos
