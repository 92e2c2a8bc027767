#pragma once

// Keyboard accelerator tables: chords that turn into WM_COMMAND before the
// key reaches any window. A program keeps its tables as data and makes a
// handle from them; the loop's pre-translation asks TranslateAccelerator.

#include "platform/core/Messages.h"
#include "platform/core/Types.h"

#include <vector>

// ACCEL::fVirt flags.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};

struct HACCEL__;
using HACCEL = HACCEL__*;

// A table of copies of the entries; null for an empty or missing list.
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// A key-down (plain or with Alt) whose key and Shift, Ctrl and Alt state is
// exactly an entry's chord sends WM_COMMAND (the entry's id, 1 for "from an
// accelerator") to the window and is reported translated (nonzero); the
// caller then drops the message. Virtual-key entries only.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);

namespace core {
// The entries of a table; empty for null.
std::vector<ACCEL> AcceleratorEntries(HACCEL table);
}  // namespace core
