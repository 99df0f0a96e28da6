/*
 * Builds a two-page client form. The plain text fields are registered in m_texts together with
 * pointers to members of Clients::Record, so load and store copy all of them in one loop each. The
 * constructor fills the choices, sets the new-client values, and only then, in edit mode, locks
 * the number and loads the client over those values. store gathers a record and passes it, with
 * the mode and the number the editor was opened with, to Clients::save; a refusal switches to the
 * first page, and refused() decides the result. prepareNext clears the inputs and sets the
 * new-client values again.
 */
#include "gui/records/ClientEditor.h"

#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/masterdata/ClientTypes.h"
#include "core/masterdata/MemberLevels.h"
#include "core/masterdata/SalePriceNames.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

ClientEditor::ClientEditor(EditMode mode, const QString &clientId, const QString &programFolder,
                           QWidget *parent)
    : RecordEditor(mode, parent), m_clientId(clientId), m_pages(new QTabWidget(this))
{
    setObjectName(u"TEditClientFrm"_s);
    setWindowTitle(u"客户资料编辑"_s);
    m_pages->setObjectName(u"PageControl1"_s);
    using R = Clients::Record;

    // Adds a line edit to the given form, registers it with its record field for load and store,
    // and returns it so the caller can keep it.
    const auto text = [this](QFormLayout *on, const QString &name, const QString &caption,
                             QString R::*field) {
        auto *edit = addInput(on, name, caption, new QLineEdit);
        m_texts.append({edit, field});
        return edit;
    };

    auto *basic = new QWidget(m_pages);
    auto *form = new QFormLayout(basic);
    m_number = text(form, u"Edit1"_s, u"客户编号："_s, &R::id);
    m_type = addInput(form, u"ComboBox1"_s, u"客户类型："_s, new QComboBox);
    m_name = text(form, u"Edit2"_s, u"客户名称："_s, &R::name);
    m_shortCode = text(form, u"Edit3"_s, u"客户简码："_s, &R::shortCode);
    m_joined = addInput(form, u"DateTimePicker1"_s, u"加入日期："_s, new QDateEdit);
    m_joined->setCalendarPopup(true);
    m_joined->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_discount = addInput(form, u"VelNumEdit1"_s, u"享受折扣："_s, new NumberEdit);
    m_discount->setValueType(NumberEdit::ValueType::Float);
    // Besides this range, a new client gets 1 from setNewClientValues.
    m_discount->setRange(0, 1);
    m_salePrice = addInput(form, u"ComboBox2"_s, u"使用售价："_s, new QComboBox);
    m_memberMode = addInput(form, u"ComboBox3"_s, u"会员模式："_s, new QComboBox);
    m_level = addInput(form, u"ComboBox4"_s, u"会员级别："_s, new QComboBox);
    m_points = addInput(form, u"VelNumEdit2"_s, u"当前积分："_s, new NumberEdit);
    m_points->setValueType(NumberEdit::ValueType::Integer);
    m_balance = addInput(form, u"ATCurrencyEdit1"_s, u"当前余额："_s, new MoneyEdit);
    // Shown only: store never sets a balance, and load reads it through a separate call.
    m_balance->setReadOnly(true);
    m_balance->setDisableFocus(true);
    m_remark = addInput(form, u"Memo1"_s, u"备注信息："_s, new QPlainTextEdit);
    m_remark->setFixedHeight(72);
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

    // The area is kept and written, but not shown.
    auto *area = new QLineEdit(this);
    area->setObjectName(u"Edit4"_s);
    area->hide();
    m_texts.append({area, &R::area});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttonRow({saveButton(), cancelButton()}));
    resize(460, 560);

    setFocusFor(Clients::Field::Number, m_number);
    setFocusFor(Clients::Field::Name, m_name);
    setFocusFor(Clients::Field::Type, m_type);
    setFocusFor(Clients::Field::Level, m_level);
    // Every change of the name rewrites the short code, including the one load makes.
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString &name) { m_shortCode->setText(Clients::shortCodeFor(name)); });

    fillChoices(programFolder);
    setNewClientValues();
    if (!isAdding()) {
        m_number->setEnabled(false);
        load();
    }
}

