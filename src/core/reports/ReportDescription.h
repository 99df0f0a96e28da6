#pragma once

#include "core/grid/GridColumn.h"
#include "core/reports/ReportFilter.h"
#include "core/reports/ReportQuery.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace smpos {

// The twin reports of sales and purchases.
enum class Trade
{
    Sales,
    Purchases
};

// One report as its window shows it: what it is called, which filters it
// offers, its columns, the statement a run executes and what its print
// template is given. A report window is built from this alone.
struct ReportDescription
{
    using Variables = QList<QPair<QString, QVariant>>;

    enum class Party
    {
        None,
        Client,  // "  客户：" with the client selection dialog
        Supplier // "供应商：" with the supplier selection dialog
    };

    // When the category of the selected tree node limits a run.
    enum class TreeScope
    {
        Selected, // whenever a node other than the root is selected
        Clicked   // only for the run a click on the tree started
    };

    // When the search box runs the query.
    enum class SearchRun
    {
        OnChange, // every change of its text
        OnClick,  // a click into it
        Never     // read at the next run only
    };

    // Where the search box stands.
    enum class SearchPlace
    {
        AboveGrid,   // a row of its own over the grid
        WithFilters, // beside the period and the other filters
    };

    QString objectName; // the window's objectName
    QString caption;

    // Filters.
    bool dates = true;
    Party party = Party::None;
    // A click into the party box's text opens the selection dialog, as its
    // button does.
    bool partyPicksOnClick = false;
    // The type choice `ComboBox3` "类型：", empty for none.
    QStringList types;
    bool operators = false;
    QString operatorBoxName = QStringLiteral("ComboBox5");
    bool categoryTree = false;
    TreeScope treeScope = TreeScope::Selected;
    // The window's own choice `ComboBox1`/`ComboBox3` with its label.
    QString optionLabel;
    QStringList options;
    QString searchLabel; // empty: no search box
    QString searchName = QStringLiteral("LabeledEdit1");
    SearchRun searchRun = SearchRun::OnChange;
    SearchPlace searchPlace = SearchPlace::AboveGrid;

    // "删除单据" (right 222): the document of the current row goes.
    bool deletesDocuments = false;
    // "修改单据" (right 221): the document of the current row opens in the
    // window that edits it.
    bool editsDocuments = false;

    // Opening.
    bool runsAtOpening = false;
    bool appliesRights = true;

    QList<GridColumn> columns;
    std::function<ReportQuery(const ReportFilter &)> query;

    // Printing: the template's base name under report/ and the data set
    // alias; no template means "打印单据" does nothing.
    QString templateName;
    QString alias;
    std::function<Variables(const ReportFilter &)> variables;
    // Column titles that follow the window's choice (the warning kind): the
    // field and its title per option.
    std::function<QList<GridColumn>(const ReportFilter &)> columnsFor;
};

} // namespace smpos
