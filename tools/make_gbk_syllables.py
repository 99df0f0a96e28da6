#!/usr/bin/python3
"""Writes the GBK code table of Mandarin syllables compiled into the core.

Source: the Unihan database as shipped by Debian's `unicode-data` package
(15.0.0) in /usr/share/unicode/Unihan_Readings.txt.bz2: the readings kMandarin,
kTGHZ2013, kXHC1983, kHanyuPinyin and kHanyuPinlu. GBK codes are decoded with
glibc's iconv, the converter the program itself uses to turn names into GBK
bytes, so both sides agree on every code.

Each code gets one reading, the one shops type for its short code:
  - The 3755 level-1 characters of GB 2312 (B0A1..D7F9) are sorted by reading,
    and Chinese shop software has always given each the reading GB 2312 files
    it under (长 chang, 茄 qie, 重 zhong, 行 xing, 乐 le). That reading is found
    from the position: of each character's Unihan readings, the ones that keep
    the whole area in alphabetical order, preferring them in the order of the
    fields above. The letter boundaries that follow are checked against the
    well-known list (LETTER_STARTS).
  - Every other character takes its kTGHZ2013 reading where that field gives
    one syllable only (豉 chi), else the first kMandarin reading.

Output: src/core/text/GbkSyllableTable.cpp (the syllable list and one 16-bit
syllable number for every code L = 0x81..0xFE, T = 0x40..0xFE).

    /usr/bin/python3 tools/make_gbk_syllables.py [UNIHAN_READINGS] [OUTPUT]
"""

import bz2
import subprocess
import sys
import unicodedata
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_SOURCE = Path('/usr/share/unicode/Unihan_Readings.txt.bz2')
DEFAULT_OUTPUT = ROOT / 'src/core/text/GbkSyllableTable.cpp'

# The Mandarin syllables in alphabetical order ("v" stands for u-umlaut).
MAIN = '''
a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu
ca cai can cang cao ce ceng cha chai chan chang chao che chen cheng chi chong
chou chu chuai chuan chuang chui chun chuo ci cong cou cu cuan cui cun cuo da
dai dan dang dao de deng di dian diao die ding diu dong dou du duan dui dun duo
e en er fa fan fang fei fen feng fo fou fu ga gai gan gang gao ge gei gen geng
gong gou gu gua guai guan guang gui gun guo ha hai han hang hao he hei hen heng
hong hou hu hua huai huan huang hui hun huo ji jia jian jiang jiao jie jin jing
jiong jiu ju juan jue jun ka kai kan kang kao ke ken keng kong kou ku kua kuai
kuan kuang kui kun kuo la lai lan lang lao le lei leng li lia lian liang liao
lie lin ling liu long lou lu luan lue lun luo ma mai man mang mao me mei men
meng mi mian miao mie min ming miu mo mou mu na nai nan nang nao ne nei nen
neng ni nian niang niao nie nin ning niu nong nu nuan nue nuo ou pa pai pan
pang pao pei pen peng pi pian piao pie pin ping po pou pu qi qia qian qiang qiao
qie qin qing qiong qiu qu quan que qun ran rang rao re ren reng ri rong rou ru
ruan rui run ruo sa sai san sang sao se sen seng sha shai shan shang shao she
shen sheng shi shou shu shua shuai shuan shuang shui shun shuo si song sou su
suan sui sun suo ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu
tuan tui tun tuo wa wai wan wang wei wen weng wo wu xi xia xian xiang xiao xie
xin xing xiong xiu xu xuan xue xun ya yan yang yao ye yi yin ying yong you yu
yuan yue yun za zai zan zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe
zhen zheng zhi zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo zi zong
zou zu zuan zui zun zuo
'''.split()

# Numbers 394..405: an unused slot, then the rarer syllables.
EXTRA = ['', 'ei', 'm', 'n', 'dia', 'cen', 'nou', 'jv', 'qv', 'xv', 'lv', 'nv']

# Readings the list has no entry for: other spellings, interjections and
# colloquial or dialect readings. Each is filed under a listed syllable with
# the same first letter, which is all the short code takes from it.
ALIASES = {
    'lve': 'lue', 'nve': 'nue',
    'o': 'ou', 'yo': 'you', 'lo': 'luo', 'hm': 'hen', 'eng': 'en', 'ng': 'n',
    'chua': 'chuo', 'den': 'de', 'fiao': 'fei', 'kei': 'ke', 'nun': 'nen',
    'rua': 'ruo', 'shei': 'shui',
}

