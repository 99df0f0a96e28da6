/*
 * Wraps a QTableView in a frame with a footer of column totals and a horizontal scroll bar placed
 * below that footer. Rows flow from a RecordSetModel, or any model given to setModel, through
 * GridModel, which applies the column definitions and footer cells, and then through
 * GridSortModel, which the view shows; row numbers taken or returned by the public methods are
 * source rows, mapped through the sort model. Column widths are derived again from measured
 * content and base widths whenever rows reset or change and whenever the viewport resizes.
 * m_fitting marks widths set by code, so the sectionResized handler records only the user's own
 * drags.
 */
#include "gui/grid/DataGrid.h"

#include "core/grid/GridModel.h"
#include "core/grid/GridSortModel.h"
#include "core/grid/RecordSetModel.h"
#include "gui/base/Prompt.h"
#include "gui/grid/DataGridFindDialog.h"
#include "gui/grid/DataGridFooter.h"
#include "gui/grid/DataGridHeader.h"

#include <QEvent>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// A text in Chinese, such as a goods name, may be shown cut short; figures,
// dates and codes never are.
bool isName(const QString &text)
{
    // True as soon as any character is Han script, as in a goods name; codes, figures and dates in
    // Latin digits are not names.
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.script() == QChar::Script_Han; });
}
} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QFrame(parent), m_model(new GridModel(this)), m_sort(new GridSortModel(this)),
      m_rows(new RecordSetModel(this)), m_view(new QTableView(this)),
      m_header(new DataGridHeader(m_view)), m_scroll(new QScrollBar(Qt::Horizontal, this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_model->setSourceModel(m_rows);
    m_sort->setSourceModel(m_model);

    m_view->setObjectName(u"GridView"_s);
    m_view->setFrameStyle(QFrame::NoFrame);
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_sort);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->setVisible(false);
    // Rows get a fixed height of the font height plus 8 pixels, which the user cannot drag.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setSectionsMovable(true);
    m_header->setStretchLastSection(false);
    // Turning sorting on here leaves no sort indicator, so rows first appear in source order.
    setSortable(true);

    // The footer sits between the rows and the scroll bar, so the view's own
    // horizontal bar is replaced by one below the footer.
    m_footer = new DataGridFooter(m_view, m_model, this);
    // The view's own bar is turned off; the outer bar mirrors its range and steps, and the two
    // valueChanged links keep both in step without looping, as setValue emits only when the value
    // changes.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar *inner = m_view->horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, [this, inner](int min, int max) {
        m_scroll->setRange(min, max);
        m_scroll->setPageStep(inner->pageStep());
        m_scroll->setSingleStep(inner->singleStep());
        // The outer bar shows only when there is something to scroll.
        m_scroll->setVisible(max > min);
    });
    connect(inner, &QScrollBar::valueChanged, m_scroll, &QScrollBar::setValue);
    connect(m_scroll, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    m_scroll->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    layout->addWidget(m_scroll);
    // The footer stays hidden until setColumns finds footer cells.
    m_footer->setVisible(false);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Carries the source row, or -1 when the current index is cleared.
                emit currentRowChanged(current.isValid() ? sourceRow(current.row()) : -1);
            });
    connect(m_view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit rowDoubleClicked(sourceRow(index.row())); });
    // A grid that gets rows puts the cursor on the first, as windows act on
    // the current row.
    connect(m_sort, &QAbstractItemModel::modelReset, this, &DataGrid::ensureCurrentRow);
    connect(m_sort, &QAbstractItemModel::rowsInserted, this, &DataGrid::ensureCurrentRow);
    // New rows bring new content widths to fit; a line table that grows or
    // changes line by line is measured once its changes are done.
    connect(m_sort, &QAbstractItemModel::modelReset, this, [this] {
        // A reset brings all rows at once, so it is measured at once.
        measureContent();
        fitColumns();
    });
    // Inserts, removals and edits can arrive as many signals; the flag lets only one zero-delay
    // timer be queued, so measuring runs once after the current batch of events.
    const auto measureLater = [this] {
        if (m_measurePending)
            return;
        m_measurePending = true;
        QTimer::singleShot(0, this, [this] {
            m_measurePending = false;
            measureContent();
            fitColumns();
        });
    };
    connect(m_sort, &QAbstractItemModel::rowsInserted, this, measureLater);
    connect(m_sort, &QAbstractItemModel::rowsRemoved, this, measureLater);
    connect(m_sort, &QAbstractItemModel::dataChanged, this, measureLater);

    // Viewport resizes reach eventFilter, which refits the columns.
    m_view->viewport()->installEventFilter(this);
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Only user drags count: code resizes run with m_fitting set, a zero size comes from
        // hiding a section, and sections beyond the defined columns are ignored. A drag becomes
        // that column's base width and stops growToContent from widening it.
        if (m_fitting || size <= 0 || logical >= m_baseWidths.size())
            return;
        m_baseWidths[logical] = size;
        m_userWidths[logical] = true;
    });

    // The platform's find key opens the find dialog whenever focus is in the grid or its children.
    auto *find = new QShortcut(QKeySequence::Find, this, this, &DataGrid::showFind);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    setFocusProxy(m_view);
}

