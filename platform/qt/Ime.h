#pragma once

// The input method as the system reads it: when the user finishes composing
// text, the focus window gets WM_IME_COMPOSITION with GCS_RESULTSTR, and the
// finished text (GBK) is read from the window's input context.

#include "platform/core/Types.h"

struct HIMC__;
using HIMC = HIMC__*;

constexpr DWORD GCS_COMPSTR = 0x0008;
constexpr DWORD GCS_RESULTSTR = 0x0800;

// The input context of a window; null when the window has none.
HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
// With GCS_RESULTSTR: the finished text in bytes, copied into `buffer` when
// it is given (`length` bytes at most, no terminator added); the byte count
// needed when `length` is 0. Other indexes give 0.
LONG ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD length);
