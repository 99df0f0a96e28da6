/*
 * Edits one supplier on two tab pages: basic data, then contact data. Each plain line edit is
 * paired in m_texts with the Suppliers::Record string member it shows, so load() and store() walk
 * the same list in opposite directions. The joining date and the remark are handled by hand. In
 * any mode but adding, the constructor locks the number and loads the record. store() builds a
 * fresh record from the inputs and hands it to Suppliers::save together with the mode and the
 * number the editor was opened with.
 */
#include "gui/records/SupplierEditor.h"

#include "core/data/Database.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

SupplierEditor::SupplierEditor(EditMode mode, const QString &supplierId, QWidget *parent)
    : RecordEditor(mode, parent), m_supplierId(supplierId), m_pages(new QTabWidget(this))
{
    setObjectName(u"TSupplierEditFrm"_s);
    setWindowTitle(u"供应商资料编辑"_s);
    m_pages->setObjectName(u"PageControl1"_s);
    using R = Suppliers::Record;

    auto *basic = new QWidget(m_pages);
    auto *form = new QFormLayout(basic);
    // Registers an edit with its record member so the load and store loops cover it; inputs not
    // made through this lambda must be copied by hand in both methods.
    const auto text = [this](QFormLayout *on, const QString &name, const QString &caption,
                             QString R::*field) {
        auto *edit = addInput(on, name, caption, new QLineEdit);
        m_texts.append({edit, field});
        return edit;
    };
    m_number = text(form, u"Edit1"_s, u"编    号："_s, &R::id);
    m_name = text(form, u"Edit2"_s, u"名    称："_s, &R::name);
    // The short code comes after the name in m_texts, so when load() sets the name, textChanged
    // first writes a computed code, and the stored code then overwrites it on the next pass of the
    // loop.
    m_shortCode = text(form, u"Edit3"_s, u"拼音简码："_s, &R::shortCode);
    text(form, u"Edit4"_s, u"地    区："_s, &R::area);
    m_joined = addInput(form, u"DateTimePicker1"_s, u"加入日期："_s, new QDateEdit);
    m_joined->setCalendarPopup(true);
    m_joined->setDisplayFormat(u"yyyy-MM-dd"_s);
    text(form, u"Edit13"_s, u"开 户 行："_s, &R::bankName);
    text(form, u"Edit14"_s, u"帐    号："_s, &R::bankCode);
    text(form, u"Edit15"_s, u"税    号："_s, &R::taxCode);
    m_remark = addInput(form, u"Memo1"_s, u"备注信息："_s, new QPlainTextEdit);
    m_pages->addTab(basic, u"基本资料"_s);

    auto *contact = new QWidget(m_pages);
    auto *contactForm = new QFormLayout(contact);
    text(contactForm, u"Edit5"_s, u"联 系 人："_s, &R::linker);
    text(contactForm, u"Edit6"_s, u"联系电话："_s, &R::tel);
    text(contactForm, u"Edit7"_s, u"移动电话："_s, &R::mobile);
    text(contactForm, u"Edit8"_s, u"传真号码："_s, &R::fax);
    text(contactForm, u"Edit9"_s, u"联系地址："_s, &R::address);
    text(contactForm, u"Edit10"_s, u"邮政编码："_s, &R::postcode);
    text(contactForm, u"Edit11"_s, u"个人主页："_s, &R::homepage);
    text(contactForm, u"Edit12"_s, u"电子信箱："_s, &R::email);
    m_pages->addTab(contact, u"联系资料"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttonRow({saveButton(), cancelButton()}));
    resize(460, 480);

    setFocusFor(Suppliers::Field::Number, m_number);
    setFocusFor(Suppliers::Field::Name, m_name);
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString &name) { m_shortCode->setText(Suppliers::shortCodeFor(name)); });

    // Today is the default; load() replaces it with the stored date.
    m_joined->setDate(QDate::currentDate());
    if (!isAdding()) {
        // The number is the key that store() passes as m_supplierId, so it cannot be changed while
        // editing.
        m_number->setEnabled(false);
        load();
    }
}

void SupplierEditor::load()
{
    const auto record = Suppliers(Database::shared()).read(m_supplierId);
    // An unreadable or missing supplier leaves the inputs at their defaults.
    if (!record)
        return;
    for (const auto &[edit, field] : std::as_const(m_texts))
        edit->setText((*record).*field);
    // The number shown is always the one the editor was opened with.
    m_number->setText(m_supplierId);
    // A stored record without a valid date shows today, so a later save writes today's date.
    m_joined->setDate(record->joined.isValid() ? record->joined : QDate::currentDate());
    m_remark->setPlainText(record->remark);
}

bool SupplierEditor::store()
{
    // A fresh record: any field that is neither in m_texts nor set below is saved at its default
    // value.
    Suppliers::Record record;
    for (const auto &[edit, field] : std::as_const(m_texts))
        record.*field = edit->text();
    record.joined = m_joined->date();
    record.remark = m_remark->toPlainText();
    // Succeeds only when refused() finds nothing to object to in the save result.
    return !refused(Suppliers(Database::shared()).save(mode(), record, m_supplierId));
}

// The joining date stays for the next supplier.
void SupplierEditor::prepareNext()
{
    clearInputs(this);
    // Goes back to the first page, which holds the number edit that takes focus next.
    m_pages->setCurrentIndex(0);
    m_number->setFocus();
}

} // namespace smpos