# Symbol rows and the last row carry no reading.
ZERO_ROWS = set(range(0xA1, 0xAA)) | {0xFE}

LEADS = range(0x81, 0xFF)
TRAILS = range(0x40, 0xFF)

# The level-1 area of GB 2312: rows 0xB0..0xD7, the last row ending at 0xD7F9.
LEVEL1 = [lead << 8 | trail for lead in range(0xB0, 0xD8) for trail in range(0xA1, 0xFF)
          if (lead << 8 | trail) <= 0xD7F9]

# Where each initial letter begins in the level-1 area, as shop software has
# long tabulated it; the generator derives the same from the readings.
LETTER_STARTS = {
    'a': 0xB0A1, 'b': 0xB0C5, 'c': 0xB2C1, 'd': 0xB4EE, 'e': 0xB6EA, 'f': 0xB7A2,
    'g': 0xB8C1, 'h': 0xB9FE, 'j': 0xBBF7, 'k': 0xBFA6, 'l': 0xC0AC, 'm': 0xC2E8,
    'n': 0xC4C3, 'o': 0xC5B6, 'p': 0xC5BE, 'q': 0xC6DA, 'r': 0xC8BB, 's': 0xC8F6,
    't': 0xCBFA, 'w': 0xCDDA, 'x': 0xCEF4, 'y': 0xD1B9, 'z': 0xD4D1,
}

# Initials the table is made to give: the readings shops type where Unihan's
# kMandarin differs, and the ones an earlier fix gave 佛, 给 and 髟.
EXPECTED_INITIALS = {
    '长': 'c', '茄': 'q', '重': 'z', '行': 'x', '乐': 'l', '干': 'g', '豉': 'c',
    '佛': 'f', '给': 'g', '髟': 'b',
}

# Unihan fields read, most preferred first.
FIELDS = ['kMandarin', 'kTGHZ2013', 'kXHC1983', 'kHanyuPinyin', 'kHanyuPinlu']


def plain_syllable(reading):
    """fú -> fu, lǜ -> lv, ê -> e."""
    out = ''
    for c in unicodedata.normalize('NFD', reading):
        if c == '\u0308':
            out = out[:-1] + 'v'
        elif not unicodedata.combining(c):
            out += c
    return out


def field_readings(field, value):
    """The toned readings of one Unihan field value, in order."""
    if field == 'kMandarin':
        return value.split()
    if field == 'kHanyuPinlu':  # "gàn(1464) gān(482)"
        return [r.partition('(')[0] for r in value.split()]
    # kTGHZ2013, kXHC1983, kHanyuPinyin: "105.130,105.140:gān 107.050:gàn"
    return [r for entry in value.split() for r in entry.partition(':')[2].split(',')]


