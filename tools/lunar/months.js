// Prints what one calendar source says about 1901..2050, for
// tools/make_lunar_table.py. Run `npm ci` in this folder first.
//
//   node months.js lunar-javascript   the lunar date of 1901-01-01, then every
//   node months.js date-chinese       day up to 2051-01-31 on which a lunar month
//                                     begins (the last month of 2050 ends in
//                                     2051), as "YYYY-MM-DD month day", month < 0
//                                     for a leap month
//   node months.js rule               the same list, worked out here by the rule:
//                                     see ruleMonthStarts()
//   node months.js new-moon DATE...   the instant of the new moon nearest each
//                                     date, "DATE YYYY-MM-DD HH:MM" in UTC+8
//
// lunar-javascript computes new moons and solar terms with the 寿星 (Shouxing)
// methods; date-chinese with VSOP87 and Meeus through astronomia, reckoning in
// UTC+8 from 1929 and in Beijing local time (UTC+7:45:40) before. The rule and
// the new moons here use astronomia directly: new moons by Meeus (chapter 49),
// principal solar terms by VSOP87, both less astronomia's delta T, in UTC+8.
'use strict';

const FIRST_YEAR = 1901;
const LAST_YEAR = 2050;
const LAST_DAY = Date.UTC(LAST_YEAR + 1, 0, 31);
const DAY_MS = 86400000;

function iso(y, m, d) {
    return `${y}-${String(m).padStart(2, '0')}-${String(d).padStart(2, '0')}`;
}

function converter(source) {
    if (source === 'lunar-javascript') {
        const { Solar } = require('lunar-javascript');
        return (y, m, d) => {
            const lunar = Solar.fromYmd(y, m, d).getLunar();
            return [lunar.getMonth(), lunar.getDay()]; // getMonth() < 0 in a leap month
        };
    }
    if (source === 'date-chinese') {
        const { CalendarChinese } = require('date-chinese');
        const cal = new CalendarChinese();
        return (y, m, d) => {
            cal.fromGregorian(y, m, d);
            return [cal.leap ? -cal.month : cal.month, cal.day];
        };
    }
    throw new Error(`unknown source ${source}`);
}

function monthStarts(source) {
    const lunarOf = converter(source);
    const lines = [];
    for (let t = Date.UTC(FIRST_YEAR, 0, 1); t <= LAST_DAY; t += DAY_MS) {
        const date = new Date(t);
        const y = date.getUTCFullYear();
        const m = date.getUTCMonth() + 1;
        const d = date.getUTCDate();
        const [month, day] = lunarOf(y, m, d);
        if (lines.length === 0 || day === 1)
            lines.push(`${iso(y, m, d)} ${month} ${day}`);
    }
    return lines;
}

// Minutes since the JD epoch's midnight in UTC+8 of an instant given in JDE
// (dynamical time): JD counts from noon UT, hence the half day.
function chinaMinutes(jde) {
    const { deltat, julian } = require('astronomia');
    const jd = jde - deltat.deltaT(new julian.CalendarGregorian().fromJDE(jde).toYear()) / 86400;
    return Math.round((jd + 0.5 + 8 / 24) * 1440);
}

function dayText(day) {
    const { julian } = require('astronomia');
    const date = new julian.CalendarGregorian().fromJD(day);
    return iso(date.year, date.month, Math.floor(date.day));
}

function newMoon(text) {
    const { moonphase, julian } = require('astronomia');
    const [y, m, d] = text.split('-').map(Number);
    const minutes = chinaMinutes(moonphase.newMoon(new julian.CalendarGregorian(y, m, d).toYear()));
    const hh = Math.floor((minutes % 1440) / 60);
    const mm = minutes % 60;
    return `${text} ${dayText(Math.floor(minutes / 1440))} ` +
           `${String(hh).padStart(2, '0')}:${String(mm).padStart(2, '0')}`;
}

// The calendar by the rule, in UTC+8 throughout: a month begins on the day of
// a new moon; the month holding the winter solstice is month 11; when 13
// months begin from one month 11 to the next, the first of them in which no
// principal solar term (a multiple of 30 degrees of solar longitude) falls is
// the leap month, numbered after the month before it.
function ruleMonthStarts() {
    const { moonphase, planetposition, solstice } = require('astronomia');
    const earth = new planetposition.Planet(require('astronomia/data/vsop87Bearth').default);
    const day = (jde) => Math.floor(chinaMinutes(jde) / 1440);

    const starts = []; // day numbers, from well before 1901 to well after 2050
    for (let k = Math.floor((FIRST_YEAR - 2 - 2000) * 12.3685);
         k <= Math.ceil((LAST_YEAR + 2 - 2000) * 12.3685); ++k)
        starts.push(day(moonphase.newMoon(2000 + k / 12.3685)));
    for (let i = 1; i < starts.length; ++i) {
        if (starts[i] - starts[i - 1] < 29 || starts[i] - starts[i - 1] > 30)
            throw new Error(`lunation of ${starts[i] - starts[i - 1]} days`);
    }
    const termDays = new Set();
    const solstices = [];
    for (let y = FIRST_YEAR - 2; y <= LAST_YEAR + 1; ++y) {
        for (let term = 0; term < 12; ++term) {
            const d = day(solstice.longitude(y, earth, (term * Math.PI) / 6));
            termDays.add(d);
            if (term === 9)
                solstices.push(d);
        }
    }
    const monthOf = (d) => { // index of the month in which day d lies
        let i = starts.length - 1;
        while (starts[i] > d)
            --i;
        return i;
    };
    const hasTerm = (i) => {
        for (let d = starts[i]; d < starts[i + 1]; ++d) {
            if (termDays.has(d))
                return true;
        }
        return false;
    };

    const numbers = new Map(); // month index -> month number, negative for a leap month
    for (let s = 0; s + 1 < solstices.length; ++s) {
        const first = monthOf(solstices[s]);
        const next = monthOf(solstices[s + 1]);
        let leap = -1;
        if (next - first === 13) {
            for (let i = first + 1; i < next && leap < 0; ++i) {
                if (!hasTerm(i))
                    leap = i;
            }
        } else if (next - first !== 12) {
            throw new Error(`${next - first} months between winter solstices`);
        }
        let number = 11;
        for (let i = first; i < next; ++i) {
            if (i === leap) {
                numbers.set(i, -numbers.get(i - 1));
            } else {
                numbers.set(i, number);
                number = number % 12 + 1;
            }
        }
    }

    const firstDay = Date.UTC(FIRST_YEAR, 0, 1) / DAY_MS + 2440588; // JD day numbers
    const lastDay = LAST_DAY / DAY_MS + 2440588;
    const lines = [];
    const i0 = monthOf(firstDay);
    lines.push(`${dayText(firstDay)} ${numbers.get(i0)} ${firstDay - starts[i0] + 1}`);
    for (let i = i0 + 1; starts[i] <= lastDay; ++i)
        lines.push(`${dayText(starts[i])} ${numbers.get(i)} 1`);
    return lines;
}

const [what, ...dates] = process.argv.slice(2);
if (what === 'new-moon')
    console.log(dates.map(newMoon).join('\n'));
else if (what === 'rule')
    console.log(ruleMonthStarts().join('\n'));
else
    console.log(monthStarts(what).join('\n'));
