/*
 * Puts one text box above each grid column and filters a query's rows without a new query. The
 * full set is kept in m_all; each change of a box runs apply, which keeps the rows whose displayed
 * text contains every filled box's text, ignoring case, and gives the grid a new RecordSet of
 * them. Rows must therefore come in through setRecordSet here, since the grid's own set is
 * replaced by each filtered one. Boxes are indexed by the grid's logical column and placed over
 * their sections whenever the header resizes, moves or scrolls. The row starts hidden and toggle
 * shows or hides it.
 */
#include "gui/grid/GridFilterRow.h"

#include "core/grid/DisplayFormat.h"
#include "gui/grid/DataGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace smpos {

GridFilterRow::GridFilterRow(DataGrid *grid, QWidget *parent) : QWidget(parent), m_grid(grid)
{
    setObjectName(u"FilterRow"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView *header = grid->view()->horizontalHeader();
    const auto follow = [this] { place(); };
    connect(header, &QHeaderView::sectionResized, this, follow);
    connect(header, &QHeaderView::sectionMoved, this, follow);
    connect(header, &QHeaderView::geometriesChanged, this, follow);
    connect(grid->view()->horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
    rebuild();
    setVisible(false);
}

GridFilterRow::~GridFilterRow() = default;

QSize GridFilterRow::sizeHint() const
{
    // Without boxes the height falls back to one text line plus 8 pixels.
    const int height =
        m_edits.isEmpty() ? fontMetrics().height() + 8 : m_edits.first()->sizeHint().height();
    return QSize(100, height);
}

QLineEdit *GridFilterRow::edit(int column) const
{
    // An index out of range gives nullptr.
    return m_edits.value(column);
}

void GridFilterRow::rebuild()
{
    // rebuild runs again whenever the column count changes, so the old boxes are deleted first.
    qDeleteAll(m_edits);
    m_edits.clear();
    for (int c = 0; c < m_grid->columns().size(); ++c) {
        auto *box = new QLineEdit(this);
        box->setObjectName(u"Filter_"_s + m_grid->columns().at(c).field);
        box->setClearButtonEnabled(true);
        // Every keystroke filters the whole of m_all again.
        connect(box, &QLineEdit::textChanged, this, [this] { apply(); });
        m_edits << box;
    }
    place();
}

void GridFilterRow::place()
{
    const QHeaderView *header = m_grid->view()->horizontalHeader();
    // The grid stands right under this row with the same left edge, so the
    // header's place in the grid is its place here.
    const int left = m_grid->view()->viewport()->mapTo(m_grid, QPoint(0, 0)).x();
    for (int c = 0; c < m_edits.size(); ++c) {
        QLineEdit *box = m_edits.at(c);
        // The header may have fewer sections than the grid has columns; boxes past its count are
        // hidden.
        const bool shown = c < header->count() && !header->isSectionHidden(c);
        box->setVisible(shown);
        if (shown)
            box->setGeometry(left + header->sectionViewportPosition(c), 0, header->sectionSize(c),
                             height());
    }
}

void GridFilterRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void GridFilterRow::setRecordSet(RecordSet rows)
{
    // Only the count of columns is compared, so boxes are rebuilt when columns are added or
    // removed.
    if (m_edits.size() != m_grid->columns().size())
        rebuild();
    m_all = std::move(rows);
    apply();
}

void GridFilterRow::toggle()
{
    if (isVisible()) {
        // Blocking signals keeps each cleared box from filtering again; the single apply after
        // hiding shows every row.
        for (QLineEdit *box : std::as_const(m_edits)) {
            const QSignalBlocker quiet(box);
            box->clear();
        }
        setVisible(false);
        apply();
        m_grid->setFocus();
        return;
    }
    setVisible(true);
    place();
    for (QLineEdit *box : std::as_const(m_edits)) {
        // The first shown box in logical order, which may not be the leftmost after columns are
        // moved, gets the focus.
        if (box->isVisible()) {
            box->setFocus();
            break;
        }
    }
}

void GridFilterRow::apply()
{
    // With no rows kept, the grid is given an empty set.
    if (m_all.isEmpty()) {
        m_grid->setRecordSet({});
        return;
    }
    // The filled boxes, by the field they look at and the format the grid
    // shows it in.
    struct Condition
    {
        int field;
        QString format;
        QString text;
    };
    QList<Condition> conditions;
    for (int c = 0; c < m_edits.size(); ++c) {
        const QString text = m_edits.at(c)->text().trimmed();
        if (text.isEmpty())
            continue;
        const GridColumn &column = m_grid->columns().at(c);
        // fieldIndex gives -1 for a field missing from the set; such a condition lets no row pass.
        conditions.append({m_all.fieldIndex(column.field), column.format, text});
    }

    QList<QVariantList> kept;
    const int fields = int(m_all.fields().size());
    for (int row = 0; row < m_all.count(); ++row) {
        const bool passes =
            std::all_of(conditions.cbegin(), conditions.cend(), [&](const Condition &condition) {
                // The cell is matched as shown: if the column's format shows 12.5 as ￥12.50, the
                // text "12" keeps that row.
                return condition.field >= 0 &&
                       DisplayFormat::text(m_all.at(row, condition.field), condition.format)
                           .contains(condition.text, Qt::CaseInsensitive);
            });
        if (!passes)
            continue;
        // Each kept row is copied value by value in field order.
        QVariantList values;
        values.reserve(fields);
        for (int f = 0; f < fields; ++f)
            values << m_all.at(row, f);
        kept << values;
    }
    // The new set keeps the same fields, so value() and the columns still find every field.
    m_grid->setRecordSet(RecordSet(m_all.fields(), std::move(kept)));
}

} // namespace smpos
