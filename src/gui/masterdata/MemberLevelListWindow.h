#pragma once

#include "gui/records/ListWindow.h"

namespace smpos {

// "会员级别设置": the member levels, with add, edit and delete. Opened from the
// client list; whoever may open it may use all its tools.
class MemberLevelListWindow : public ListWindow
{
    Q_OBJECT

public:
    explicit MemberLevelListWindow(QWidget *parent = nullptr);

protected:
    RecordSet rows(const QString &text) override;
    void addRow() override;
    void editRow(const QString &key) override;
    void removeRow(const QString &key) override;
};

} // namespace smpos
