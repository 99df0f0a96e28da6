/*
 * Builds the find form for one grid: a text box, a column list, a match list and a case box, whose
 * item data carry exactly what DataGrid::find takes. The column list holds -1 for all columns,
 * then each shown column in displayed order with its logical index into the grid's columns().
 * findNext reads these data and hands them to the grid, which moves its current row, so the dialog
 * keeps no search state of its own between presses. The column list is filled once, when the
 * dialog is built.
 */
#include "gui/grid/DataGridFindDialog.h"

#include "gui/base/Prompt.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DataGridHeader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace smpos {

// The grid is the dialog's parent, so the dialog is deleted with the grid.
DataGridFindDialog::DataGridFindDialog(DataGrid *grid)
    : QDialog(grid), m_grid(grid), m_text(new QLineEdit(this)), m_column(new QComboBox(this)),
      m_match(new QComboBox(this)), m_case(new QCheckBox(u"区分大小写"_s, this))
{
    setObjectName(u"DataGridFindDialog"_s);
    setWindowTitle(u"查找"_s);
    m_text->setObjectName(u"EdtFindText"_s);
    m_column->setObjectName(u"CbxFindColumn"_s);
    m_match->setObjectName(u"CbxFindMatch"_s);
    m_case->setObjectName(u"ChkFindCase"_s);

    // The shown columns in their order, each with its grid column.
    m_column->addItem(u"所有列"_s, -1);
    const DataGridHeader *header = grid->header();
    // Walking visual positions lists the columns as the user sees them; logicalIndex maps each
    // back to the index that columns() and find use.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            m_column->addItem(grid->columns().at(logical).caption(), logical);
    }
    // Each item's data is the enum's integer value, which findNext casts back to DataGrid::Match,
    // so the list's order may differ from the enum's.
    m_match->addItem(u"字段任意部分"_s, int(DataGrid::Match::Anywhere));
    m_match->addItem(u"整个字段"_s, int(DataGrid::Match::Whole));
    m_match->addItem(u"字段开头"_s, int(DataGrid::Match::Beginning));

    auto *findNext = new QPushButton(u"查找下一个"_s, this);
    findNext->setObjectName(u"BtnFindNext"_s);
    // As the default button, pressing Enter in the text box runs the next search.
    findNext->setDefault(true);
    auto *close = new QPushButton(u"关闭"_s, this);
    close->setObjectName(u"BtnFindClose"_s);
    connect(findNext, &QPushButton::clicked, this, &DataGridFindDialog::findNext);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(u"查找内容："_s, m_text);
    form->addRow(u"查找范围："_s, m_column);
    form->addRow(u"匹配方式："_s, m_match);
    form->addRow(QString(), m_case);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(findNext);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void DataGridFindDialog::setText(const QString &text)
{
    m_text->setText(text);
    // Selecting the whole text lets the user type a new search over the old one.
    m_text->selectAll();
}

int DataGridFindDialog::column() const
{
    // The first item's data is -1, for all shown columns.
    return m_column->currentData().toInt();
}

bool DataGridFindDialog::findNext()
{
    const QString text = m_text->text();
    // An empty text searches nothing and shows no message.
    if (text.isEmpty())
        return false;
    const bool found = m_grid->find(text, column(), DataGrid::Match(m_match->currentData().toInt()),
                                    m_case->isChecked());
    // The message shows only on a miss; on a hit the grid's current row has already moved.
    if (!found)
        Prompt::information(this, u"没有找到“%1”！"_s.arg(text));
    return found;
}

} // namespace smpos
