#pragma once

#include "platform/qt/GdiDefs.h"
#include "platform/qt/GdiObject.h"

#include <string>

class CDC;

// A font described by a LOGFONT. Faces the system names (宋体, 微软雅黑,
// Arial, System, MS Shell Dlg) are drawn with an installed CJK font; the
// height is in pixels as given, at a logical resolution of 96 DPI.
class CFont : public CGdiObject {
public:
    CFont() : CGdiObject(Kind::Font) {}

    BOOL CreateFontIndirect(const LOGFONT* font);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight,
                    BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                    BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                    const char* face);
    // A font of `pointSize` tenths of a point at 96 DPI (120 gives -16 pixels).
    BOOL CreatePointFont(int pointSize, const char* face, CDC* dc = nullptr);
    BOOL DeleteObject() override;

    int GetLogFont(LOGFONT* font) const;
    const LOGFONT& GetLogFont() const { return m_font; }

    // What WM_SETFONT carries; null for a font not created.
    operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT font) { return static_cast<CFont*>(FromAnyHandle(font)); }

private:
    LOGFONT m_font;
};
