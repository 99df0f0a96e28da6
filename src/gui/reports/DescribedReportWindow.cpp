/*
 * Builds a report window from a ReportDescription. The constructor adds only the tools and filters
 * the description asks for, and open() then fills the category tree, applies rights and may run
 * the first query. Every run goes through runWithCategory, which reads the controls through
 * filter() into a ReportFilter, runs the description's query on the shared database and loads the
 * grid. The party box keeps the shown name and m_partyId apart. m_categoryApplies is set only for
 * the length of one run and tells filter() whether the selected tree node limits it. The document
 * actions and printout() work on the grid's current rows.
 */
#include "gui/reports/DescribedReportWindow.h"

#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/reports/ReportLookups.h"
#include "core/reports/SalesAnalysis.h"
#include "gui/base/CommandRegistry.h"
#include "gui/base/Prompt.h"
#include "gui/base/RequiredRight.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"
#include "gui/records/CategoryTree.h"
#include "gui/records/ClientSelectionDialog.h"
#include "gui/records/SupplierSelectionDialog.h"
#include "gui/templates/PrintTemplate.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

// Columns are set before any filter exists. open() must stay last, since it may run the query, and
// filter() reads every control that the steps in between create.
DescribedReportWindow::DescribedReportWindow(ReportDescription report, QWidget *parent)
    : ReportWindow(parent), m_report(std::move(report))
{
    setObjectName(m_report.objectName);
    setWindowTitle(m_report.caption);
    grid()->setColumns(m_report.columns);

    setPeriodVisible(m_report.dates);
    // Editing needs both the description's flag and CommandRegistry::editsDocuments(); deleting
    // needs only the description's flag.
    if (m_report.editsDocuments && CommandRegistry::editsDocuments()) {
        tools().add(
            u"ToolButton1"_s, u"修改单据"_s, [this] { editDocument(); }, Right::ReportEditDocument);
    }
    if (m_report.deletesDocuments) {
        tools().add(
            u"ToolButton2"_s, u"删除单据"_s, [this] { removeDocument(); },
            Right::ReportDeleteDocument);
    }
    if (m_report.party != ReportDescription::Party::None)
        addParty();
    if (!m_report.types.isEmpty())
        addChoice(m_types, u"ComboBox3"_s, u"类型："_s, m_report.types);
    if (m_report.operators)
        addOperators();
    if (!m_report.options.isEmpty()) {
        // The choice box is named ComboBox4 when the period shows and ComboBox1 when it does not.
        addChoice(m_options, m_report.dates ? u"ComboBox4"_s : u"ComboBox1"_s, m_report.optionLabel,
                  m_report.options);
        // A new choice retitles its columns; the rows follow at the next run.
        if (m_report.columnsFor)
            connect(m_options, &QComboBox::currentIndexChanged, this,
                    [this] { grid()->setColumns(m_report.columnsFor(filter())); });
    }
    if (!m_report.searchLabel.isEmpty())
        addSearch();
    if (m_report.categoryTree) {
        // The grid leaves the body so that CategoryTree::besideGrid can place it together with the
        // tree.
        body()->removeWidget(grid());
        m_tree = CategoryTree::besideGrid(grid(), body());
        // A click on a node runs with m_categoryApplies set, so the node's id reaches the query.
        connect(m_tree, &CategoryTree::chosen, this,
                [this] { Prompt::guard(this, [this] { runForCategory(); }); });
    }
    open();
}

void DescribedReportWindow::addParty()
{
    const bool clients = m_report.party == ReportDescription::Party::Client;
    auto *label = new QLabel(clients ? u"  客户："_s : u"供应商："_s, this);
    label->setObjectName(u"Label5"_s);
    m_party = new QLineEdit(this);
    m_party->setObjectName(u"ButtonEdit2"_s);
    m_party->setMinimumWidth(140);
    QAction *pick = m_party->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                       QLineEdit::TrailingPosition);
    pick->setObjectName(u"ButtonEdit2Button"_s);
    pick->setToolTip(clients ? u"选择客户"_s : u"选择供应商"_s);
    connect(pick, &QAction::triggered, this,
            [this] { Prompt::guard(this, [this] { chooseParty(); }); });
    connect(m_party, &QLineEdit::returnPressed, this,
            [this] { Prompt::guard(this, [this] { findParty(); }); });
    // Only a blank box drops the id. Typing other text keeps the last id until a pick or a single
    // match replaces it, and filter() sends that id with the typed name.
    connect(m_party, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.trimmed().isEmpty())
            m_partyId.clear();
    });
    // With partyPicksOnClick, a mouse release in the text opens the selection dialog through
    // eventFilter.
    if (m_report.partyPicksOnClick)
        m_party->installEventFilter(this);
    label->setBuddy(m_party);
    filterRow()->addWidget(label);
    filterRow()->addWidget(m_party);
}

