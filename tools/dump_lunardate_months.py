#!/usr/bin/python3
"""Writes the day list the lunar calendar test checks the compiled table
against: the calendar of a second, independent source.

Source: Debian's `python3-lunardate` package (module `lunardate`, version
0.2.0), a table-based converter; everything comes from its public conversion
LunarDate.fromSolarDate. (Run with Debian's /usr/bin/python3, which sees the
package.) The year table itself is made by tools/make_lunar_table.py from
another source; where the two disagree the test applies the dates that
generator settled.

Output: tests/core/text/lunar_months_1901_2050.txt, the lunar date of
1 January 1901 and of every day 1901..2050 on which a lunar month begins, as
"YYYY-MM-DD month day" (month negative for a leap month); every other day
follows from the line before it.

    /usr/bin/python3 tools/dump_lunardate_months.py
"""

import datetime
from pathlib import Path

from lunardate import LunarDate

ROOT = Path(__file__).resolve().parent.parent
OUTPUT = ROOT / 'tests/core/text/lunar_months_1901_2050.txt'
FIRST_YEAR, LAST_YEAR = 1901, 2050


def month_starts(last=datetime.date(LAST_YEAR, 12, 31)):
    """["YYYY-MM-DD month day", ...]: 1901-01-01, then every first day of a
    month up to last."""
    lines = []
    day = datetime.date(FIRST_YEAR, 1, 1)
    while day <= last:
        ld = LunarDate.fromSolarDate(day.year, day.month, day.day)
        if not lines or ld.day == 1:
            month = -ld.month if ld.isLeapMonth else ld.month
            lines.append('%s %d %d' % (day.isoformat(), month, ld.day))
        day += datetime.timedelta(days=1)
    return lines


def main():
    header = ['# Lunar dates from python3-lunardate 0.2.0 (LunarDate.fromSolarDate),',
              '# written by tools/dump_lunardate_months.py: the date of 1901-01-01, then',
              '# every day on which a lunar month begins. "YYYY-MM-DD month day",',
              '# month < 0 = leap.']
    lines = month_starts()
    OUTPUT.write_text('\n'.join(header + lines) + '\n', encoding='utf-8')
    print('wrote %s (%d lines)' % (OUTPUT, len(lines)))


if __name__ == '__main__':
    main()
