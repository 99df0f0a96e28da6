/*
 * Builds the reminder editor: a content memo, radio buttons for the kinds, a stack with one page
 * per kind, a result memo, and save and cancel buttons. A radio's id, its kind value and its page
 * index are the same number, so clicking a radio turns to its page and setKind sets both. input()
 * reads every page whatever the kind; Reminders::save gets that record with the mode, id and
 * operator. A refusal is tied to its widget; otherwise the caller's afterSave runs before the
 * dialog accepts. In Edit mode, load() fills the widgets from the stored record after the defaults
 * are set.
 */
#include "gui/maintenance/ReminderEditor.h"

#include "core/app/Session.h"
#include "core/data/Database.h"
#include "gui/base/Prompt.h"
#include "gui/base/RefusalPrompt.h"
#include "gui/controls/NumberEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Builds an integer box limited to 1..last that starts at 1. The year page uses it for the month
// (1..12) and for the day, whose upper bound limitDayToMonth later changes.
NumberEdit *dayEdit(const QString &objectName, int last, QWidget *parent)
{
    auto *edit = new NumberEdit(parent);
    edit->setObjectName(objectName);
    edit->setValueType(NumberEdit::ValueType::Integer);
    edit->setRange(1, last);
    edit->setValue(1);
    edit->setFixedWidth(60);
    return edit;
}

// Wraps a fixed-height text box in a titled group appended to layout. Tab moves focus instead of
// being typed into the text.
QPlainTextEdit *memo(const QString &objectName, const QString &title, int height,
                     QVBoxLayout *layout, QWidget *parent)
{
    auto *group = new QGroupBox(title, parent);
    auto *edit = new QPlainTextEdit(group);
    edit->setObjectName(objectName);
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(height);
    auto *inside = new QVBoxLayout(group);
    inside->addWidget(edit);
    layout->addWidget(group);
    return edit;
}
} // namespace

