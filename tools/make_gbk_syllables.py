#!/usr/bin/python3
"""Writes the GBK code table of Mandarin syllables compiled into the core.

Source: the Unihan database's kMandarin readings, as shipped by Debian's
`unicode-data` package in /usr/share/unicode/Unihan_Readings.txt.bz2 (the
committed table was made from Unicode 15.0.0). Each character gets one reading:
the first one listed. GBK codes are decoded with glibc's iconv, the converter
the program itself uses to turn names into GBK bytes, so both sides agree on
every code.

Output: src/core/text/GbkSyllableTable.cpp (the syllable list and one 16-bit
syllable number for every code L = 0x81..0xFE, T = 0x40..0xFE).

    python3 tools/make_gbk_syllables.py [UNIHAN_READINGS] [OUTPUT]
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
    'o': 'ou', 'yo': 'you', 'lo': 'luo', 'hm': 'hen', 'eng': 'en',
    'chua': 'chuo', 'den': 'de', 'fiao': 'fei', 'kei': 'ke', 'nun': 'nen',
    'rua': 'ruo', 'shei': 'shui',
}

# Symbol rows and the last row carry no reading.
ZERO_ROWS = set(range(0xA1, 0xAA)) | {0xFE}

LEADS = range(0x81, 0xFF)
TRAILS = range(0x40, 0xFF)


def plain_syllable(reading):
    """fú -> fu, lǜ -> lv, ê -> e."""
    out = ''
    for c in unicodedata.normalize('NFD', reading):
        if c == '\u0308':
            out = out[:-1] + 'v'
        elif not unicodedata.combining(c):
            out += c
    return out


def read_unihan(path):
    readings = {}
    with bz2.open(path, 'rt', encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or '\tkMandarin\t' not in line:
                continue
            code, _, values = line.rstrip('\n').split('\t')
            readings[chr(int(code[2:], 16))] = values.split()[0]
    return readings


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

    table = []
    unknown = set()
    for lead in LEADS:
        for trail in TRAILS:
            char = chars.get(lead << 8 | trail)
            if lead in ZERO_ROWS or char not in readings:
                table.append(0)
                continue
            syllable = plain_syllable(readings[char])
            syllable = ALIASES.get(syllable, syllable)
            if syllable not in number:
                unknown.add(syllable)
                continue
            table.append(number[syllable])
    if unknown:
        sys.exit('readings missing from the syllable list: ' + ' '.join(sorted(unknown)))
    assert len(table) == len(LEADS) * len(TRAILS)

    out = ['// Generated by tools/make_gbk_syllables.py from the Unihan kMandarin readings',
           '// (Unicode 15.0.0, Debian unicode-data). Do not edit by hand.',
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