// box is a reference to the caller's member pointer, so m_types, m_options or m_operators holds
// the new combo when this returns; the items become entries with no data.
void DescribedReportWindow::addChoice(QComboBox *&box, const QString &objectName,
                                      const QString &label, const QStringList &items)
{
    auto *caption = new QLabel(label, this);
    box = new QComboBox(this);
    box->setObjectName(objectName);
    box->addItems(items);
    caption->setBuddy(box);
    filterRow()->addWidget(caption);
    filterRow()->addWidget(box);
}

void DescribedReportWindow::addOperators()
{
    addChoice(m_operators, m_report.operatorBoxName, u"操作员："_s, {});
    // Index 0 stands for every operator, and filter() tests the index, not this empty data. The
    // other entries carry workerid as data under the shown workername.
    m_operators->addItem(u"全部"_s, QString());
    for (const auto &row : ReportLookups::operators(Database::shared()))
        m_operators->addItem(row.text(u"workername"_s), row.text(u"workerid"_s));
}

void DescribedReportWindow::addSearch()
{
    m_search = new LabeledEdit(m_report.searchLabel, this);
    m_search->setObjectName(m_report.searchName);
    // OnChange reruns on every edit, OnClick reruns on a mouse press in the box through
    // eventFilter, and Never leaves running to the run button.
    switch (m_report.searchRun) {
    case ReportDescription::SearchRun::OnChange:
        // Typing searches every category again: the tree no longer leads.
        connect(m_search, &LabeledEdit::textChanged, this,
                [this] { Prompt::guard(this, [this] { runWithCategory(false); }); });
        break;
    case ReportDescription::SearchRun::OnClick:
        m_search->lineEdit()->installEventFilter(this);
        break;
    case ReportDescription::SearchRun::Never:
        break;
    }
    switch (m_report.searchPlace) {
    case ReportDescription::SearchPlace::AboveGrid:
        body()->insertWidget(0, m_search);
        break;
    case ReportDescription::SearchPlace::WithFilters:
        filterRow()->addWidget(m_search);
        break;
    }
}

void DescribedReportWindow::fillTree()
{
    m_tree->setCategories(CategoryTree::goodsCategories());
}

void DescribedReportWindow::open()
{
    // The tree is filled before the opening run because filter() takes the category from its
    // current node.
    if (m_tree)
        Prompt::guard(this, [this] { fillTree(); });
    if (m_report.appliesRights)
        applyRights();
    if (m_report.runsAtOpening)
        Prompt::guard(this, [this] { runWithCategory(false); });
}

ReportFilter DescribedReportWindow::filter() const
{
    ReportFilter f;
    f.from = dateBar()->startDate();
    f.to = dateBar()->endDate();
    if (m_search)
        f.search = m_search->text();
    // The id goes only with a non-blank name; a blank box sends neither.
    if (m_party && !m_party->text().trimmed().isEmpty()) {
        f.partyId = m_partyId;
        f.partyName = m_party->text();
    }
    if (m_operators && m_operators->currentIndex() > 0)
        f.operatorId = m_operators->currentData().toString();
    if (m_types)
        f.type = m_types->currentIndex();
    if (m_options)
        f.option = m_options->currentIndex();
    // Worked case: a child node picked in the tree, followed by a typed search, gives the run a
    // categoryName but no categoryId, unless the tree scope is Selected. A click on that node
    // gives both. The root node has no parent and gives neither.
    if (m_tree && m_tree->currentItem() && m_tree->currentItem()->parent()) {
        f.categoryName = m_tree->currentItem()->text(0);
        if (m_categoryApplies || m_report.treeScope == ReportDescription::TreeScope::Selected)
            f.categoryId = m_tree->currentItem()->data(0, Qt::UserRole).toString();
    }
    return f;
}

