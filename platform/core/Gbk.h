#pragma once

// GBK text: conversion to and from Unicode, and character-wise helpers.
//
// Text inside the system is GBK bytes in std::string. A GBK character is one
// ASCII byte or two bytes, a lead byte 0x81-0xFE and a trail byte 0x40-0x7E or
// 0x80-0xFE; GB18030, the decoding superset, adds four-byte characters
// (lead, 0x30-0x39, lead, 0x30-0x39). A trail byte can look like an ASCII
// character ('\\', '|', '@', letters), so anything that looks for an ASCII byte
// must walk the text character by character; these helpers do.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core::gbk {

// Unicode replacement used for bytes that are not GBK/GB18030.
constexpr char16_t kReplacementChar = 0xFFFD;
// Byte written for a Unicode character that GBK has no code for, as the
// original platform's conversion does.
constexpr char kDefaultChar = '?';

// Decoding: GB18030 (a superset of GBK) to Unicode; the single byte 0x80 is
// the euro sign, as in code page 936. Invalid bytes become U+FFFD; nothing is
// dropped silently.
std::string ToUtf8(std::string_view gbk);
std::u16string ToUtf16(std::string_view gbk);

// Encoding: Unicode to GBK, the euro sign to 0x80. Characters outside GBK
// become '?'; invalid UTF-8 bytes and unpaired surrogates become '?' too.
std::string FromUtf8(std::string_view utf8);
std::string FromUtf16(std::u16string_view utf16);

// True for a byte that starts a multi-byte character (0x81-0xFE).
constexpr bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Length in bytes (1, 2 or 4) of the character starting at text[pos]; a lead
// byte without a valid continuation (or at the end) counts as one byte.
// pos must be inside the text.
size_t CharLength(std::string_view text, size_t pos);

// True when pos is the start of a character (or the end of the text).
bool IsCharBoundary(std::string_view text, size_t pos);

// First / last occurrence of the ASCII character c at a character start, from
// byte position start (Find) or at or before start (FindLast; npos = from the
// end). npos when absent.
size_t Find(std::string_view text, char c, size_t start = 0);
size_t FindLast(std::string_view text, char c, size_t start = std::string_view::npos);

// First occurrence of needle starting at a character boundary, from start.
size_t Find(std::string_view text, std::string_view needle, size_t start = 0);

// Splits at every ASCII delimiter met character-wise; empty fields are kept,
// so "a||b" gives {"a", "", "b"} and "" gives {""}.
std::vector<std::string> Split(std::string_view text, char delimiter);

// The longest prefix of at most maxBytes bytes that ends on a character
// boundary.
std::string Truncate(std::string_view text, size_t maxBytes);

} // namespace core::gbk