DataGrid::~DataGrid() = default;

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
    m_baseWidths.clear();
    for (const GridColumn &column : columns)
        m_baseWidths << std::max(column.width, 0);
    m_userWidths.fill(false, columns.size());
    // Not widths the user set: the bases stay as defined.
    m_fitting = true;
    for (int c = 0; c < columns.size(); ++c) {
        // The header keeps moved sections across a reset of the same width.
        m_header->moveSection(m_header->visualIndex(c), c);
        const GridColumn &column = columns.at(c);
        m_header->setSectionHidden(c, !column.visible);
        m_header->resizeSection(c,
                                column.width > 0 ? column.width : m_header->defaultSectionSize());
    }
    m_fitting = false;
    updateEditTriggers();
    updateFooter();
    // Measuring must come first, as fitColumns reads the measured widths.
    measureContent();
    fitColumns();
}

const QList<GridColumn> &DataGrid::columns() const
{
    return m_model->columns();
}

int DataGrid::columnOf(const QString &field) const
{
    return m_model->columnOf(field);
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    m_header->setSectionHidden(column, !visible);
    fitColumns();
}

bool DataGrid::isColumnVisible(int column) const
{
    return !m_header->isSectionHidden(column);
}

void DataGrid::setColumnReadOnly(int column, bool readOnly)
{
    m_model->setColumnReadOnly(column, readOnly);
    updateEditTriggers();
}

int DataGrid::columnWidth(int column) const
{
    return m_header->sectionSize(column);
}

void DataGrid::updateEditTriggers()
{
    bool editable = false;
    // The grid is editable if any column is not read-only; editing then starts on double-click or
    // any key.
    for (const GridColumn &c : m_model->columns())
        editable = editable || !c.readOnly;
    m_view->setEditTriggers(editable ? QAbstractItemView::DoubleClicked |
                                           QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
}

void DataGrid::updateFooter()
{
    m_footer->setVisible(m_model->hasFooter());
}

void DataGrid::setRecordSet(RecordSet rows)
{
    // A model installed by setModel is replaced by the grid's own rows again.
    if (m_model->sourceModel() != m_rows)
        m_model->setSourceModel(m_rows);
    m_rows->setRecordSet(std::move(rows));
}

const RecordSet &DataGrid::recordSet() const
{
    static const RecordSet none;
    // While an outside model is installed an empty record set is returned, so shownRows-based
    // printing sees no fields.
    return m_model->sourceModel() == m_rows ? m_rows->recordSet() : none;
}

void DataGrid::setModel(QAbstractItemModel *model)
{
    // Own rows are emptied; a null model restores the grid's own rows as the source.
    m_rows->setRecordSet({});
    m_model->setSourceModel(model ? model : m_rows);
}

int DataGrid::rowCount() const
{
    return m_model->rowCount();
}

QList<int> DataGrid::shownRows() const
{
    return m_sort->sourceRows();
}

QString DataGrid::text(int row, int column) const
{
    return m_model->index(row, column).data().toString();
}

QVariant DataGrid::value(int row, const QString &field) const
{
    return m_model->sourceValue(row, field);
}

int DataGrid::sourceRow(int shownRow) const
{
    // A shown row out of range yields an invalid index and so -1.
    return m_sort->mapToSource(m_sort->index(shownRow, 0)).row();
}

int DataGrid::shownRow(int sourceRow) const
{
    return m_sort->mapFromSource(m_model->index(sourceRow, 0)).row();
}

int DataGrid::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? sourceRow(current.row()) : -1;
}

