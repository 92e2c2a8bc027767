/*
 * Draws one fixed welcome line in the middle of the view, in the style's text colour; it keeps no
 * state of its own.
 */
#include "outside/lumeth/TradeHomePage.h"

#include "engine/Style.h"
#include "platform/core/Rect.h"
#include "platform/qt/DC.h"

namespace {

const char* const kStyleGroup = "默认";
const char* const kTextItem = "文本";

}

IMPLEMENT_DYNCREATE(CTradeHomePage, CQuoteView)

void CTradeHomePage::OnDraw(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    dc.SetTextColor(CStyle::GetColor(kStyleGroup, kTextItem));
    dc.DrawText(kWelcome, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