void ClientEditor::fillChoices(const QString &programFolder)
{
    // The names come from the file in the program folder, in file order; the chosen index is what
    // store saves as the sale price.
    m_salePrice->addItems(SalePriceNames::gridNames(SalePriceNames::filePath(programFolder),
                                                    SalePriceNames::Lookup::FileOrder));
    m_memberMode->addItems(Clients::memberModes());

    Database &db = Database::shared();
    for (const ClientTypes::Type &type : ClientTypes(db).all())
        m_type->addItem(type.name, type.id);
    // The type is the user's to choose; the level starts on the first.
    m_type->setCurrentIndex(-1);
    for (const MemberLevels::Level &level : MemberLevels(db).all())
        m_level->addItem(level.name, level.id);

    // Only a station default of 1 picks the second mode; any other value, or no station settings,
    // picks the first.
    const int defaultMode =
        StationSettings::hasCurrent() ? StationSettings::current().defaultMemberMode : 0;
    m_memberMode->setCurrentIndex(defaultMode == 1 ? 1 : 0);
}

void ClientEditor::setNewClientValues()
{
    m_discount->setValue(1);
    m_joined->setDate(QDate::currentDate());
}

void ClientEditor::load()
{
    Clients clients(Database::shared());
    const auto record = clients.read(m_clientId);
    // With no such client, the form keeps the new-client values and the number field is left
    // empty.
    if (!record)
        return;
    // m_texts lists the name before the short code, so the stored short code is set last and
    // overwrites the one the name produced.
    for (const auto &[edit, field] : std::as_const(m_texts))
        edit->setText((*record).*field);
    m_number->setText(m_clientId);
    // A type or level no longer in its box gives index -1, which leaves that box with no choice.
    m_type->setCurrentIndex(m_type->findData(record->categoryId));
    m_level->setCurrentIndex(m_level->findData(record->levelId));
    // An unknown mode text keeps the default mode chosen in fillChoices.
    if (const int mode = m_memberMode->findText(record->memberMode); mode >= 0)
        m_memberMode->setCurrentIndex(mode);
    // A stored index outside the list, say 5 with four names, keeps the current choice.
    if (record->salePrice >= 0 && record->salePrice < m_salePrice->count())
        m_salePrice->setCurrentIndex(record->salePrice);
    if (record->joined.isValid())
        m_joined->setDate(record->joined);
    m_discount->setValue(record->discount);
    m_points->setValue(record->points);
    m_remark->setPlainText(record->remark);
    m_balance->setValue(clients.balance(m_clientId));
}

bool ClientEditor::store()
{
    Clients::Record record;
    for (const auto &[edit, field] : std::as_const(m_texts))
        record.*field = edit->text();
    record.categoryId = m_type->currentData().toString();
    record.levelId = m_level->currentData().toString();
    record.memberMode = m_memberMode->currentText();
    // An empty price box gives -1, which is stored as 0.
    record.salePrice = std::max(0, m_salePrice->currentIndex());
    record.joined = m_joined->date();
    record.discount = m_discount->value();
    record.points = m_points->value();
    record.remark = m_remark->toPlainText();

    const auto refusal = Clients(Database::shared()).save(mode(), record, m_clientId);
    // Every refused input is on the first page.
    if (refusal)
        m_pages->setCurrentIndex(0);
    return !refused(refusal);
}

// The type, level, mode and price boxes keep their choice for the next client.
void ClientEditor::prepareNext()
{
    // Text inputs are emptied, so the new-client values must be set again after this.
    clearInputs(this);
    setNewClientValues();
    m_pages->setCurrentIndex(0);
    m_number->setFocus();
}

} // namespace smpos
