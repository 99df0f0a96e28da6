#pragma once

#include "app/BaseForm.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace smpos {

class CheckTree;
class LabeledEdit;

// "添加操作员": adds operators one after the other (Tag 0) or edits one (Tag 1).
// Its rights tree starts as a copy of the list window's, so the marks set
// there preset a new operator's rights.
class OperatorEditDialog : public BaseForm
{
    Q_OBJECT

public:
    enum Mode
    {
        Add = 0,
        Edit = 1
    };

    // In edit mode the operator's row is read at once; raises DbError when it
    // cannot be.
    OperatorEditDialog(int mode, const QString &operatorId, const CheckTree &rights,
                QWidget *parent = nullptr);

    LabeledEdit *VelLabeledEdit1; // 操作员编号
    LabeledEdit *VelLabeledEdit2; // 操作员名称
    LabeledEdit *VelLabeledEdit3; // 操作员密码
    LabeledEdit *VelLabeledEdit4; // 密码确认
    LabeledEdit *VelLabeledEdit5; // 联系电话
    QPlainTextEdit *Memo1;
    QGroupBox *GroupBox1;
    CheckTree *CT_Rights;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

signals:
    // An operator was saved; the list window re-reads its grid.
    void saved();

private:
    void load();
    void BitBtn1Click();

    QString m_operatorId;
};

} // namespace smpos
