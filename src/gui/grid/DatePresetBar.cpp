/*
 * Lays out a preset box and two date pickers in the order Captions chooses. Choosing a preset
 * computes a range with DatePresets::range, counted from today(), writes it into both pickers and
 * enables or disables them. The constructor ends with reset(), so a new bar shows the Today
 * preset's range. Editing the pickers by hand never changes the preset box.
 */
#include "gui/grid/DatePresetBar.h"

#include "core/grid/DatePresets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

QDateEdit *picker(const QString &name, QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(u"yyyy-MM-dd"_s);
    edit->setCalendarPopup(true);
    // The pickers accept dates from 1900-01-01 to 9999-12-31.
    edit->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    return edit;
}

} // namespace

DatePresetBar::DatePresetBar(Captions captions, QWidget *parent)
    : QWidget(parent), m_preset(new QComboBox(this)), m_start(picker(u"DateTimePicker1"_s, this)),
      m_end(picker(u"DateTimePicker2"_s, this))
{
    m_preset->setObjectName(u"ComboBox1"_s);
    // apply casts the box's index straight to DatePreset, so names() must list the presets in the
    // enum's order.
    m_preset->addItems(DatePresets::names());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each label is the buddy of its box, so the label's mnemonic gives the box focus.
    const auto caption = [this, layout](const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text, this);
        label->setBuddy(buddy);
        layout->addWidget(label);
        layout->addWidget(buddy);
    };
    if (captions == Captions::Report) {
        layout->addWidget(m_preset);
        caption(u"自"_s, m_start);
        caption(u"至"_s, m_end);
    } else {
        caption(u"发生日期："_s, m_start);
        caption(u"到"_s, m_end);
        layout->addSpacing(12);
        caption(u"查询日期："_s, m_preset);
    }
    // Each caption stays beside its box when the bar is given more room.
    layout->addStretch(1);
    connect(m_preset, &QComboBox::currentIndexChanged, this, &DatePresetBar::apply);
    reset();
}

QDate DatePresetBar::today() const
{
    return m_today.isValid() ? m_today : QDate::currentDate();
}

QDate DatePresetBar::startDate() const
{
    return m_start->date();
}

QDate DatePresetBar::endDate() const
{
    return m_end->date();
}

void DatePresetBar::reset()
{
    // setCurrentIndex emits nothing when the index is already Today, so apply is also called
    // directly; when the index does change, apply runs twice with the same result.
    m_preset->setCurrentIndex(int(DatePreset::Today));
    apply(int(DatePreset::Today));
}

void DatePresetBar::apply(int preset)
{
    // The box reports -1 when it has no current item; the pickers are then left as they are.
    if (preset < 0)
        return;
    const DateRange range = DatePresets::range(DatePreset(preset), today());
    m_start->setDate(range.start);
    m_end->setDate(range.end);
    m_start->setEnabled(range.pickersEnabled);
    m_end->setEnabled(range.pickersEnabled);
}

} // namespace smpos