void DataGrid::setCurrentRow(int row)
{
    const int shown = shownRow(row);
    // A row that the sort model does not show, such as -1, leaves the cursor where it is.
    if (shown < 0)
        return;
    // The first shown column keeps the cursor where the user will look.
    int column = 0;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(logical)) {
            column = logical;
            break;
        }
    }
    const QModelIndex index = m_sort->index(shown, column);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

QVariant DataGrid::currentValue(const QString &field) const
{
    return value(currentRow(), field);
}

void DataGrid::ensureCurrentRow()
{
    // Only a grid with no current index gets one, so rows inserted later never move an existing
    // cursor.
    if (!m_view->currentIndex().isValid() && m_sort->rowCount() > 0)
        setCurrentRow(sourceRow(0));
}

QString DataGrid::footerText(int column) const
{
    return m_model->footerCell(column).text;
}

void DataGrid::setSortable(bool sortable)
{
    m_sortable = sortable;
    if (!sortable) {
        m_view->setSortingEnabled(false);
        m_header->setSortIndicatorShown(false);
        clearSort();
        return;
    }
    // No indicator yet, so turning sorting on keeps the source order until
    // a title is clicked.
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);
}

void DataGrid::sortByColumn(int column, Qt::SortOrder order)
{
    // Ignored while sorting is off.
    if (m_sortable)
        m_view->sortByColumn(column, order);
}

void DataGrid::clearSort()
{
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    // sort(-1) returns the rows to source order.
    m_sort->sort(-1);
}

void DataGrid::setFitToWidth(bool on)
{
    m_fitToWidth = on;
    fitColumns();
}

void DataGrid::fitColumns()
{
    // Without fit-to-width the columns only ever grow to fit their content.
    if (!m_fitToWidth) {
        growToContent();
        return;
    }
    const int available = m_view->viewport()->width();
    QList<int> shown;
    QList<int> least;
    QList<int> bases;
    qint64 total = 0;
    qint64 leastTotal = 0;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (m_header->isSectionHidden(logical) || logical >= m_baseWidths.size())
            continue;
        // An unmeasured column counts as 1 pixel of content.
        const int content = m_contentWidths.value(logical, 1);
        // A column without a width of its own weighs what its content needs,
        // so that names get more room than units; none gets less than its
        // content needs, or a name column less than a short name needs.
        const int base =
            std::max(m_baseWidths.at(logical) > 0 ? m_baseWidths.at(logical) : content, content);
        shown << logical;
        // A name column may shrink to its short-name width; any other column keeps its full
        // content width.
        least << std::min(content, m_leastWidths.value(logical, content));
        bases << base;
        total += base;
        // leastTotal sums content widths, so the branch below is taken as soon as all contents
        // together no longer fit.
        leastTotal += content;
    }
    // Nothing is done with no visible column or a viewport of zero width, as before the grid is
    // first shown.
    if (shown.isEmpty() || total <= 0 || available <= 0)
        return;
    QList<int> widths = bases;
    if (leastTotal >= available) {
        // Not even that fits: figures show whole, names short, and the grid
        // scrolls.
        widths = least;
    } else if (total > available) {
        // Too wide together: the columns wider than they must be give up
        // room, the widest first, all down to one level but never below what
        // they must show.
        int low = 0;
        // Searches for the largest level L where the columns, each cut to min(base, L) but never
        // below its least width, still fit. Bases 200, 100, 50 with least 50 each and 300
        // available give L = 150: 150+100+50 = 300, while 151 would give 301.
        int high = *std::max_element(bases.begin(), bases.end());
        const auto widthAt = [&](int level) {
            qint64 sum = 0;
            for (qsizetype i = 0; i < bases.size(); ++i)
                sum += std::max(least.at(i), std::min(bases.at(i), level));
            return sum;
        };
        while (low < high) {
            // mid rounds up so that low = mid always narrows the range. Level 0 always fits here,
            // since each least width is at most its content and the contents sum below the
            // available width.
            const int mid = (low + high + 1) / 2;
            if (widthAt(mid) <= available)
                low = mid;
            else
                high = mid - 1;
        }
        for (qsizetype i = 0; i < bases.size(); ++i)
            widths[i] = std::max(least.at(i), std::min(bases.at(i), low));
    }
    qint64 sum = 0;
    for (const int w : widths)
        sum += w;
    // The room left over goes to the columns in proportion; the last column
    // takes what rounding leaves.
    const qint64 spare = std::max<qint64>(0, available - sum);
    m_fitting = true;
    qint64 given = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        qint64 extra = 0;
        if (spare > 0)
            extra = i + 1 < shown.size() ? widths.at(i) * spare / sum : spare - given;
        given += extra;
        // No column is set narrower than 1 pixel.
        m_header->resizeSection(shown.at(i), std::max<int>(1, int(widths.at(i) + extra)));
    }
    m_fitting = false;
}

