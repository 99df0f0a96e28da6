#!/usr/bin/python3
"""Writes the lunar year table compiled into the core.

Source: the npm package `lunar-javascript` (1.7.7), which computes new moons
and solar terms astronomically for China's time zone. It is installed, with the
other npm sources below, into tools/lunar/node_modules (not committed) and run
by node through tools/lunar/months.js:

    (cd tools/lunar && npm ci) && /usr/bin/python3 tools/make_lunar_table.py

Its calendar is compared over 1901..2050 with two independent sources:
  - Debian's `python3-lunardate` (0.2.0), a table-based converter, read through
    tools/dump_lunardate_months.py (which also writes the test's day list);
  - the npm package `date-chinese` (2.1.4), VSOP87 and Meeus via astronomia.
Every day on which they disagree is settled below (SETTLED) by the rule: a
month begins on the day of the new moon in China Standard Time (UTC+8); the
month holding the winter solstice is month 11; when 13 months begin from one
month 11 to the next, the first of them without a principal solar term is the
leap month. The result is then checked, month by month, against that rule as
tools/lunar/months.js works it out from astronomia's new moons and solar terms.

One 4-byte entry per year 1901..2050:
  byte 0     bit 7 set: 1 January lies in lunar month 12, clear: month 11;
             low 7 bits: the lunar day of 1 January;
  bytes 1-2  month lengths, most significant bit first, starting with the month
             in progress on 1 January: set = 30 days, clear = 29 days;
  byte 3     the leap month that begins during the year (0 = none); it follows
             the month with the same number.

Output: src/core/text/LunarYearTable.cpp
"""

import bisect
import datetime
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / 'tools'))
import dump_lunardate_months  # noqa: E402  (python3-lunardate)

TABLE = ROOT / 'src/core/text/LunarYearTable.cpp'
MONTHS_JS = ROOT / 'tools/lunar/months.js'
FIRST_YEAR, LAST_YEAR = 1901, 2050
ONE_DAY = datetime.timedelta(days=1)

# Days on which the sources disagree whether, or which, lunar month begins:
# date -> (the month that begins that day, None for none; why). New moons are
# given in UTC+8 as tools/lunar/months.js new-moon computes them.
SETTLED = {
    '1906-04-23': (None, 'new moon 1906-04-24 00:07; date-chinese counts Beijing local time before 1929'),
    '1906-04-24': (4, 'new moon 00:07 this day (23:52 the day before in Beijing local time)'),
    '1933-07-22': (None, 'new moon 1933-07-23 00:03, so this is day 30 of leap month 5; lunardate: 6/1'),
    '1933-07-23': (6, 'new moon 00:03 this day'),
    '1954-11-25': (11, 'new moon 20:31 this day; lunardate begins month 11 a day late'),
    '1954-11-26': (None, 'day 2 of month 11, the new moon fell the day before'),
    '1956-12-02': (11, 'new moon 16:12 this day; lunardate begins month 11 a day late'),
    '1956-12-03': (None, 'day 2 of month 11, the new moon fell the day before'),
    '1978-09-02': (None, 'new moon 1978-09-03 00:09, so this is day 30 of month 7; lunardate: 8/1'),
    '1978-09-03': (8, 'new moon 00:09 this day'),
    # date-chinese makes 2033-08-25 a leap month 7 and still has the leap
    # month 11, two leap months in one year. Only 12 months begin from the
    # month 11 of the 2032 winter solstice (2032-12-03) to that of 2033
    # (2033-11-22), so that span has no leap month although 2033-08-25..09-22
    # holds no principal term; the next span has 13, and its first month
    # without one is 2033-12-22..2034-01-19: the leap month 11 every source gives.
    '2033-08-25': (8, 'not a leap month: 12 months from month 11 to month 11, see above'),
    '2033-09-23': (9, 'numbered on from month 8'),
    '2033-10-23': (10, 'numbered on from month 8'),
    '2033-11-22': (11, 'the month of the 2033 winter solstice (12-21) is month 11'),
}

# Where the result keeps the sources' day although the rule in UTC+8 gives the
# next one. Every source agrees here: the new moon fell minutes after midnight
# UTC+8 but before midnight in Beijing local time (UTC+7:45:40), in which the
# calendar was reckoned until 1929.
BEIJING_TIME = {
    '1914-11-17': 'new moon 1914-11-18 00:02 UTC+8, 23:47 Beijing local time: month 10',
    '1916-02-03': 'new moon 1916-02-04 00:05 UTC+8, 23:50 Beijing local time: month 1',
    '1920-11-10': 'new moon 1920-11-11 00:05 UTC+8, 23:50 Beijing local time: month 10',
}


class Calendar:
    """A source's lunar dates: 1 January 1901, then the first day of every month."""

    def __init__(self, name, lines):
        self.name = name
        parsed = []
        for line in lines:
            text, month, day = line.split()
            parsed.append((datetime.date.fromisoformat(text), int(month), int(day)))
        first = parsed[0]
        assert first[0] == datetime.date(FIRST_YEAR, 1, 1), (name, first)
        self.first = first
        self.starts = {date: month for date, month, day in parsed[1:]}
        assert all(day == 1 for _, _, day in parsed[1:]), name

    def with_starts(self, name, starts):
        other = Calendar.__new__(Calendar)
        other.name, other.first, other.starts = name, self.first, dict(starts)
        return other

    def lines(self):
        return [(self.first[0], self.first[1], self.first[2])] + [
            (date, month, 1) for date, month in sorted(self.starts.items())]


