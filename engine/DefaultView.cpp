/*
 * Paints the view's name over a plain background, with background colour and font from the style
 * scheme and the text colour from the system. OnPaint only supplies the paint DC and the client
 * area to DrawName.
 */
#include "engine/DefaultView.h"

#include "engine/Style.h"
#include "platform/core/Rect.h"
#include "platform/qt/PaintDC.h"
#include "platform/qt/SysColors.h"

namespace {

const char* const STYLE_GROUP = "默认";
const char* const TEXT_ITEM = "文本";
const char* const BACKGROUND_ITEM = "背景";

}

IMPLEMENT_DYNCREATE(CDefaultView, CQuoteView)

void CDefaultView::DrawName(CDC* dc, const RECT& client)
{
    if (!dc)
        return;
    dc->FillSolidRect(client, CStyle::GetColor(STYLE_GROUP, BACKGROUND_ITEM));
    // Without a scheme font the text is drawn in the font the DC already holds.
    CFont* font = CStyle::GetFont(STYLE_GROUP, TEXT_ITEM);
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    RECT area = client;
    dc->DrawText(m_name, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Gives the DC its earlier font back, so the scheme's font does not stay selected in it.
    if (oldFont)
        dc->SelectObject(oldFont);
}

void CDefaultView::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawName(&dc, client);
}