void DataGrid::growToContent()
{
    m_fitting = true;
    for (int logical = 0; logical < m_header->count(); ++logical) {
        // Hidden and user-sized columns are skipped, and a column is only widened, never narrowed.
        if (m_header->isSectionHidden(logical) || m_userWidths.value(logical))
            continue;
        const int content = m_contentWidths.value(logical, 0);
        if (content > m_header->sectionSize(logical))
            m_header->resizeSection(logical, content);
    }
    m_fitting = false;
}

void DataGrid::measureContent()
{
    // Rows spread over the whole result stand for the rest: a report of 100k
    // rows is not measured row by row. The footer's totals are measured
    // whole, as they are the widest figures of their columns.
    constexpr int SampledRows = 120;
    const int rows = m_sort->rowCount();
    // 100000 rows give a step of 833, so about 121 spread rows are measured plus the last; below
    // 240 rows the step is 1 and every row is measured.
    const int step = std::max(1, rows / SampledRows);
    const int columnCount = int(m_baseWidths.size());
    const QFontMetrics cells = m_view->fontMetrics();
    const int cellMargin =
        2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1) + 2;
    // A long name need not show whole: the widest a text takes at opening,
    // and the least a name keeps when the grid is short of room. Figures,
    // dates and codes always show whole.
    const int widestText = cells.horizontalAdvance(QString(18, QChar(0x6C49)));
    const int shortName = cells.horizontalAdvance(QString(6, QChar(0x6C49))) + cellMargin;
    m_contentWidths.fill(0, columnCount);
    m_leastWidths.fill(0, columnCount);
    for (int column = 0; column < columnCount; ++column) {
        // Titles come from the header's size hint or the footer text plus 12 pixels, whichever is
        // wider, and are never cut.
        const int titles = std::max(m_header->sectionSizeHint(column),
                                    m_footer->fontMetrics().horizontalAdvance(footerText(column)) +
                                        12);
        int values = 0;
        int least = 0;
        const auto measure = [&](int row) {
            const QString text = m_sort->index(row, column).data().toString();
            const int width = cells.horizontalAdvance(text) + cellMargin;
            values = std::max(values, width);
            // A name adds at most shortName to the least width; any other text adds its full
            // width.
            least = std::max(least, isName(text) ? std::min(width, shortName)
                                                                  : width);
        };
        for (int row = 0; row < rows; row += step)
            measure(row);
        if (rows > 0)
            measure(rows - 1);
        // For example, values 300 with a 250 cap and titles 60 give 250, while titles of 280 would
        // give 280.
        m_contentWidths[column] = std::max(titles, std::min(values, widestText));
        m_leastWidths[column] = std::max(titles, std::min(least, widestText));
    }
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QFrame::eventFilter(watched, event);
}

void DataGrid::setRowNumbers(bool on)
{
    m_view->verticalHeader()->setVisible(on);
}

bool DataGrid::hasRowNumbers() const
{
    return m_view->verticalHeader()->isVisible();
}