def node_calendar(source):
    done = subprocess.run(['node', str(MONTHS_JS), source], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit('node months.js %s failed (run "npm ci" in tools/lunar first?):\n%s'
                 % (source, done.stderr))
    return Calendar(source, done.stdout.splitlines())


class Days:
    """(month, day) of any date 1901..2050 from a calendar's month starts."""

    def __init__(self, calendar):
        self.lines = calendar.lines()
        self.dates = [line[0] for line in self.lines]

    def __call__(self, day):
        i = bisect.bisect_right(self.dates, day) - 1
        date, month, first_day = self.lines[i]
        lday = first_day + (day - date).days
        assert 1 <= lday <= 30, (day, lday)
        return month, lday


def settle(primary, others):
    disputed = set()
    for a in [primary] + others:
        for b in [primary] + others:
            assert a.first == b.first, (a.name, b.name)
            disputed |= {d for d in a.starts.keys() | b.starts.keys()
                         if a.starts.get(d) != b.starts.get(d)}
    settled = {datetime.date.fromisoformat(d): month for d, (month, _) in SETTLED.items()}
    for day in sorted(disputed):
        print('%s: %s' % (day, ', '.join('%s %s' % (c.name, c.starts.get(day))
                                         for c in [primary] + others)))
    missing = sorted(disputed - settled.keys())
    stale = sorted(settled.keys() - disputed)
    if missing or stale:
        sys.exit('SETTLED does not match the disagreements: unsettled %s, no longer disputed %s'
                 % ([str(d) for d in missing], [str(d) for d in stale]))
    starts = dict(primary.starts)
    for day, month in settled.items():
        if month is None:
            starts.pop(day, None)
        else:
            starts[day] = month
    return primary.with_starts('settled', starts)


def check_rule(result, rule):
    """The result is the rule's calendar, but for the days kept in Beijing time."""
    differ = {d for d in result.starts.keys() | rule.starts.keys()
              if result.starts.get(d) != rule.starts.get(d)}
    expected = set()
    for text in BEIJING_TIME:
        day = datetime.date.fromisoformat(text)
        assert day.year < 1929, day
        assert result.starts[day] == rule.starts.get(day + ONE_DAY), day
        expected |= {day, day + ONE_DAY}
    if result.first != rule.first or differ != expected:
        sys.exit('the result differs from the rule on %s' % sorted(str(d) for d in differ - expected))


def year_entry(lunar, year):
    jan1 = datetime.date(year, 1, 1)
    dec31 = datetime.date(year, 12, 31)
    month, day = lunar(jan1)
    assert abs(month) in (11, 12) and 1 <= day <= 30, (year, month, day)

    lengths = []
    leap = 0
    start = jan1 - datetime.timedelta(days=day - 1)
    while start <= dec31:
        following = start + datetime.timedelta(days=29)
        if lunar(following)[1] != 1:
            following += ONE_DAY
        assert lunar(following)[1] == 1, following
        lengths.append((following - start).days)
        if following <= dec31:
            next_month = lunar(following)[0]
            if next_month < 0:
                assert leap == 0, year
                leap = -next_month
        start = following
    assert len(lengths) <= 16 and set(lengths) <= {29, 30}, (year, lengths)

    mask = 0
    for i, length in enumerate(lengths):
        if length == 30:
            mask |= 0x8000 >> i
    return [(0x80 if abs(month) == 12 else 0) | day, mask >> 8, mask & 0xFF, leap]


def walk(entries, year, offset):
    """Decodes an entry as the program does: (month, day) offset days after 1 January."""
    b0, b1, b2, leap_month = entries[year - FIRST_YEAR]
    leap = False
    if year > FIRST_YEAR and entries[year - 1 - FIRST_YEAR][3]:
        previous = datetime.date(year - 1, 12, 31).timetuple().tm_yday - 1
        leap = walk(entries, year - 1, previous)[0] < 0
    month, day, mask, index = (12 if b0 & 0x80 else 11), b0 & 0x7F, b1 << 8 | b2, 0
    while True:
        length = 30 if mask & (0x8000 >> index) else 29
        if offset <= length - day:
            return (-month if leap else month), day + offset
        offset -= length - day + 1
        day = 1
        index += 1
        if not leap and month == leap_month:
            leap = True
        else:
            leap = False
            month = month % 12 + 1


def main():
    primary = node_calendar('lunar-javascript')
    # Up to the end of January 2051, as the node sources: the last month of
    # 2050 ends in 2051.
    lunardate = Calendar('python3-lunardate',
                         dump_lunardate_months.month_starts(datetime.date(LAST_YEAR + 1, 1, 31)))
    date_chinese = node_calendar('date-chinese')
    result = settle(primary, [lunardate, date_chinese])
    check_rule(result, node_calendar('rule'))

    lunar = Days(result)
    entries = [year_entry(lunar, year) for year in range(FIRST_YEAR, LAST_YEAR + 1)]
    day = datetime.date(FIRST_YEAR, 1, 1)
    while day.year <= LAST_YEAR:
        # The table must decode to the settled calendar on every day.
        assert walk(entries, day.year, day.timetuple().tm_yday - 1) == lunar(day), day
        day += ONE_DAY

    out = ['// Generated by tools/make_lunar_table.py from lunar-javascript 1.7.7, checked',
           '// against python3-lunardate and date-chinese. Do not edit by hand.',
           '',
           '#include "text/LunarYearTable.h"',
           '',
           'namespace smpos::lunar {',
           '',
           'const quint8 yearTable[lastYear - firstYear + 1][4] = {']
    for year, entry in zip(range(FIRST_YEAR, LAST_YEAR + 1), entries):
        out.append('    {0x%02X, 0x%02X, 0x%02X, 0x%02X}, // %d' % (*entry, year))
    out += ['};', '', '} // namespace smpos::lunar', '']
    TABLE.write_text('\n'.join(out), encoding='utf-8')
    print('wrote %s (%d month starts)' % (TABLE, len(result.starts)))


if __name__ == '__main__':
    main()