ReminderEditor::ReminderEditor(EditMode mode, int id, std::function<void()> afterSave,
                               QWidget *parent)
    : BaseForm(parent), m_mode(mode), m_id(id), m_afterSave(std::move(afterSave)),
      m_kinds(new QButtonGroup(this)), m_pages(new QStackedWidget(this)),
      m_date(new QDateEdit(QDate::currentDate(), this)),
      m_saveButton(new QPushButton(u"保存"_s, this))
{
    setObjectName(u"TEditRemindFrm"_s);
    setWindowTitle(u"提醒编辑"_s);
    auto *layout = new QVBoxLayout(this);
    m_content = memo(u"Memo1"_s, u"提醒内容"_s, 90, layout, this);

    auto *kindBox = new QGroupBox(u"提醒类型"_s, this);
    kindBox->setObjectName(u"RadioGroup1"_s);
    auto *kindRow = new QGridLayout(kindBox);
    // Button id k is the index into kindNames, and kind(), setKind and the idClicked handler all
    // use it as the Kind value and page index.
    for (int k = 0; k < Reminders::kindNames().size(); ++k) {
        auto *radio = new QRadioButton(Reminders::kindNames().at(k), kindBox);
        m_kinds->addButton(radio, k);
        kindRow->addWidget(radio, 0, k);
    }
    layout->addWidget(kindBox);

    // The pages in the order of the kinds.
    m_pages->setObjectName(u"Notebook1"_s);
    auto *once = new QWidget(m_pages);
    once->setObjectName(u"default"_s);
    auto *onceRow = new QHBoxLayout(once);
    auto *dateLabel = new QLabel(u"提醒时间："_s, once);
    dateLabel->setObjectName(u"Label1"_s);
    // m_date was created with the dialog as its parent in the initializer list and is moved onto
    // the once page here.
    m_date->setParent(once);
    m_date->setObjectName(u"DateTimePicker1"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    dateLabel->setBuddy(m_date);
    onceRow->addWidget(dateLabel);
    onceRow->addWidget(m_date);
    onceRow->addStretch(1);

    auto *week = new QWidget(m_pages);
    week->setObjectName(u"week"_s);
    auto *weekGrid = new QGridLayout(week);
    const QStringList dayNames{u"星期一"_s, u"星期二"_s, u"星期三"_s, u"星期四"_s,
                               u"星期五"_s, u"星期六"_s, u"星期日"_s};
    for (int d = 0; d < 7; ++d) {
        auto *box = new QCheckBox(dayNames.at(d), week);
        box->setObjectName(u"CheckBox%1"_s.arg(d + 1));
        // d / 4 and d % 4 lay the seven boxes on a four-column grid: Monday to Thursday on row 0,
        // Friday to Sunday on row 1 (Sunday, d = 6, at row 1, column 2).
        weekGrid->addWidget(box, d / 4, d % 4);
        m_weekdays << box;
    }

    auto *month = new QWidget(m_pages);
    month->setObjectName(u"month"_s);
    auto *monthRow = new QHBoxLayout(month);
    m_monthDay = dayEdit(u"VelNumEdit_m1"_s, Reminders::LastMonthDay, month);
    monthRow->addWidget(new QLabel(u"每月"_s, month));
    monthRow->addWidget(m_monthDay);
    monthRow->addWidget(new QLabel(u"日提醒（说明：此处最大值为28）"_s, month));
    monthRow->addStretch(1);

    auto *year = new QWidget(m_pages);
    year->setObjectName(u"year"_s);
    auto *yearRow = new QHBoxLayout(year);
    m_month = dayEdit(u"VelNumEdit_m2"_s, 12, year);
    // The day starts with 31 as its bound; limitDayToMonth narrows it whenever the month changes.
    m_day = dayEdit(u"VelNumEdit_d"_s, 31, year);
    yearRow->addWidget(new QLabel(u"每年"_s, year));
    yearRow->addWidget(m_month);
    yearRow->addWidget(new QLabel(u"月"_s, year));
    yearRow->addWidget(m_day);
    yearRow->addWidget(new QLabel(u"日提醒"_s, year));
    yearRow->addStretch(1);
    // A day the month never has (31 April) would never come round.
    connect(m_month, &NumberEdit::changed, this, &ReminderEditor::limitDayToMonth);

    for (QWidget *page : {once, week, month, year})
        m_pages->addWidget(page);
    layout->addWidget(m_pages);

    m_result = memo(u"Memo2"_s, u"处理结果"_s, 70, layout, this);

    m_saveButton->setObjectName(u"BitBtn1"_s);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"BitBtn2"_s);
    // Neither button is auto-default, so Enter in the dialog does not press them.
    m_saveButton->setAutoDefault(false);
    cancel->setAutoDefault(false);
    layout->addLayout(buttonRow({m_saveButton, cancel}));
    connect(m_saveButton, &QPushButton::clicked, this, &ReminderEditor::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only user clicks arrive here, which is why setKind turns the page itself as well.
    connect(m_kinds, &QButtonGroup::idClicked, this,
            [this](int id) { m_pages->setCurrentIndex(id); });

    // A new reminder starts as Once with today's date; in Edit mode, load() then overrides these
    // defaults.
    setKind(Reminders::Kind::Once);
    resize(460, 420);
    if (m_mode == EditMode::Edit)
        Prompt::guard(this, [this] { load(); });
}

Reminders::Kind ReminderEditor::kind() const
{
    // checkedId is -1 when no radio is checked; qMax maps that to 0, the first kind.
    return Reminders::Kind(qMax(0, m_kinds->checkedId()));
}

void ReminderEditor::setKind(Reminders::Kind kind)
{
    m_kinds->button(int(kind))->setChecked(true);
    m_pages->setCurrentIndex(int(kind));
}

void ReminderEditor::limitDayToMonth()
{
    // The day's bound follows the chosen month, and a day above the new bound is lowered to it.
    // Example: with day 31, choosing a month whose daysInMonth is 30 sets the day to 30.
    m_day->setMaxValue(Reminders::daysInMonth(int(m_month->value())));
    if (m_day->value() > m_day->maxValue())
        m_day->setValue(m_day->maxValue());
}

void ReminderEditor::load()
{
    const std::optional<Reminders::Record> r = Reminders(Database::shared()).read(m_id);
    // A missing record keeps the constructor's defaults: empty memos, Once and today's date.
    if (!r)
        return;
    m_content->setPlainText(r->content);
    m_result->setPlainText(r->result);
    setKind(r->kind);
    switch (r->kind) {
    case Reminders::Kind::Once:
        // An invalid stored date leaves today's date in the picker.
        if (r->date.isValid())
            m_date->setDate(r->date);
        break;
    case Reminders::Kind::Weekly:
        for (int d = 0; d < 7; ++d)
            m_weekdays[d]->setChecked(r->weekdays[d]);
        break;
    case Reminders::Kind::Monthly:
        m_monthDay->setValue(r->monthDay);
        break;
    case Reminders::Kind::Yearly:
        m_month->setValue(r->month);
        // The bound must match the stored month before the day is set; otherwise the stored day
        // would be clamped against the previous month's bound.
        limitDayToMonth();
        m_day->setValue(r->day);
        break;
    }
}

Reminders::Record ReminderEditor::input() const
{
    // All pages are read whatever the kind, so the unused fields carry whatever their widgets
    // hold.
    Reminders::Record r;
    r.content = m_content->toPlainText();
    r.result = m_result->toPlainText();
    r.kind = kind();
    r.date = m_date->date();
    for (int d = 0; d < 7; ++d)
        r.weekdays[d] = m_weekdays[d]->isChecked();
    r.monthDay = int(m_monthDay->value());
    r.month = int(m_month->value());
    r.day = int(m_day->value());
    return r;
}

void ReminderEditor::save()
{
    Prompt::guard(this, [this] {
        // m_mode and m_id tell Reminders whether to add or which row to change, and the current
        // operator's id is passed with the record.
        const auto refusal =
            Reminders(Database::shared()).save(m_mode, m_id, input(), Session::operatorId());
        using Field = Reminders::Field;
        // Field::None also maps to m_content, so a refusal that names no field still has a widget
        // to point at.
        if (showRefusal(this, refusal,
                        {{Field::None, m_content},
                         {Field::Content, m_content},
                         {Field::Date, m_date},
                         {Field::MonthDay, m_monthDay},
                         {Field::Month, m_month},
                         {Field::Day, m_day}}))
            return;
        // afterSave runs while the editor is still shown, before accept; an empty function means
        // nothing is refreshed.
        if (m_afterSave)
            m_afterSave();
        accept();
    });
}

} // namespace smpos