def read_unihan(path):
    """{field: {character: [toneless syllable, ...]}} for FIELDS."""
    readings = {field: {} for field in FIELDS}
    with bz2.open(path, 'rt', encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            code, field, value = line.rstrip('\n').split('\t')
            if field in readings:
                syllables = []
                for reading in field_readings(field, value):
                    syllable = plain_syllable(reading)
                    if syllable not in syllables:
                        syllables.append(syllable)
                readings[field][chr(int(code[2:], 16))] = syllables
    return readings


def candidates(readings, char):
    """Every Unihan reading of char, the preferred first."""
    out = []
    for field in FIELDS:
        for syllable in readings[field].get(char, []):
            if syllable not in out:
                out.append(syllable)
    return out


def sort_key(syllable):
    # GB 2312 files u-umlaut after u: lu, lv, luan, lve, lun.
    return syllable.replace('v', 'u'), syllable


def level1_readings(readings, chars):
    """{code: syllable} for the level-1 area: for every character one of its own
    readings, all of them in alphabetical order, the preferred ones where the
    order leaves a choice (the least sum of preference ranks)."""
    # best[syllable] = (cost, chosen syllables so far) ending in that syllable
    best = {'': (0, [])}
    for code in LEVEL1:
        options = candidates(readings, chars[code])
        step = {}
        for rank, syllable in enumerate(options):
            fits = [v for k, v in best.items() if sort_key(k) <= sort_key(syllable)]
            if fits:
                cost, chosen = min(fits, key=lambda v: v[0])
                step[syllable] = (cost + rank, chosen + [syllable])
        if not step:
            sys.exit('no reading of %s (%04X) keeps the level-1 area in order: %s'
                     % (chars[code], code, ' '.join(options)))
        best = step
    chosen = min(best.values(), key=lambda v: v[0])[1]
    return dict(zip(LEVEL1, chosen))


def check_letter_starts(filed, chars):
    starts = {}
    for code in LEVEL1:
        starts.setdefault(filed[code][0], code)
    if starts != LETTER_STARTS:
        sys.exit('level-1 letters begin at %s' % ' '.join(
            '%s %04X' % (letter, code) for letter, code in sorted(starts.items())))
    for code in LEVEL1:
        letter = max(l for l, start in LETTER_STARTS.items() if start <= code)
        assert filed[code][0] == letter, (chars[code], filed[code])


def other_reading(readings, char):
    """kTGHZ2013 where it gives one syllable (in whatever tones), else kMandarin."""
    standard = readings['kTGHZ2013'].get(char, [])
    if len(standard) == 1:
        return standard[0]
    mandarin = readings['kMandarin'].get(char)
    return mandarin[0] if mandarin else None


def decode_gbk_codes():
    """Every two-byte code decoded by glibc iconv; invalid codes are absent."""
    lines = bytearray()
    for lead in LEADS:
        for trail in TRAILS:
            lines += b'%04X\t' % (lead << 8 | trail) + bytes([lead, trail]) + b'\n'
    done = subprocess.run(['iconv', '-c', '-f', 'GBK', '-t', 'UTF-8'], input=bytes(lines),
                          capture_output=True, check=False)
    chars = {}
    for line in done.stdout.decode('utf-8').splitlines():
        code, _, char = line.partition('\t')
        if len(char) == 1:
            chars[int(code, 16)] = char
    return chars


def main():
    source = Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_SOURCE
    output = Path(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_OUTPUT

    syllables = MAIN + EXTRA
    assert len(MAIN) == 393 and len(syllables) == 405, (len(MAIN), len(syllables))
    assert MAIN == sorted(MAIN) and len(set(MAIN)) == len(MAIN)
    number = {s: i + 1 for i, s in enumerate(syllables) if s}

    readings = read_unihan(source)
    chars = decode_gbk_codes()
    assert all(code in chars for code in LEVEL1)
    filed = level1_readings(readings, chars)
    check_letter_starts(filed, chars)

    table = []
    unknown = set()
    initials = {}
    for lead in LEADS:
        for trail in TRAILS:
            code = lead << 8 | trail
            char = chars.get(code)
            reading = None
            if lead not in ZERO_ROWS and char is not None:
                reading = filed[code] if code in filed else other_reading(readings, char)
            if reading is None:
                table.append(0)
                continue
            syllable = ALIASES.get(reading, reading)
            if syllable not in number:
                unknown.add(syllable)
                continue
            table.append(number[syllable])
            initials[char] = syllable[0]
    if unknown:
        sys.exit('readings missing from the syllable list: ' + ' '.join(sorted(unknown)))
    assert len(table) == len(LEADS) * len(TRAILS)
    for char, initial in EXPECTED_INITIALS.items():
        assert initials.get(char) == initial, (char, initials.get(char), initial)

    out = ['// Generated by tools/make_gbk_syllables.py from the Unihan readings (Unicode',
           '// 15.0.0, Debian unicode-data): GB 2312 level 1 by its order, the rest by',
           '// kTGHZ2013 where it gives one syllable, else kMandarin. Do not edit by hand.',
           '',
           '#include "text/GbkSyllableTable.h"',
           '',
           'namespace smpos::gbk {',
           '',
           'const char *const syllables[syllableCount + 1] = {',
           '    "", // 0: no reading']
    row = []
    for s in syllables:
        row.append('"%s",' % s)
        if len(' '.join(row)) > 88:
            out.append('    ' + ' '.join(row[:-1]))
            row = row[-1:]
    out.append('    ' + ' '.join(row))
    out.append('};')
    out.append('')
    out.append('const quint16 syllableOfCode[codeCount] = {')
    for lead_index, lead in enumerate(LEADS):
        start = lead_index * len(TRAILS)
        values = table[start:start + len(TRAILS)]
        out.append('    // lead 0x%02X' % lead)
        for i in range(0, len(values), 16):
            out.append('    ' + ','.join(str(v) for v in values[i:i + 16]) + ',')
    out.append('};')
    out.append('')
    out.append('} // namespace smpos::gbk')
    output.write_text('\n'.join(out) + '\n', encoding='utf-8')
    print('wrote %s: %d codes, %d with a reading' % (output, len(table),
                                                    sum(1 for v in table if v)))


if __name__ == '__main__':
    main()
