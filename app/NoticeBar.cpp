/*
 * Draws a centred clock that keeps no time of its own. The timer, which lives from OnCreate to
 * OnDestroy, only invalidates the window; the repaint reads the local time afresh, so a late tick
 * delays the display but adds no lasting error. Drawing and minimum size use the same style font.
 */
#include "app/NoticeBar.h"

#include "engine/Style.h"
#include "platform/core/Rect.h"
#include "platform/core/Time.h"
#include "platform/qt/DC.h"
#include "platform/qt/Font.h"

#include <ctime>

namespace {

const char* const STYLE_GROUP = "状态栏";
const char* const FONT_ITEM = "文本";
// The widest time the clock shows, for its width.
const char* const WIDEST_TIME = "00:00:00";
constexpr int WIDTH_MARGIN = 10;

} // namespace

std::string CNoticeBar::TimeText()
{
    struct tm local {};
    // Without a local time the text is empty, and OnDraw then shows no digits.
    if (!CTime::GetCurrentTime().GetLocalTm(&local))
        return {};
    // The format gives 8 characters plus the closing null, 9 of the 16 bytes.
    char text[16] = {};
    strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

int CNoticeBar::OnCreate(CREATESTRUCT* cs)
{
    if (CQuoteView::OnCreate(cs) == -1)
        return -1;
    SetTimer(CLOCK_TIMER_ID, CLOCK_TIMER_MS);
    return 0;
}

void CNoticeBar::OnTimer(UINT_PTR id)
{
    Invalidate();
    CQuoteView::OnTimer(id);
}

void CNoticeBar::OnDestroy()
{
    KillTimer(CLOCK_TIMER_ID);
    CQuoteView::OnDestroy();
}

void CNoticeBar::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CQuoteView::OnGetMinMaxInfo(info);
    if (!info)
        return;
    // Measured from a fixed text, so the minimum width does not change with the digits shown.
    const CSize size = GetFontSize(CStyle::GetFont(STYLE_GROUP, FONT_ITEM), WIDEST_TIME);
    info->ptMinTrackSize.x = size.cx + CStyle::_DpiAdj(WIDTH_MARGIN);
    info->ptMinTrackSize.y = size.cy;
}

void CNoticeBar::OnDraw(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    CFont* font = CStyle::GetFont(STYLE_GROUP, FONT_ITEM);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(CStyle::GetColor(STYLE_GROUP, FONT_ITEM));
    dc.DrawText(TimeText(), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old)
        dc.SelectObject(old);
}
