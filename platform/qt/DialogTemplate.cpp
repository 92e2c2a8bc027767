#include "platform/qt/DialogTemplate.h"

#include "platform/qt/ControlStyles.h"
#include "platform/qt/FontFaces.h"

#include <QFontMetricsF>

#include <strings.h>

#include <cmath>
#include <cstdlib>

namespace {

// Logical resolution and points per inch: font points to pixels.
constexpr int kLogicalDpi = 96;
constexpr int kPointsPerInch = 72;
// Dialog units per base unit: four across, eight down.
constexpr int kUnitsPerBaseX = 4;
constexpr int kUnitsPerBaseY = 8;

// Base units the original system gets at 96 DPI for the template fonts in
// use. 宋体 9 and MS Shell Dlg 8 are the well-known values; MS Shell Dlg 9 and
// 微软雅黑 10 follow from those faces' metrics (average Latin width and cell
// height at 12 and 13 pixels).
struct KnownBaseUnits {
    const char* face;
    int pointSize;
    int cx;
    int cy;
};
const KnownBaseUnits kKnownBaseUnits[] = {
    {"宋体", 9, 6, 12},
    {"SimSun", 9, 6, 12},
    {"MS Shell Dlg", 8, 6, 13},
    {"MS Shell Dlg 2", 8, 6, 13},
    {"MS Shell Dlg", 9, 7, 14},
    {"MS Shell Dlg 2", 9, 7, 14},
    {"微软雅黑", 10, 8, 17},
    {"Microsoft YaHei", 10, 8, 17},
};

// a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    long long n = (long long)a * b;
    long long q = (std::llabs(n) + std::llabs((long long)c) / 2) / std::llabs((long long)c);
    return int(((n < 0) != (c < 0)) ? -q : q);
}

int PixelHeight(int pointSize)
{
    return MulDiv(pointSize, kLogicalDpi, kPointsPerInch);
}

// For a face not in the table: measured on the face that draws it, the way
// the original measures (average width of the 52 Latin letters, rounded;
// cell height).
SIZE MeasureBaseUnits(const std::string& face, int pointSize)
{
    LOGFONT lf;
    lf.lfHeight = -PixelHeight(pointSize);
    lf.SetFaceName(face.c_str());
    if (!qtbridge::FontFaces::CanRender()) {
        // A fixed-pitch CJK face: half the height wide.
        int pixels = PixelHeight(pointSize);
        return SIZE{std::max(1, pixels / 2), std::max(1, pixels)};
    }
    QFontMetricsF metrics(qtbridge::FontFaces::ToQFont(lf));
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    qreal width = metrics.horizontalAdvance(letters);
    LONG cx = LONG((std::lround(width) / 26 + 1) / 2);
    LONG cy = LONG(std::lround(metrics.ascent()) + std::lround(metrics.descent()));
    return SIZE{std::max<LONG>(cx, 1), std::max<LONG>(cy, 1)};
}

} // namespace

TDialogItem TDialogItem::Control(UINT id, const std::string& text, const std::string& kind, DWORD style, int x,
                                 int y, int cx, int cy, DWORD exStyle)
{
    TDialogItem item;
    item.id = id;
    item.kind = kind;
    item.text = text;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.style = style;
    item.exStyle = exStyle;
    return item;
}

TDialogItem TDialogItem::LText(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more)
{
    return Control(id, text, WC_STATIC, SS_LEFT | WS_GROUP | more, x, y, cx, cy);
}

TDialogItem TDialogItem::CText(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more)
{
    return Control(id, text, WC_STATIC, SS_CENTER | WS_GROUP | more, x, y, cx, cy);
}

TDialogItem TDialogItem::RText(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more)
{
    return Control(id, text, WC_STATIC, SS_RIGHT | WS_GROUP | more, x, y, cx, cy);
}

TDialogItem TDialogItem::EditText(UINT id, int x, int y, int cx, int cy, DWORD more)
{
    return Control(id, "", WC_EDIT, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | more, x, y, cx, cy);
}

TDialogItem TDialogItem::PushButton(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more)
{
    return Control(id, text, WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP | more, x, y, cx, cy);
}

TDialogItem TDialogItem::DefPushButton(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more)
{
    return Control(id, text, WC_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP | more, x, y, cx, cy);
}

TDialogItem TDialogItem::CheckBox(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more)
{
    return Control(id, text, WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP | more, x, y, cx, cy);
}

TDialogItem TDialogItem::RadioButton(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more)
{
    return Control(id, text, WC_BUTTON, BS_AUTORADIOBUTTON | more, x, y, cx, cy);
}

TDialogItem TDialogItem::GroupBox(UINT id, const std::string& text, int x, int y, int cx, int cy, DWORD more)
{
    return Control(id, text, WC_BUTTON, BS_GROUPBOX | more, x, y, cx, cy);
}

TDialogItem TDialogItem::ComboBox(UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return Control(id, "", WC_COMBOBOX, style | WS_VSCROLL | WS_TABSTOP, x, y, cx, cy);
}

TDialogItem TDialogItem::ListBox(UINT id, int x, int y, int cx, int cy, DWORD more)
{
    return Control(id, "", WC_LISTBOX, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | more, x, y, cx, cy);
}

CDialogTemplate::CDialogTemplate(UINT id_, int cx_, int cy_, const std::string& face_, int pointSize_,
                                 DWORD style_, const std::string& caption_)
    : id(id_), caption(caption_), cx(cx_), cy(cy_), style(style_), face(face_), pointSize(pointSize_)
{
}

CDialogTemplate& CDialogTemplate::Add(const TDialogItem& item)
{
    items.push_back(item);
    return *this;
}

const TDialogItem* CDialogTemplate::FindItem(UINT itemId) const
{
    for (const TDialogItem& item : items)
        if (item.id == itemId)
            return &item;
    return nullptr;
}

SIZE CDialogTemplate::BaseUnitsFor(const std::string& face, int pointSize)
{
    for (const KnownBaseUnits& known : kKnownBaseUnits)
        if (known.pointSize == pointSize && strcasecmp(known.face, face.c_str()) == 0)
            return SIZE{known.cx, known.cy};
    return MeasureBaseUnits(face, pointSize);
}

SIZE CDialogTemplate::GetBaseUnits() const
{
    return BaseUnitsFor(face, pointSize);
}

RECT CDialogTemplate::MapDialogRect(const RECT& units) const
{
    SIZE base = GetBaseUnits();
    return RECT{MulDiv(units.left, base.cx, kUnitsPerBaseX), MulDiv(units.top, base.cy, kUnitsPerBaseY),
                MulDiv(units.right, base.cx, kUnitsPerBaseX), MulDiv(units.bottom, base.cy, kUnitsPerBaseY)};
}

RECT CDialogTemplate::ItemRect(const TDialogItem& item) const
{
    // Position and size are converted apart, as the original places a
    // control by its origin and its extent.
    SIZE base = GetBaseUnits();
    int left = MulDiv(item.x, base.cx, kUnitsPerBaseX);
    int top = MulDiv(item.y, base.cy, kUnitsPerBaseY);
    return RECT{left, top, left + MulDiv(item.cx, base.cx, kUnitsPerBaseX),
                top + MulDiv(item.cy, base.cy, kUnitsPerBaseY)};
}

SIZE CDialogTemplate::GetPixelSize() const
{
    RECT r = MapDialogRect(RECT{0, 0, cx, cy});
    return SIZE{r.right, r.bottom};
}

int CDialogTemplate::GetFontHeight() const
{
    return -PixelHeight(pointSize);
}
