/*
 * Shows the held bills from HeldBills::list in a grid. The dialog ends accepted only when a row is
 * current, whether the cashier uses the button, a double click or Enter in the grid. transcode
 * reads the hidden transcode column of the current row, so the caller reads it after acceptance.
 */
#include "gui/frontdesk/HeldBillsDialog.h"

#include "core/data/Database.h"
#include "core/frontdesk/HeldBills.h"
#include "gui/base/Prompt.h"
#include "gui/grid/DataGrid.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

HeldBillsDialog::HeldBillsDialog(QWidget *parent)
    : BaseForm(parent), m_grid(new DataGrid(this)), m_choose(new QPushButton(u"选择"_s, this)),
      m_cancel(new QPushButton(u"取消"_s, this))
{
    setObjectName(u"THangBillFrm"_s);
    setWindowTitle(u"挂单列表"_s);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_choose->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);
    // The bill number column is hidden but still loaded so that transcode() can read it.
    m_grid->setColumns({
        {u"transdate"_s, u"挂单时间"_s, {}, GridColumn::Footer::fixed(u"合计："_s), true, 160},
        {u"clientname"_s, u"客户名称"_s, {}, GridColumn::Footer::count(u"0条记录"_s), true, 200},
        {u"transcode"_s, u"单号"_s, {}, {}, false},
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttonRow({m_choose, m_cancel}));
    resize(440, 360);

    connect(m_choose, &QPushButton::clicked, this, &HeldBillsDialog::choose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &HeldBillsDialog::choose);
    // The filter sits on the grid's view so that Enter there chooses a bill; other keys go on to
    // BaseForm.
    m_grid->view()->installEventFilter(this);
    Prompt::guard(this, [this] { m_grid->setRecordSet(HeldBills::list(Database::shared())); });
}

QString HeldBillsDialog::transcode() const
{
    return m_grid->currentValue(u"transcode"_s).toString();
}

void HeldBillsDialog::choose()
{
    // Without a current row the dialog stays open.
    if (m_grid->currentRow() >= 0)
        accept();
}

bool HeldBillsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return BaseForm::eventFilter(watched, event);
}

} // namespace smpos
