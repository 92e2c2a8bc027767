#pragma once

// A device context: the drawing API windows and off-screen pictures are
// painted through. Coordinates are pixels with the origin at the top left of
// what the context covers (a window's client area, a window, a bitmap).
// Shapes follow the rules the system was written for: a filled rectangle
// covers [left, right) x [top, bottom), a line leaves out its last point,
// text is placed by the top left of its cell.

#include "platform/qt/Bitmap.h"
#include "platform/qt/Brush.h"
#include "platform/qt/Font.h"
#include "platform/qt/GdiDefs.h"
#include "platform/qt/Pen.h"

#include <memory>
#include <string>
#include <vector>

namespace qtbridge {
struct DCState;
class DCAccess;
}

// Text alignment of TextOut.
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory context: draws into the bitmap selected into it.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    HDC GetSafeHdc() { return IsValid() ? reinterpret_cast<HDC>(this) : nullptr; }
    static CDC* FromHandle(HDC dc) { return reinterpret_cast<CDC*>(dc); }
    bool IsValid() const;

    CGdiObject* SelectObject(CGdiObject* object);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectStockObject(int index);
    CFont* GetCurrentFont() const;

    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int SetROP2(int mode);
    int GetROP2() const;
    UINT SetTextAlign(UINT flags);

    // Fills and shapes.
    void FillSolidRect(const RECT& rect, COLORREF colour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    void FillRect(const RECT* rect, CBrush* brush);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT& rect) { return Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    BOOL Polygon(const POINT* points, int count);
    POINT MoveTo(int x, int y);
    POINT MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF colour);
    COLORREF GetPixel(int x, int y) const;

    // Text, in GBK.
    BOOL TextOut(int x, int y, const std::string& text);
    BOOL TextOut(int x, int y, const char* text, int length);
    // Returns the height of the text; with DT_CALCRECT only measures, widening
    // or heightening `rect` to fit.
    int DrawText(const std::string& text, RECT* rect, UINT format);
    int DrawText(const char* text, int length, RECT* rect, UINT format);
    SIZE GetTextExtent(const std::string& text) const;
    SIZE GetTextExtent(const char* text, int length) const;
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

    // Copies a rectangle of another context (memory or window) here.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                DWORD rop = SRCCOPY);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, DWORD rop = SRCCOPY);

    // Clipping, in this context's coordinates. SelectClipRgn(nullptr) goes
    // back to the whole area the context was given.
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT& rect) { return IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const RECT& rect) { return ExcludeClipRect(rect.left, rect.top, rect.right, rect.bottom); }
    int SelectClipRgn(std::nullptr_t);
    int GetClipBox(RECT* rect) const;
    // Whether any of the rectangle is inside the clip: a paint of part of a
    // window draws only what meets it.
    BOOL RectVisible(const RECT& rect) const;

    int SaveDC();
    BOOL RestoreDC(int saved);

    int GetDeviceCaps(int index) const;
    // Names of the font faces that can be drawn, in GBK: the faces the system
    // names and the installed families.
    std::vector<std::string> GetFontFaceNames() const;

protected:
    friend class qtbridge::DCAccess;
    std::unique_ptr<qtbridge::DCState> m_state;
};
