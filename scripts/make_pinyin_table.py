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
digits and capital letters, and every GBK character with a Mandarin reading
in Unihan: kMandarin first, else the first reading of kHanyuPinyin, kXHC1983
or kTGHZ2013. Security names use characters outside GB2312 (昇, 珺, 堃), so
the table covers all of GBK, a superset of the GB2312 one.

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


# The fields a reading is taken from, the first present winning.
READING_FIELDS = ("kMandarin", "kHanyuPinyin", "kXHC1983", "kTGHZ2013")


def first_reading(field, value):
    """The first reading of a field's value: 'shēng' of kMandarin 'shēng', of
    kHanyuPinyin '21490.090:shēng,xīng 21491.010:...' and the like."""
    first = value.split()[0]
    if field != "kMandarin":
        first = first.split(":", 1)[1] if ":" in first else ""
    return first.split(",")[0]


def read_mandarin(path):
    found = {}
    with open_source(path) as source:
        for line in source:
            if not line.startswith("U+"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 3 or fields[1] not in READING_FIELDS:
                continue
            reading = first_reading(fields[1], fields[2])
            if reading:
                found.setdefault(chr(int(fields[0][2:], 16)), {})[fields[1]] = reading
    readings = {}
    for ch, by_field in found.items():
        for field in READING_FIELDS:
            if field in by_field:
                readings[ch] = by_field[field]
                break
    return readings


def to_table_pinyin(reading):
    """'zhǎng' -> 'ZHANG3', 'lǜ' -> 'LV4', 'ê̄' -> 'E1'; a reading without a
    mark keeps no digit. None when the reading makes no record."""
    tone = ""
    letters = []
    for ch in unicodedata.normalize("NFD", reading):
        if ch in TONE_MARKS:
            tone = TONE_MARKS[ch]
        elif ch == "\u0308" and letters:  # the dots of ü
            letters[-1] = "V"
        elif unicodedata.category(ch) == "Mn":
            continue  # the hat of ê and the like
        else:
            letters.append(ch.upper())
    text = "".join(letters) + tone
    if not text or not text.isascii() or not text[0].isalpha() or len(text) > RECORD_PINYIN:
        return None
    return text


def gbk_characters():
    # Lead bytes 81-FE; trail bytes 40-7E and 80-FE.
    for lead in range(0x81, 0xFF):
        for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFF)):
            raw = bytes([lead, trail])
            try:
                yield raw, raw.decode("gbk")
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
    for raw, ch in gbk_characters():
        reading = NAME_READINGS.get(ch) or readings.get(ch)
        pinyin = to_table_pinyin(reading) if reading else None
        if pinyin:
            records.append((raw[0] | raw[1] << 8, pinyin))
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
