/*
 * Keeps the created state of drawing objects and serves the shared stock objects. GetStockObject
 * passes an index to FromStock, which picks a member of the one StockObjects built on first use.
 */
#include "platform/qt/GdiObject.h"

#include "platform/qt/Brush.h"
#include "platform/qt/Font.h"
#include "platform/qt/Pen.h"

// Clearing the handle is what lets CFont::CreateFontIndirect accept the object again; a repeated
// call returns FALSE.
BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    m_hObject = nullptr;
    return TRUE;
}

namespace {

// The stock objects, built on first use and kept for the process.
struct StockObjects {
    CBrush white, black, null;
    CPen whitePen, blackPen, nullPen;
    CFont guiFont;

    StockObjects()
    {
        white.CreateSolidBrush(RGB(255, 255, 255));
        black.CreateSolidBrush(RGB(0, 0, 0));
        null.CreateNullBrush();
        whitePen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        blackPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        nullPen.CreatePen(PS_NULL, 1, RGB(0, 0, 0));
        LOGFONT lf;
        // Negative, so the 12 pixels are character height and not cell height.
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.SetFaceName("MS Shell Dlg");
        guiFont.CreateFontIndirect(&lf);
    }
};

StockObjects& Stock()
{
    static StockObjects* objects = new StockObjects;  // never destroyed: used until exit
    return *objects;
}

} // namespace

CGdiObject* CGdiObject::FromStock(int index)
{
    StockObjects& s = Stock();
    switch (index) {
    case WHITE_BRUSH: return &s.white;
    case BLACK_BRUSH: return &s.black;
    case NULL_BRUSH: return &s.null;
    case WHITE_PEN: return &s.whitePen;
    case BLACK_PEN: return &s.blackPen;
    case NULL_PEN: return &s.nullPen;
    case DEFAULT_GUI_FONT: return &s.guiFont;
    // An index not listed above gives null, which GetStockObject passes on as a null handle.
    default: return nullptr;
    }
}

HGDIOBJ GetStockObject(int index)
{
    // The pointer becomes void* from CGdiObject*, the type FromAnyHandle casts back to.
    return CGdiObject::FromStock(index);
}
