#pragma once

#include "core/base/EditMode.h"
#include "core/base/Refusal.h"
#include "core/data/RecordSet.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace smpos {

class Database;

// The operators' reminders (remind): a text, how it was handled, and when it
// comes round again — once on a date, weekly on ticked weekdays, monthly on a
// day of the month (1 to 28, so that every month has it) or yearly on a month
// and day. A reminder is due on a day when its date is that day, its month
// day is that day's, its month and day are that day's, or that day's weekday
// is ticked; only the fields of its kind are stored, so the kind decides.
class Reminders
{
public:
    enum class Kind
    {
        Once = 0,
        Weekly = 1,
        Monthly = 2,
        Yearly = 3
    };

    enum class Field
    {
        None,
        Content,
        Date,
        MonthDay,
        Month,
        Day
    };
    using Refusal = smpos::Refusal<Field>;

    struct Record
    {
        QString content;
        QString result;
        Kind kind = Kind::Once;
        QDate date;                     // once
        std::array<bool, 7> weekdays{}; // weekly: Monday .. Sunday
        int monthDay = 1;               // monthly
        int month = 1;                  // yearly
        int day = 1;                    // yearly
    };

    static constexpr int LastMonthDay = 28;

    explicit Reminders(Database &db);

    // "一次性", "每周", "每月", "每年": what category stores, in the order of Kind.
    static const QStringList &kindNames();
    static QString kindName(Kind kind);
    // The kind a stored category names; a text naming none reads as once.
    static Kind kindOf(const QString &category);
    // The days a month can have in some year (29 for February).
    static int daysInMonth(int month);

    // Every reminder with its operator's name; a reminder whose operator was
    // deleted is not listed. Empty when none.
    RecordSet all();
    // Those whose text or result holds the trimmed text.
    RecordSet search(const QString &text);
    // Those due on the day.
    RecordSet dueOn(const QDate &day);

    std::optional<Record> read(int id);
    // Adds (id ignored) or changes one reminder for the operator. Texts are
    // stored trimmed; a blank text and a day the kind cannot have are refused
    // and nothing is written.
    std::optional<Refusal> save(EditMode mode, int id, const Record &input,
                                const QString &operatorId);
    void remove(int id);

    static QString removeQuestion();

private:
    Database &m_db;
};

} // namespace smpos
