#pragma once

#include "core/documents/BillEntry.h"
#include "core/documents/Document.h"
#include "core/grid/GridColumn.h"
#include "gui/base/BaseForm.h"

#include <QList>
#include <QString>
#include <QStringList>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace smpos {

class DataGrid;
class GoodsEntryPanel;
class LabeledEdit;
class LineTable;
class PrintTemplate;

// What the bill windows whose lines come from a goods-entry panel share
// (purchase, wholesale, other stock changes, split and assembly): the number
// the window proposes, the date, the line table under its grid, the remark,
// and the lines added from the panel, deleted after asking, changed in the
// line editor and printed. The windows lay these out with their own header
// and save the bill their own way.
class BillLinesWindow : public BaseForm
{
    Q_OBJECT

public:
    // What the window's lines are.
    struct Lines
    {
        // Whose numbers the window proposes.
        Document::Kind numberKind = Document::Kind::Purchase;
        QStringList fields = BillEntry::fields();
        QList<GridColumn> columns;
        // Double click or Enter in the grid opens the line editor.
        bool editable = true;
        bool asksBeforeClosing = true;
    };

    // The columns of the stock bills' lines (other stock changes, split and
    // assembly): goods, reference price, discount, unit price, quantity, amount.
    static QList<GridColumn> stockColumns();

    LineTable &lines() { return *m_lines; }
    DataGrid *grid() const { return m_grid; }

    // "添加": the panel's goods as a new line, or onto its line when the
    // station merges the same goods.
    void addLine();
    // "删除": the current line, after asking.
    void deleteLine();
    // Double click or Enter in the grid: the line editor on the current line.
    void editLine();
    // "打印单据": the bill through its template, shown in the preview; nothing
    // without lines.
    void print();
    // The bill as "打印单据" prints it.
    virtual PrintTemplate report() const = 0;
    // After a save: the question, and the print when the answer is yes. The
    // bill is saved whatever the print does, so it is never saved twice.
    void offerPrint(const QString &question);

    // Esc, "返回系统" and the window's close: asks first while there are
    // lines, where the window asks at all.
    void reject() override;

protected:
    BillLinesWindow(const Lines &lines, QWidget *parent);

    // The panel whose goods become lines; it takes the add and delete
    // buttons of the given names.
    void setLinePanel(GoodsEntryPanel *panel, const QString &addName, const QString &removeName);

    // Today, a proposed number and no lines.
    virtual void newBill();
    // The next free number of the window's kind, shown.
    void proposeNumber();
    // The number as it stands was typed by the user, not proposed: a typed
    // number that is taken refuses the save.
    bool numberTyped() const;
    // A stored document's number, kept as if proposed.
    void keepNumber(const QString &number);
    // Whether the panel's line may be added; the window says why not.
    virtual bool acceptsLine(const BillEntry::Line &line)
    {
        Q_UNUSED(line)
        return true;
    }
    // Sets the order Tab and Enter go through the window's controls; those
    // that take no focus are passed over.
    void setFocusOrder(const QList<QWidget *> &order);
    // The bill's template with the line table as its data set; the window
    // adds the variables.
    PrintTemplate linesReport(const QString &templateName) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

    Document::Kind m_numberKind;
    bool m_asksBeforeClosing;
    LineTable *m_lines;
    QLineEdit *m_number;   // Edit1
    QDateEdit *m_date;     // DateTimePicker1
    DataGrid *m_grid;      // DBGridEh1
    LabeledEdit *m_remark; // LabeledEdit1
    GoodsEntryPanel *m_linePanel = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    // The number the window proposed; one the user typed over is his own.
    QString m_proposed;
};

} // namespace smpos
