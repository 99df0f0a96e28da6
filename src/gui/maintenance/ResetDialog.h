#pragma once

#include "core/maintenance/DatabaseReset.h"
#include "gui/base/BaseForm.h"

#include <QList>

class QCheckBox;
class QPushButton;

namespace smpos {

// "数据库清理": the groups of data to empty. A wider box takes the narrower
// ones with it and holds them while it is ticked; unticking it clears them.
// "确定" asks first, then empties the chosen groups in one go on a connection
// of its own while a wait window shows; the dialog cannot be closed meanwhile.
class ResetDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit ResetDialog(QWidget *parent = nullptr);

    DatabaseReset::Choice choice() const;
    bool isBusy() const { return m_busy; }

    // "确定".
    void confirm();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void couple(int box, const QList<int> &narrower, bool disable);
    void setBusy(bool busy);

    QList<QCheckBox *> m_boxes; // CheckBox1..CheckBox6
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_busy = false;
};

} // namespace smpos