void DescribedReportWindow::runQuery()
{
    runWithCategory(false);
}

void DescribedReportWindow::runForCategory()
{
    runWithCategory(true);
}

void DescribedReportWindow::runWithCategory(bool fromTree)
{
    // The flag returns to its earlier value when this scope ends, even by exception, so a run from
    // the tree never leaves the node applied to later runs.
    const QScopedValueRollback scope(m_categoryApplies, fromTree);
    ReportFilter f = filter();
    grid()->setRecordSet(m_report.query(f).run(Database::shared()));
}

void DescribedReportWindow::findParty()
{
    const QString typed = m_party->text().trimmed();
    const RecordSet rows = ReportLookups::parties(Database::shared(), m_report.party, typed);
    // Exactly one match fills the box and the id from the lookup's clientname and clientid
    // columns. No match, or several, opens the selection dialog with the typed text as its search.
    if (rows.count() == 1) {
        m_party->setText(rows.text(u"clientname"_s));
        m_partyId = rows.text(u"clientid"_s);
        return;
    }
    chooseParty();
}

void DescribedReportWindow::chooseParty()
{
    const bool clients = m_report.party == ReportDescription::Party::Client;
    // The dialog's class follows the party: clients read clientname and clientid, suppliers read
    // Supplier and Supplierid.
    std::unique_ptr<SelectionDialog> pick;
    if (clients)
        pick = std::make_unique<ClientSelectionDialog>(this);
    else
        pick = std::make_unique<SupplierSelectionDialog>(this);
    pick->searchBox()->setText(m_party->text().trimmed());
    // A cancelled dialog leaves the box and the id as they were.
    if (Prompt::current().exec(*pick) != QDialog::Accepted)
        return;
    m_party->setText(pick->value(clients ? u"clientname"_s : u"Supplier"_s).toString());
    m_partyId = pick->value(clients ? u"clientid"_s : u"Supplierid"_s).toString();
}

QString DescribedReportWindow::currentDocument() const
{
    // An empty grid has no current row, and so no number.
    return grid()->currentValue(u"transcode"_s).toString();
}

void DescribedReportWindow::editDocument()
{
    // Without a current row nothing opens; with one, the grid is read again once
    // CommandRegistry::editDocument returns.
    const QString code = currentDocument();
    if (code.isEmpty())
        return;
    CommandRegistry::editDocument(this, code);
    runQuery();
}

void DescribedReportWindow::removeDocument()
{
    const QString code = currentDocument();
    // The question defaults to No, so no row or any answer but yes leaves the database untouched.
    if (code.isEmpty() || !Prompt::ask(this, SalesAnalysis::removeQuestion(), Prompt::Answer::No))
        return;
    SalesAnalysis::removeDocument(Database::shared(), code);
    runQuery();
}

std::optional<PrintTemplate> DescribedReportWindow::printout() const
{
    const RecordSet &rows = grid()->recordSet();
    if (m_report.templateName.isEmpty() || rows.isEmpty())
        return std::nullopt;
    // The template file is named by the description and looked up from the station's program
    // folder.
    PrintTemplate report(
        ReportTemplate::fileOf(StationSettings::current().programFolder(), m_report.templateName));
    report.setData(TemplateData::fromRecordSet(m_report.alias, rows));
    TemplateVariables values;
    if (m_report.variables) {
        // The variables come from filter() as the controls hold it now. This can differ from the
        // filter of the rows in the grid if a control changed after the run.
        for (const auto &[name, value] : m_report.variables(filter()))
            values.set(name, value);
    }
    report.setVariables(values);
    return report;
}

void DescribedReportWindow::printGrid()
{
    if (const auto report = printout())
        report->preview(this, windowTitle());
}

bool DescribedReportWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (m_search && watched == m_search->lineEdit() && event->type() == QEvent::MouseButtonPress)
        Prompt::guard(this, [this] { runWithCategory(false); });
    // The trailing button is a child of its own: only a click into the text
    // lands here.
    if (m_party && watched == m_party && event->type() == QEvent::MouseButtonRelease)
        Prompt::guard(this, [this] { chooseParty(); });
    // The event always goes on to ReportWindow::eventFilter, whose answer is returned.
    return ReportWindow::eventFilter(watched, event);
}

} // namespace smpos
