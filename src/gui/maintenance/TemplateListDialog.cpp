/*
 * Lists the fixed set of changeable templates from entries(). Each row keeps its template's base
 * name, and 编辑 maps the selected row's position back into entries() to build the file path under
 * the program folder. It then runs a TemplateDesigner on that file modally. The single column is
 * resized to the group box each time the dialog is shown.
 */
#include "gui/maintenance/TemplateListDialog.h"

#include "gui/base/Prompt.h"
#include "gui/maintenance/TemplateDesigner.h"
#include "gui/templates/ReportTemplate.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// One list row: the caption shown and the base name that ReportTemplate::fileOf turns into a file
// path.
struct Entry
{
    QString caption;
    QString baseName;
};

// Built once, on first use. Its order is the order of the list rows and of the index templateFile
// takes.
const QList<Entry> &entries()
{
    static const QList<Entry> list{
        {u"采购单打印报表"_s, u"stockinoutrpt"_s},
        {u"其它库存变动报表"_s, u"otherchangerpt"_s},
        {u"打印条码报表"_s, u"barcoderpt"_s},
        // The receipt too, so a shop can change its receipt's text and layout.
        {u"前台小票报表"_s, u"pos"_s},
    };
    return list;
}

} // namespace

TemplateListDialog::TemplateListDialog(const QString &programFolder, QWidget *parent)
    : BaseForm(parent), m_templatesGroup(new QGroupBox(u"常用报表"_s, this)),
      m_templates(new QTreeWidget(m_templatesGroup)), m_edit(new QPushButton(u"编辑"_s, this)),
      m_close(new QPushButton(u"取消"_s, this)), m_programFolder(programFolder)
{
    setObjectName(u"TRptDesignFrm"_s);
    setWindowTitle(u"报表设计"_s);
    m_templatesGroup->setObjectName(u"GroupBox1"_s);
    m_templates->setObjectName(u"ListView1"_s);
    m_edit->setObjectName(u"BitBtn1"_s);
    m_close->setObjectName(u"BitBtn2"_s);

    m_templates->setColumnCount(1);
    m_templates->setHeaderHidden(true);
    m_templates->setRootIsDecorated(false);
    m_templates->setSelectionMode(QAbstractItemView::SingleSelection);
    m_templates->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_templates->header()->setStretchLastSection(false);
    // The column is sized to the group box on show; the few pixels it may
    // pass the view by are not worth a scroll bar.
    m_templates->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are added in entries() order, so a row's top-level index equals its position here; the
    // base name is also kept as item data under Qt::UserRole.
    for (const Entry &entry : entries()) {
        auto *item = new QTreeWidgetItem(m_templates, {entry.caption});
        item->setData(0, Qt::UserRole, entry.baseName);
    }

    auto *groupLayout = new QVBoxLayout(m_templatesGroup);
    groupLayout->addWidget(m_templates);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_templatesGroup, 1);
    QHBoxLayout *buttons = buttonRow({m_edit, m_close});
    layout->addLayout(buttons);
    resize(320, 260);

    connect(m_edit, &QPushButton::clicked, this, &TemplateListDialog::editTemplate);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// item is a position in entries(); at() expects it to be in range.
QString TemplateListDialog::templateFile(int item) const
{
    return ReportTemplate::fileOf(m_programFolder, entries().at(item).baseName);
}

void TemplateListDialog::editTemplate()
{
    const QList<QTreeWidgetItem *> selected = m_templates->selectedItems();
    if (selected.isEmpty())
        return;
    // The row's index, not its stored item data, picks the entry, which holds while rows stay in
    // the order they were added.
    TemplateDesigner designer(templateFile(m_templates->indexOfTopLevelItem(selected.first())),
                              this);
    // The designer runs modally on the stack and is destroyed on return; it writes the file
    // itself, so nothing is kept here.
    Prompt::current().exec(designer);
}

void TemplateListDialog::showEvent(QShowEvent *event)
{
    BaseForm::showEvent(event);
    // Done after the base show event so the group box has its shown width; the 10 pixels leave
    // room for its frame and margins.
    m_templates->setColumnWidth(0, m_templatesGroup->width() - 10);
}

} // namespace smpos
