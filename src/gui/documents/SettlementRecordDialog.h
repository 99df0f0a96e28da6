#pragma once

#include "gui/base/BaseForm.h"

namespace smpos {

class DataGrid;

// "查看冲减记录": the settlements of one document, by day, amount and operator.
class SettlementRecordDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit SettlementRecordDialog(const QString &transcode, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }

private:
    DataGrid *m_grid;
};

} // namespace smpos
