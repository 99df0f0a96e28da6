#include "maintenance/TemplateListDialog.h"

#include "app/Prompt.h"
#include "maintenance/TemplateDesigner.h"
#include "reports/ReportTemplate.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

struct Entry
{
    QString caption;
    QString baseName;
};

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
    : BaseForm(parent), GroupBox1(new QGroupBox(u"常用报表"_s, this)),
      ListView1(new QTreeWidget(GroupBox1)), BitBtn1(new QPushButton(u"编辑"_s, this)),
      BitBtn2(new QPushButton(u"取消"_s, this)), m_programFolder(programFolder)
{
    setObjectName(u"TRptDesignFrm"_s);
    setWindowTitle(u"报表设计"_s);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    ListView1->setObjectName(u"ListView1"_s);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn2->setObjectName(u"BitBtn2"_s);

    ListView1->setColumnCount(1);
    ListView1->setHeaderHidden(true);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->header()->setStretchLastSection(false);
    // The column is sized to the group box on show; the few pixels it may
    // pass the view by are not worth a scroll bar.
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const Entry &entry : entries()) {
        auto *item = new QTreeWidgetItem(ListView1, {entry.caption});
        item->setData(0, Qt::UserRole, entry.baseName);
    }

    auto *groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addWidget(ListView1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    resize(320, 260);

    connect(BitBtn1, &QPushButton::clicked, this, &TemplateListDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

QString TemplateListDialog::templateFile(int item) const
{
    return ReportTemplate::fileOf(m_programFolder, entries().at(item).baseName);
}

void TemplateListDialog::BitBtn1Click()
{
    const QList<QTreeWidgetItem *> selected = ListView1->selectedItems();
    if (selected.isEmpty())
        return;
    TemplateDesigner designer(templateFile(ListView1->indexOfTopLevelItem(selected.first())), this);
    Prompt::current().exec(designer);
}

void TemplateListDialog::showEvent(QShowEvent *event)
{
    BaseForm::showEvent(event);
    ListView1->setColumnWidth(0, GroupBox1->width() - 10);
}

} // namespace smpos
