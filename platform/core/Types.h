#pragma once

// The plain value types the rest of the system is written in. They keep the
// widths the system's files and messages rely on: BOOL, LONG and DWORD are 32
// bits as on the original platform (where "long" is 32-bit), WPARAM and LPARAM
// are as wide as a pointer.

#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
using ULONG = uint32_t;
using INT64 = int64_t;
using UINT64 = uint64_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t;
using SHORT = int16_t;
using UINT_PTR = uintptr_t;
using INT_PTR = intptr_t;
using LONG_PTR = intptr_t;

// Handles are opaque pointers to distinct incomplete types, so a window handle
// cannot be passed where a menu or a device context is expected.
#define ORVEL_DECLARE_HANDLE(name) \
    struct name##__;               \
    using name = name##__*
ORVEL_DECLARE_HANDLE(HWND);
ORVEL_DECLARE_HANDLE(HMENU);
ORVEL_DECLARE_HANDLE(HINSTANCE);
ORVEL_DECLARE_HANDLE(HDC);
ORVEL_DECLARE_HANDLE(HBRUSH);
ORVEL_DECLARE_HANDLE(HFONT);
ORVEL_DECLARE_HANDLE(HICON);
ORVEL_DECLARE_HANDLE(HCURSOR);
#undef ORVEL_DECLARE_HANDLE
using HMODULE = HINSTANCE;

#ifndef TRUE
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
#endif

// A colour as 0x00BBGGRR.
constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(uint8_t(r)) | (COLORREF(uint8_t(g)) << 8) | (COLORREF(uint8_t(b)) << 16);
}
constexpr int GetRValue(COLORREF c) { return int(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 0xFF); }

constexpr WORD LOWORD(uintptr_t v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return DWORD(lo) | (DWORD(hi) << 16); }

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool operator==(const RECT&) const = default;
};
