/*
 * Gives the Win32 class names and style bits of controls and dialogs, to be combined into a
 * window's style word or tested against one. The low bits belong to the window class, so one
 * number has several meanings: 0x0001 is BS_DEFPUSHBUTTON on a button, ES_CENTER on an edit and
 * LVS_REPORT on a list view. A style therefore has to be read together with its class. Some values
 * are single flags for a bit test, while others are numbered kinds that must be masked out and
 * compared whole.
 */
#pragma once

// Style bits of the standard controls, with the values the system's code
// and dialog templates use and test.

#include "platform/core/WindowStyles.h"

// Window classes.
constexpr const char* WC_BUTTON = "Button";
constexpr const char* WC_EDIT = "Edit";
constexpr const char* WC_STATIC = "Static";
constexpr const char* WC_COMBOBOX = "ComboBox";
constexpr const char* WC_LISTBOX = "ListBox";
constexpr const char* WC_LISTVIEW = "SysListView32";
constexpr const char* WC_TREEVIEW = "SysTreeView32";
constexpr const char* WC_TABCONTROL = "SysTabControl32";
constexpr const char* UPDOWN_CLASS = "msctls_updown32";
constexpr const char* DATETIMEPICK_CLASS = "SysDateTimePick32";
constexpr const char* RICHEDIT_CLASS = "RichEdit20A";
constexpr const char* WC_DIALOG = "#32770";

// Buttons: the low four bits are the kind.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
// Mask with BS_TYPEMASK before comparing: BS_AUTORADIOBUTTON (0x0009) contains the bit of
// BS_DEFPUSHBUTTON (0x0001), so a plain bit test would confuse the two.
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_LEFTTEXT = 0x0020;
constexpr DWORD BS_LEFT = 0x0100;
constexpr DWORD BS_RIGHT = 0x0200;
// Both side bits together, 0x0100 | 0x0200, so test for centring before either side alone.
constexpr DWORD BS_CENTER = 0x0300;
constexpr DWORD BS_MULTILINE = 0x2000;
constexpr DWORD BS_FLAT = 0x8000;

// Edits.
constexpr DWORD ES_LEFT = 0x0000;
// ES_LEFT is zero and cannot be found by a bit test; an edit is left-aligned when neither this bit
// nor ES_RIGHT is set.
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

// Statics: the low five bits are the kind.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_BLACKRECT = 0x0004;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
constexpr DWORD SS_ETCHEDHORZ = 0x0010;
constexpr DWORD SS_ETCHEDVERT = 0x0011;
constexpr DWORD SS_ETCHEDFRAME = 0x0012;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_CENTERIMAGE = 0x0200;
constexpr DWORD SS_SUNKEN = 0x1000;

// Combo boxes.
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
// Contains the bits of both kinds above, so style & CBS_DROPDOWN is also non-zero here; compare
// style & CBS_TYPEMASK.
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_TYPEMASK = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_UPPERCASE = 0x2000;
constexpr DWORD CBS_LOWERCASE = 0x4000;

// List boxes.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
// LBS_NOTIFY | LBS_SORT (0x0003) plus the general window styles WS_VSCROLL (0x00200000) and
// WS_BORDER (0x00800000).
constexpr DWORD LBS_STANDARD = 0x00A00003;

// List views.
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_OWNERDATA = 0x1000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;
// The LVS_EX_ values form a separate word, set by a list view message and not at creation. In the
// window style, 0x0004 would mean LVS_SINGLESEL instead of check boxes.
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

// Tree views.
constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_TRACKSELECT = 0x0200;
constexpr DWORD TVS_FULLROWSELECT = 0x1000;
constexpr DWORD TVS_NOHSCROLL = 0x8000;

// Tab controls.
constexpr DWORD TCS_BOTTOM = 0x0002;
constexpr DWORD TCS_BUTTONS = 0x0100;
constexpr DWORD TCS_FIXEDWIDTH = 0x0400;

// Up-down controls.
constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

// Date-time pickers.
constexpr DWORD DTS_SHORTDATEFORMAT = 0x0000;
constexpr DWORD DTS_UPDOWN = 0x0001;
constexpr DWORD DTS_SHOWNONE = 0x0002;
constexpr DWORD DTS_LONGDATEFORMAT = 0x0004;
// Includes the DTS_UPDOWN bit (0x0009 = 0x0008 | 0x0001), so a test for DTS_UPDOWN also succeeds
// on a time picker.
constexpr DWORD DTS_TIMEFORMAT = 0x0009;
constexpr DWORD DTS_RIGHTALIGN = 0x0020;

// Dialogs.
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;