bool DataGrid::find(const QString &text, int column, Match match, bool caseSensitive)
{
    // The text is kept even when empty, as the find dialog opens with it.
    m_lastFind = text;
    const int rows = m_sort->rowCount();
    if (text.isEmpty() || rows == 0)
        return false;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto matches = [&](const QString &cell) {
        switch (match) {
        case Match::Anywhere:
            return cell.contains(text, cs);
        case Match::Whole:
            return cell.compare(text, cs) == 0;
        case Match::Beginning:
            return cell.startsWith(text, cs);
        }
        return false;
    };
    QList<int> columns;
    if (column >= 0) {
        columns << column;
    } else {
        // A column of -1 searches every visible column in the order they are shown.
        for (int visual = 0; visual < m_header->count(); ++visual) {
            const int logical = m_header->logicalIndex(visual);
            if (!m_header->isSectionHidden(logical))
                columns << logical;
        }
    }
    const QModelIndex current = m_view->currentIndex();
    // The search starts after the current row and wraps: with 5 rows and the cursor on row 3 it
    // checks rows 4, 0, 1, 2, 3.
    const int start = current.isValid() ? current.row() + 1 : 0;
    for (int step = 0; step < rows; ++step) {
        const int shown = (start + step) % rows;
        for (const int c : std::as_const(columns)) {
            if (matches(m_sort->index(shown, c).data().toString())) {
                const QModelIndex found = m_sort->index(shown, c);
                // The matching cell, not only its row, becomes current.
                m_view->setCurrentIndex(found);
                m_view->scrollTo(found);
                return true;
            }
        }
    }
    return false;
}

void DataGrid::showFind()
{
    DataGridFindDialog dialog(this);
    dialog.setText(m_lastFind);
    Prompt::current().exec(dialog);
}

void DataGrid::saveLayout(const QString &iniFile, const QString &section) const
{
    QSettings ini(iniFile, QSettings::IniFormat);
    // The section is cleared first so widths of columns hidden since the last save do not linger.
    ini.remove(section);
    ini.beginGroup(section);
    QStringList order;
    QStringList hidden;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        const QString field = m_model->column(logical).field;
        order << field;
        if (m_header->isSectionHidden(logical))
            hidden << field;
        else
            ini.setValue(u"width/"_s + field, m_header->sectionSize(logical));
    }
    ini.setValue(u"order"_s, order);
    ini.setValue(u"hidden"_s, hidden);
    ini.setValue(u"rowheight"_s, m_view->verticalHeader()->defaultSectionSize());
    ini.endGroup();
    ini.sync();
}

void DataGrid::restoreLayout(const QString &iniFile, const QString &section)
{
    QSettings ini(iniFile, QSettings::IniFormat);
    ini.beginGroup(section);
    // A section without an order key restores nothing, not even widths.
    if (!ini.contains(u"order"_s))
        return;
    // Fields the file names take its order; the grid's other columns follow
    // in their own order, and names the grid no longer has are passed over.
    int visual = 0;
    for (const QString &field : ini.value(u"order"_s).toStringList()) {
        const int logical = columnOf(field);
        if (logical < 0)
            continue;
        // visual advances only for fields the grid knows, so the known fields take the first
        // positions in the file's order.
        m_header->moveSection(m_header->visualIndex(logical), visual++);
    }
    const QStringList hidden = ini.value(u"hidden"_s).toStringList();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString field = m_model->column(c).field;
        // Hidden fields match case-insensitively, and any column not listed is shown.
        m_header->setSectionHidden(c, hidden.contains(field, Qt::CaseInsensitive));
        const int width = ini.value(u"width/"_s + field, 0).toInt();
        // A missing or zero width keeps the column's current width.
        if (width > 0)
            m_header->resizeSection(c, width);
    }
    const int rowHeight = ini.value(u"rowheight"_s, 0).toInt();
    if (rowHeight > 0)
        m_view->verticalHeader()->setDefaultSectionSize(rowHeight);
}

GridSnapshot DataGrid::snapshot() const
{
    QList<int> columns;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(logical))
            columns << logical;
    }
    // The snapshot holds the visible columns in visual order and the rows in display order, with
    // each column's width taken from the header.
    GridSnapshot s = m_model->snapshot(columns, m_sort->sourceRows());
    for (int i = 0; i < columns.size(); ++i)
        s.columns[i].width = m_header->sectionSize(columns.at(i));
    return s;
}

} // namespace smpos
