/*
 * Shows the settlements of one document, identified by its transcode, as date, amount and operator
 * rows. The records are loaded once, in the constructor under Prompt::guard, and are not reloaded
 * afterwards.
 */
#include "gui/documents/SettlementRecordDialog.h"

#include "core/data/Database.h"
#include "core/documents/Debts.h"
#include "gui/base/Prompt.h"
#include "gui/grid/DataGrid.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

SettlementRecordDialog::SettlementRecordDialog(const QString &transcode, QWidget *parent)
    : BaseForm(parent), m_grid(new DataGrid(this))
{
    setObjectName(u"TLookCJRecFrm"_s);
    setWindowTitle(u"查看冲减记录"_s);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setFitToWidth(true);
    m_grid->setColumns({
        {u"duedate"_s, u"日期"_s, {}, {}, true, 110},
        {u"cjmoney"_s, u"冲减金额"_s, u"￥0.00"_s, {}, true, 100},
        {u"workername"_s, u"操作员"_s, {}, {}, true, 100},
    });
    auto *close = new QPushButton(u"关闭"_s, this);
    close->setObjectName(u"BitBtn1"_s);
    // The close button accepts the dialog, since there is nothing to confirm.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttonRow({close}));
    resize(420, 320);
    Prompt::guard(
        this, [&] { m_grid->setRecordSet(Debts::settlementsOf(Database::shared(), transcode)); });
}

} // namespace smpos
