#pragma once

#include "gui/base/BaseForm.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace smpos {

class CheckTree;
class LabeledEdit;

// "添加操作员": adds operators one after the other (Add) or edits one (Edit).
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
    OperatorEditDialog(Mode mode, const QString &operatorId, const CheckTree &rights,
                       QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }

signals:
    // An operator was saved; the list window re-reads its grid.
    void saved();

private:
    LabeledEdit *m_id;           // 操作员编号
    LabeledEdit *m_name;         // 操作员名称
    LabeledEdit *m_password;     // 操作员密码
    LabeledEdit *m_confirmation; // 密码确认
    LabeledEdit *m_phone;        // 联系电话
    QPlainTextEdit *m_remark;
    QGroupBox *m_rightsGroup;
    CheckTree *m_rights;
    QPushButton *m_save;
    QPushButton *m_cancel;

    void load();
    void save();

    Mode m_mode;
    QString m_operatorId;
};

} // namespace smpos
