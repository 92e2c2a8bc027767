#!/usr/bin/env python3
"""Builds resources/py.dat, the pinyin table the market database uses for the
initials of security names, from the Unihan readings of the unicode-data
package.

Records of 10 bytes, no header, in ascending order of the key:
  key     16-bit little-endian: a GBK character's two bytes with the first
          byte in the low 8 bits, or a single-byte character's value
  pinyin  8 bytes, capital letters with a tone digit, zero-padded

The table holds the ASCII digits and capital letters (and the small letter z,
which older tables carried and name data still contains), the full-width
digits and capital letters, and every GB2312 character with a Mandarin
reading.

Usage: scripts/make_pinyin_table.py [Unihan_Readings.txt(.bz2)] [output]
"""

import bz2
import struct
import sys
import unicodedata

DEFAULT_SOURCE = "/usr/share/unicode/Unihan_Readings.txt.bz2"
DEFAULT_OUTPUT = "resources/py.dat"
RECORD_PINYIN = 8

# Where a character has several readings, security names use one other than
# the most frequent one Unihan lists first (银行, 重庆, 长江, 厦门, 西藏 ...).
NAME_READINGS = {
    "行": "háng",
    "重": "chóng",
    "长": "cháng",
    "厦": "xià",
    "藏": "zàng",
    "蚌": "bèng",
    "单": "dān",
    "都": "dū",
    "朝": "cháo",
    "沈": "shěn",
    "曾": "zēng",
    "仔": "zǎi",
    "柏": "bǎi",
    "券": "quàn",
    "率": "lǜ",
}

TONE_MARKS = {
    "\u0304": "1",  # macron
    "\u0301": "2",  # acute
    "\u030c": "3",  # caron
    "\u0300": "4",  # grave
}


def open_source(path):
    if path.endswith(".bz2"):
        return bz2.open(path, "rt", encoding="utf-8")
    return open(path, encoding="utf-8")


def read_mandarin(path):
    readings = {}
    with open_source(path) as source:
        for line in source:
            if not line.startswith("U+"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 3 or fields[1] != "kMandarin":
                continue
            readings[chr(int(fields[0][2:], 16))] = fields[2].split()[0]
    return readings


def to_table_pinyin(reading):
    """'zhǎng' -> 'ZHANG3', 'lǜ' -> 'LV4'; a reading without a mark keeps no digit."""
    tone = ""
    letters = []
    for ch in unicodedata.normalize("NFD", reading):
        if ch in TONE_MARKS:
            tone = TONE_MARKS[ch]
        elif ch == "\u0308":  # the dots of ü
            letters[-1] = "V"
        else:
            letters.append(ch.upper())
    text = "".join(letters) + tone
    if not text.isascii() or len(text) > RECORD_PINYIN:
        raise ValueError("unusable reading %r" % reading)
    return text


def gb2312_characters():
    # Rows B0-F7 hold the characters; each row has cells A1-FE.
    for lead in range(0xB0, 0xF8):
        for trail in range(0xA1, 0xFF):
            raw = bytes([lead, trail])
            try:
                yield raw, raw.decode("gb2312")
            except UnicodeDecodeError:
                continue


def build(readings):
    records = []
    for ch in "0123456789":
        records.append((ord(ch), ch))
    for ch in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        records.append((ord(ch), ch))
    records.append((ord("z"), "Z"))
    # Full-width digits and capitals, row A3 of GB2312.
    for i in range(10):
        records.append((0xA3 | (0xB0 + i) << 8, str(i)))
    for i in range(26):
        records.append((0xA3 | (0xC1 + i) << 8, chr(ord("A") + i)))
    for raw, ch in gb2312_characters():
        reading = NAME_READINGS.get(ch) or readings.get(ch)
        if reading:
            records.append((raw[0] | raw[1] << 8, to_table_pinyin(reading)))
    records.sort(key=lambda r: r[0])
    return b"".join(struct.pack("<H", key) + pinyin.encode("ascii").ljust(RECORD_PINYIN, b"\0")
                    for key, pinyin in records)


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_SOURCE
    output = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT
    table = build(read_mandarin(source))
    with open(output, "wb") as out:
        out.write(table)
    print("%s: %d records" % (output, len(table) // 10))


if __name__ == "__main__":
    main()
