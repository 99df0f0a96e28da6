#pragma once

#include "gui/base/BaseForm.h"

class QPushButton;

namespace smpos {

class DataGrid;

// "挂单列表": the held bills, newest first, to recall one. It ends accepted
// only through "选择" (Enter, a double click) on a bill.
class HeldBillsDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit HeldBillsDialog(QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    // The chosen bill's number.
    QString transcode() const;
    void choose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DataGrid *m_grid;
    QPushButton *m_choose;
    QPushButton *m_cancel;
};

} // namespace smpos
