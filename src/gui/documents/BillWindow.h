#pragma once

#include "core/documents/BillEntry.h"
#include "core/documents/Document.h"
#include "core/grid/GridColumn.h"
#include "gui/base/BaseForm.h"
#include "gui/documents/SettlementDialog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QDateEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace smpos {

class DataGrid;
class LabeledEdit;
class LineTable;
class MoneyEdit;
class NumberEdit;
class PrintTemplate;
class TemplateVariables;

// What the purchase and the wholesale bill share: the header with number,
// date and party, the entry panel whose prices follow each other, the line
// table under its grid, and the save: refusals in order, the settlement
// dialog, one posting of the whole document, then the print question and a
// fresh bill. The windows add what their party and goods bring.
class BillWindow : public BaseForm
{
    Q_OBJECT

public:
    ~BillWindow() override;

    Document::Kind kind() const { return m_kind; }
    LineTable &lines() { return *m_lines; }
    DataGrid *grid() const { return m_grid; }
    QString partyId() const { return m_partyId; }
    // The number of the stored document this bill replaces; empty for a new one.
    QString replacedNumber() const { return m_replaces; }

    // Enter in the code box: the one goods item the text finds, else the
    // goods selection with the text.
    void enterGoods();
    // The name box's button: the goods selection with an empty search.
    void chooseGoods();
    // The party box: the supplier or client selection.
    virtual void chooseParty() = 0;
    // "添加": the panel's goods as a new line, or onto its line.
    void addLine();
    // Double click or Enter in the grid: the line editor on the current line.
    void editLine();
    // "删除": the current line, after asking.
    void deleteLine();
    // "保存单据".
    void save();
    // "打印单据": the bill through its template, shown in the preview.
    void print();
    // The bill as "打印单据" prints it.
    PrintTemplate report() const;

    // Esc, "返回系统" and the window's close: asks first while there are lines.
    void reject() override;

protected:
    // What tells the two bills apart, besides their panels.
    struct Shape
    {
        QString objectName;
        QString caption;
        QString entryCaption; // the entry panel's group
        QString partyCaption; // "供 应 商：", "客户名称："
        QString noPartyMessage;
        QString zeroPriceMessage;
        QString printQuestion;
        QString templateName;
        QString billName; // "单据名称" of the print
        QString partyIdVariable;
        QString partyNameVariable;
        bool operatorByName = false; // the print's "操作员": name, else id
        // Changing the date proposes the number again (the purchase does).
        bool dateProposesNumber = false;
        SettlementDialog::Direction settlement = SettlementDialog::Pay;
        QStringList fields;
        QList<GridColumn> columns;
    };

    // One input of the entry panel under its caption; a widget in place of
    // the caption (the wholesale price level) takes the caption's cell.
    struct EntryCell
    {
        QString caption;
        QWidget *input;
        QWidget *label = nullptr;
    };

    BillWindow(Document::Kind kind, const Shape &shape, QWidget *parent);

    // Lays out the entry panel, perRow inputs to a row, the buttons under
    // them, and sets the tab order from the number to the remark.
    void placeEntry(const QList<EntryCell> &cells, int perRow);
    // A toolbar command at a place in the bar; the window's own commands go
    // before save, print and close.
    QToolButton *addTool(const QString &objectName, const QString &caption,
                         std::function<void()> handler, int position);

    // The goods' price for the panel: the purchase price, or the sale price of
    // the client's level. The wholesale keeps what else it needs of them.
    virtual double takeGoods(const BillEntry::Goods &goods) = 0;
    // The fields a new line takes beyond the common ones.
    virtual void addEntryFields(QVariantMap &line) const { Q_UNUSED(line) }
    // The discount the panel starts with: 1, or the client's.
    virtual double entryDiscount() const { return 1; }
    // What the window empties beyond the common panel after an add.
    virtual void clearEntryExtras() {}
    // After a save, when the bill starts afresh.
    virtual void billReset() {}
    // Extra print variables.
    virtual void addVariables(TemplateVariables &variables) const { Q_UNUSED(variables) }

    // The party as the selection dialog gave it.
    void setParty(const QString &id, const QString &name);
    // A stored document shown for replacing (the wholesale edit mode).
    void loadDocument(const Document &stored);
    // The panel's prices.
    BillEntry::Prices prices() const;
    void showPrices(const BillEntry::Prices &prices);
    // The document as it would be saved now.
    Document document() const;
    void proposeNumber();

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The controls the windows place or read.
    QLineEdit *m_number;    // Edit1
    QDateEdit *m_date;      // DateTimePicker1
    QLineEdit *m_party;     // ButtonEdit1
    QGroupBox *m_entry;     // the entry panel
    QLineEdit *m_code;      // Edit2
    QWidget *m_nameRow;     // ButtonEdit2 with its button
    QLineEdit *m_name;      // ButtonEdit2
    NumberEdit *m_quantity; // VelNumEdit1
    QLineEdit *m_unit;      // Edit3
    MoneyEdit *m_reference; // ATCurrencyEdit1
    NumberEdit *m_discount; // VelNumEdit2
    MoneyEdit *m_unitPrice; // ATCurrencyEdit2
    MoneyEdit *m_total;     // ATCurrencyEdit3

private:
    void showGoods(const BillEntry::Goods &goods);
    void pricesEdited(QWidget *source);
    // Enter in the unit price or the total: a missing reference price worked back.
    void completeReference(BillEntry::Changed entered);
    void clearEntry();
    void resetBill();
    bool numberTyped() const;

    Document::Kind m_kind;
    Shape m_shape;
    LineTable *m_lines;
    QHBoxLayout *m_tools;
    QPushButton *m_add;    // BitBtn1
    QPushButton *m_remove; // BitBtn2
    DataGrid *m_grid;      // DBGridEh1
    LabeledEdit *m_remark; // LabeledEdit1
    QString m_partyId;
    QString m_proposedNumber;
    QString m_replaces;
    bool m_linking = false;
};

} // namespace smpos
