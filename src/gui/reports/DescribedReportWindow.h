#pragma once

#include "core/reports/ReportDescription.h"
#include "gui/reporting/ReportWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace smpos {

class CategoryTree;
class LabeledEdit;
class PrintTemplate;

// A report window made from a report's description: the common toolbar,
// period and grid of ReportWindow, the filters the report offers (party box
// `ButtonEdit2`, type `ComboBox3`, operator `ComboBox5`, the window's own
// choice, the category tree `TV1`, the search box) and its print template.
//
//   DescribedReportWindow window(GoodsSalesReport::describe(Trade::Sales));
class DescribedReportWindow : public ReportWindow
{
    Q_OBJECT

public:
    explicit DescribedReportWindow(ReportDescription report, QWidget *parent = nullptr);

    const ReportDescription &report() const { return m_report; }

    // The filter as the controls hold it now.
    ReportFilter filter() const;

    QLineEdit *partyBox() const { return m_party; }
    QComboBox *typeBox() const { return m_types; }
    QComboBox *operatorBox() const { return m_operators; }
    QComboBox *optionBox() const { return m_options; }
    CategoryTree *categoryTree() const { return m_tree; }
    LabeledEdit *searchBox() const { return m_search; }

    void runQuery() override;
    void printGrid() override;

    // Enter in the party box: one match fills it, otherwise the selection
    // dialog opens.
    void findParty();
    // The party box's button: the selection dialog.
    void chooseParty();
    // A run started by a click on a tree node, which limits it to that
    // category (the root: every category).
    void runForCategory();

    // "删除单据": after the question, the document of the current row with
    // all its lines, then the run again.
    void removeDocument();
    // The number of the document under the cursor; empty when none.
    QString currentDocument() const;
    // "修改单据": the document of the current row in the window that edits it;
    // the rows are read again when it closes.
    void editDocument();

    // What "打印单据" prints; nullopt when the grid is empty.
    std::optional<PrintTemplate> printout() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Opens, after the filters are filled.
    void open();

private:
    void addParty();
    void addChoice(QComboBox *&box, const QString &objectName, const QString &label,
                   const QStringList &items);
    void addOperators();
    void addSearch();
    void fillTree();
    // Runs with the category of the selected node or of none.
    void runWithCategory(bool fromTree);

    ReportDescription m_report;
    QLineEdit *m_party = nullptr;
    QString m_partyId;
    QComboBox *m_types = nullptr;
    QComboBox *m_operators = nullptr;
    QComboBox *m_options = nullptr;
    CategoryTree *m_tree = nullptr;
    LabeledEdit *m_search = nullptr;
    bool m_categoryApplies = false;
};

} // namespace smpos
