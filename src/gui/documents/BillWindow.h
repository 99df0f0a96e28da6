#pragma once

#include "core/documents/Document.h"
#include "core/grid/GridColumn.h"
#include "gui/bills/BillLinesWindow.h"
#include "gui/bills/GoodsEntryPanel.h"
#include "gui/documents/SettlementDialog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLineEdit;
class QToolButton;

namespace smpos {

class PrintTemplate;
class ToolRow;
class TemplateVariables;

// What the purchase and the wholesale bill share: the header with number,
// date and party, the goods-entry panel, the line table under its grid, and
// the save: refusals in order, the settlement dialog, one posting of the whole
// document, then the print question and a fresh bill. The windows add what
// their party brings.
class BillWindow : public BillLinesWindow
{
    Q_OBJECT

public:
    ~BillWindow() override;

    Document::Kind kind() const { return m_kind; }
    QString partyId() const { return m_partyId; }
    // The number of the stored document this bill replaces; empty for a new one.
    QString replacedNumber() const { return m_replaces; }

    // The party box: the supplier or client selection.
    virtual void chooseParty() = 0;
    // "保存单据".
    void save();
    PrintTemplate report() const override;

protected:
    // What tells the two bills apart.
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
        GoodsEntryPanel::Cells cells = GoodsEntryPanel::Cells::Standard;
        QString referenceCaption; // of the standard cells
        QStringList fields;
        QList<GridColumn> columns;
    };

    BillWindow(Document::Kind kind, const Shape &shape, QWidget *parent);

    // A toolbar command at a place in the bar; the window's own commands go
    // before save, print and close.
    QToolButton *addTool(const QString &objectName, const QString &caption,
                         std::function<void()> handler, int position);

    // After a save, when the bill starts afresh.
    virtual void billReset() {}
    // Extra print variables.
    virtual void addVariables(TemplateVariables &variables) const { Q_UNUSED(variables) }

    // The party as the selection dialog gave it.
    void setParty(const QString &id, const QString &name);
    // A stored document shown for replacing (the wholesale edit mode).
    void loadDocument(const Document &stored);
    // The document as it would be saved now.
    Document document() const;

    bool acceptsLine(const BillEntry::Line &line) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLineEdit *m_party;       // ButtonEdit1
    GoodsEntryPanel *m_entry; // the entry panel

private:
    void resetBill();

    Document::Kind m_kind;
    Shape m_shape;
    QHBoxLayout *m_tools;
    std::unique_ptr<ToolRow> m_toolRow;
    QString m_partyId;
    QString m_replaces;
};

} // namespace smpos
