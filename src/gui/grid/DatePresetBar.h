#pragma once

#include <QDate>
#include <QWidget>

class QComboBox;
class QDateEdit;

namespace smpos {

// The period controls of report and lookup windows: the preset box
// `ComboBox1` ("当天" … "所有") and the pickers `DateTimePicker1` and
// `DateTimePicker2`. Choosing a preset only sets the pickers; "所有"
// disables them. The user may change the pickers by hand at any time.
class DatePresetBar : public QWidget
{
    Q_OBJECT

public:
    enum class Captions
    {
        // The reports': [preset] 自 [start] 至 [end].
        Report,
        // The document lookups': 发生日期：[start] 到 [end] 查询日期：[preset].
        Lookup
    };

    explicit DatePresetBar(QWidget *parent = nullptr) : DatePresetBar(Captions::Report, parent) {}
    DatePresetBar(Captions captions, QWidget *parent);

    QComboBox *presetBox() const { return m_preset; }
    QDateEdit *startEdit() const { return m_start; }
    QDateEdit *endEdit() const { return m_end; }
    QDate startDate() const;
    QDate endDate() const;

    // "当天" and today's date in both pickers, as a window starts.
    void reset();
    // The day the presets count from: today unless set (for tests).
    void setToday(const QDate &day) { m_today = day; }

private:
    QDate today() const;
    void apply(int preset);

    QComboBox *m_preset;
    QDateEdit *m_start;
    QDateEdit *m_end;
    QDate m_today;
};

} // namespace smpos
