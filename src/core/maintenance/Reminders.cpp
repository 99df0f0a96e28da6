/*
 * Stores and finds reminders in the remind table, and joins each one to workerinfo for its
 * operator's name. save checks only the fields of the chosen kind and writes them. The other
 * kinds' date and number columns get a typed null, and all seven weekday flags are always written.
 * read maps the category text back to a Kind and fills only that kind's fields. dueOn tests one
 * day against every kind's columns at once. This works because unused columns are null or false,
 * so only a reminder's own kind can match. kindNames fixes the tie between Kind numbers and the
 * stored category text.
 */
#include "core/maintenance/Reminders.h"

#include "core/data/Database.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// The inner join drops reminders whose operator row is missing. Callers append "and ..."
// conditions and an order clause to this text.
const QString ListSelect =
    u"select T1.*,workername from remind T1,workerinfo T2 where T1.operid=T2.workerid"_s;

QString dayText(const QDate &day)
{
    // This is the same text form that save writes into rdate, so dueOn's equality on rdate can
    // match; for example, 5 March 2024 becomes "2024-03-05".
    return day.toString(u"yyyy-MM-dd"_s);
}

// month_day, year_month and year_day are text columns: numbers are stored and
// compared as their decimal text, which both engines match exactly.
QVariant numberText(int value)
{
    return QString::number(value);
}

// A null column reads as 1, the same as Record's defaults. Text that is not a whole number gives 0
// from toInt, which save would refuse if the record came back unchanged.
int storedNumber(const QVariant &value)
{
    return value.isNull() ? 1 : value.toString().trimmed().toInt();
}
} // namespace

Reminders::Reminders(Database &db) : m_db(db) {}

const QStringList &Reminders::kindNames()
{
    static const QStringList names{u"一次性"_s, u"每周"_s, u"每月"_s, u"每年"_s};
    return names;
}

QString Reminders::kindName(Kind kind)
{
    // Indexes by the enum's number, so Kind must keep the values 0..3 in the order of kindNames.
    return kindNames().at(int(kind));
}

Reminders::Kind Reminders::kindOf(const QString &category)
{
    const qsizetype index = kindNames().indexOf(category.trimmed());
    // The category is trimmed before matching; an unknown or empty category falls back to Once.
    return index < 0 ? Kind::Once : Kind(index);
}

// qBound clamps the month, so 0 reads as January (31) and 13 as December (31).
int Reminders::daysInMonth(int month)
{
    // A leap year, so that 29 February can be chosen; it is due only in leap years.
    return QDate(2000, qBound(1, month, 12), 1).daysInMonth();
}

RecordSet Reminders::all()
{
    return m_db.query(ListSelect + u" order by T1.id"_s);
}

RecordSet Reminders::search(const QString &text)
{
    // The text is trimmed and wrapped in %, so empty input gives "%%", which matches every row
    // whose content or result is not null.
    const QString pattern = u"%"_s + text.trimmed() + u"%"_s;
    return m_db.query(ListSelect + u" and (content like :ct or result like :rt) order by T1.id"_s,
                      {pattern, pattern});
}

RecordSet Reminders::dueOn(const QDate &day)
{
    // The weekday column comes from a fixed list of seven names, never from input.
    const QString weekday = u"week_%1"_s.arg(day.dayOfWeek());
    // Values bind in placeholder order: rdate text, the day as text, the month and day as text,
    // and true for the weekday flag. For 29 Feb 2024 these are rdate "2024-02-29", month_day "29"
    // (which save never stores, since it caps at 28), year_month "2" with year_day "29", and
    // week_4.
    return m_db.query(ListSelect +
                          u" and (rdate=:rd or month_day=:md or (year_month=:ym and "
                          "year_day=:yd) or T1."_s +
                          weekday + u"=:wk) order by T1.id"_s,
                      {dayText(day), numberText(day.day()), numberText(day.month()),
                       numberText(day.day()), true});
}

