/*
 * Books other income and expense entries one at a time. The constructor fills the item box from
 * OtherCharges::items and keeps each item's id as that entry's combo data. save gathers the date,
 * item, amount, operator and remark into an OtherCharges::Entry and hands it to
 * OtherCharges::book, which returns either a refusal message or nothing. After a successful
 * booking the amount and remark are cleared, while the date and item stay for the next entry.
 */
#include "gui/documents/OtherChargeWindow.h"

#include "core/app/Session.h"
#include "core/data/Database.h"
#include "core/documents/OtherCharges.h"
#include "gui/base/Prompt.h"
#include "gui/controls/MoneyEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

OtherChargeWindow::OtherChargeWindow(QWidget *parent)
    : BaseForm(parent), m_date(new QDateEdit(this)), m_items(new QComboBox(this)),
      m_amount(new MoneyEdit(this)), m_remark(new QLineEdit(this)),
      m_save(new QPushButton(u"保存"_s, this)), m_close(new QPushButton(u"关闭"_s, this))
{
    setObjectName(u"TOtherChargeFrm"_s);
    setWindowTitle(u"其它收入/支出"_s);
    m_date->setObjectName(u"DateTimePicker1"_s);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_date->setCalendarPopup(true);
    m_date->setDate(QDate::currentDate());
    m_items->setObjectName(u"ComboBox1"_s);
    m_amount->setObjectName(u"EdtAmount"_s);
    m_remark->setObjectName(u"EdtRemark"_s);
    m_save->setObjectName(u"BitBtn1"_s);
    m_close->setObjectName(u"BitBtn2"_s);

    auto *form = new QFormLayout;
    form->addRow(u"日    期："_s, m_date);
    form->addRow(u"收支项目："_s, m_items);
    form->addRow(u"金    额："_s, m_amount);
    form->addRow(u"备注信息："_s, m_remark);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({m_save, m_close}));

    connect(m_save, &QPushButton::clicked, this, &OtherChargeWindow::save);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    moveOnEnter({m_date, m_items, m_amount, m_remark});
    setMinimumWidth(340);

    // Each item's id travels as its combo data and becomes the entry's typeId in save.
    Prompt::guard(this, [this] {
        for (const OtherCharges::Item &item : OtherCharges::items(Database::shared()))
            m_items->addItem(item.text, item.id);
    });
    // With no items nothing is selected, and save then sends an empty type id and item text.
    m_items->setCurrentIndex(m_items->count() > 0 ? 0 : -1);
}

void OtherChargeWindow::save()
{
    OtherCharges::Entry entry;
    entry.typeId = m_items->currentData().toString();
    entry.itemText = m_items->currentText();
    entry.amount = m_amount->value();
    // The picked day is combined with the clock time of saving.
    entry.when = QDateTime(m_date->date(), QTime::currentTime());
    entry.operatorId = Session::operatorId();
    entry.remark = m_remark->text();

    std::optional<QString> refusal;
    // When guard reports failure, save stops with every field still filled in.
    if (!Prompt::guard(this, [&] { refusal = OtherCharges::book(Database::shared(), entry); }))
        return;
    // A refusal leaves everything as entered so the amount can be corrected.
    if (refusal) {
        Prompt::error(this, *refusal);
        m_amount->setFocus();
        return;
    }
    Prompt::information(this, u"操作完成！"_s);
    m_amount->setValue(0);
    m_remark->clear();
}

} // namespace smpos