std::optional<Reminders::Record> Reminders::read(int id)
{
    const RecordSet rs = m_db.query(u"select * from remind where id=:id"_s, {id});
    if (rs.isEmpty())
        return std::nullopt;
    Record r;
    r.content = rs.text(u"content"_s);
    r.result = rs.text(u"result"_s);
    r.kind = kindOf(rs.text(u"category"_s));
    switch (r.kind) {
    case Kind::Once:
        // left(10) keeps only the date part if the stored value carries more.
        r.date = QDate::fromString(rs.text(u"rdate"_s).left(10), u"yyyy-MM-dd"_s);
        break;
    case Kind::Weekly:
        // Column week_N is read into index N-1, so Monday lands in weekdays[0].
        for (int d = 0; d < 7; ++d)
            r.weekdays[d] = rs.boolean(u"week_%1"_s.arg(d + 1));
        break;
    case Kind::Monthly:
        r.monthDay = storedNumber(rs.value(u"month_day"_s));
        break;
    case Kind::Yearly:
        r.month = storedNumber(rs.value(u"year_month"_s));
        r.day = storedNumber(rs.value(u"year_day"_s));
        break;
    }
    return r;
}

std::optional<Reminders::Refusal> Reminders::save(EditMode mode, int id, const Record &input,
                                                  const QString &operatorId)
{
    const QString content = input.content.trimmed();
    if (content.isEmpty())
        return Refusal{u"请填写提醒内容！"_s, Field::Content};

    // A null typed as a string, so columns of other kinds are written as null rather than empty
    // text; this keeps dueOn from matching them.
    const QVariant none{QMetaType(QMetaType::QString)};
    QVariant date = none, month = none, day = none, monthDay = none;
    // Stays all false for every kind except Weekly, so ticks from an earlier weekly setting are
    // cleared when the kind changes.
    std::array<bool, 7> weekdays{};
    switch (input.kind) {
    case Kind::Once:
        // A reminder without a date would never come round.
        if (!input.date.isValid())
            return Refusal{u"请选择提醒时间！"_s, Field::Date};
        date = dayText(input.date);
        break;
    case Kind::Weekly:
        weekdays = input.weekdays;
        break;
    case Kind::Monthly:
        // Capped at LastMonthDay (28) so the day exists in every month.
        if (input.monthDay < 1 || input.monthDay > LastMonthDay)
            return Refusal{u"每月提醒的日期只能是1到28日！"_s, Field::MonthDay};
        monthDay = numberText(input.monthDay);
        break;
    case Kind::Yearly:
        if (input.month < 1 || input.month > 12)
            return Refusal{u"每年提醒的月份只能是1到12月！"_s, Field::Month};
        // Checked against the leap-year length: 2/29 passes, 2/30 is refused with the month and
        // day in the text.
        if (input.day < 1 || input.day > daysInMonth(input.month))
            return Refusal{u"%1月没有%2日！"_s.arg(input.month).arg(input.day), Field::Day};
        month = numberText(input.month);
        day = numberText(input.day);
        break;
    }

    // The order must follow the placeholders: result, content, category, rdate, ym, yd, md, then
    // w1..w7 and operid.
    QVariantList values{
        input.result.trimmed(), content, kindName(input.kind), date, month, day, monthDay};
    for (bool ticked : weekdays)
        values << ticked;
    values << operatorId;
    if (mode == EditMode::Add) {
        m_db.execute(u"insert into remind(result,content,category,rdate,year_month,year_day,"
                     "month_day,week_1,week_2,week_3,week_4,week_5,week_6,week_7,operid) "
                     "values(:re,:con,:ct,:rdate,:ym,:yd,:md,:w1,:w2,:w3,:w4,:w5,:w6,:w7,"
                     ":operid)"_s,
                     values);
    } else {
        // The id goes last, matching :id at the end of the update.
        values << id;
        m_db.execute(u"update remind set result=:re,content=:con,category=:ct,rdate=:rdate,"
                     "year_month=:ym,year_day=:yd,month_day=:md,week_1=:w1,week_2=:w2,"
                     "week_3=:w3,week_4=:w4,week_5=:w5,week_6=:w6,week_7=:w7,operid=:operid "
                     "where id=:id"_s,
                     values);
    }
    return std::nullopt;
}

void Reminders::remove(int id)
{
    m_db.execute(u"delete from remind where id=:id"_s, {id});
}

QString Reminders::removeQuestion()
{
    return u"是否确定删除您选择的提醒？"_s;
}

} // namespace smpos
