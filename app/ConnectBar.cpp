/*
 * Shows the quote connection's state as three signal bars and a text. Notices on QUOTE_STATE_TOPIC
 * arrive in OnReply, which refreshes m_site and asks the parent for a new layout, because the
 * wanted width depends on the text. OnGetMinMaxInfo and OnDraw both work from m_site.m_name, so
 * measuring and painting agree. A click creates the connection view at the clicked point.
 */
#include "app/ConnectBar.h"

#include "engine/AlterRequest.h"
#include "engine/Command.h"
#include "engine/QuoteComm.h"
#include "engine/QuoteServer.h"
#include "engine/Style.h"
#include "platform/core/Rect.h"
#include "platform/qt/DC.h"
#include "platform/qt/Font.h"

#include <string>

namespace {

const char* const STYLE_GROUP = "状态栏";
const char* const FONT_ITEM = "文本";
const char* const SIGNAL_ITEM = "有信号";
const char* const NO_SIGNAL_ITEM = "无信号";

const char* const CONNECTING_TEXT = "连接中...";
const char* const RELAYOUT_COMMAND = "重排";
// The connection view and the command that makes it check the connection.
const char* const CONNECTION_VIEW = "通讯";
const char* const CHECK_COMMAND = "检测";

// The text starts right of the signal icon; the width adds its room.
constexpr int ICON_ROOM = 20;

} // namespace

CConnectBar::CConnectBar()
{
    // Gives the bar a text, and so a sensible width, before the first notice comes in.
    m_site.m_name = CONNECTING_TEXT;
}

int CConnectBar::OnCreate(CREATESTRUCT* cs)
{
    if (CQuoteView::OnCreate(cs) == -1)
        return -1;
    CommitRequest(new CAlterRequest(QUOTE_STATE_TOPIC));
    return 0;
}

void CConnectBar::OnReply(CRequest* request)
{
    if (!request || request->m_name != QUOTE_STATE_TOPIC)
        return;
    CQuoteComm* comm = CQuoteComm::GetInstance();
    // When no site is connected, the state message takes the place of the site name.
    if (!comm->GetConnectedSite(m_site))
        m_site.m_name = comm->GetConnectedStateMsg();
    Invalidate();
    if (CWnd* parent = GetParent()) {
        // The parent asks for the bar's size again during its layout; a repaint alone would keep
        // the old width for a longer or shorter name.
        CCommand command(RELAYOUT_COMMAND, CCmdVal(), "");
        SendCommand(parent, &command);
    }
}

void CConnectBar::OnLButtonDown(UINT flags, CPoint point)
{
    CPoint screen = point;
    // The command carries screen coordinates, x first and then y.
    ClientToScreen(&screen);
    CCommand command(CHECK_COMMAND, CCmdVal(), "");
    command.m_params.push_back(std::to_string(screen.x));
    command.m_params.push_back(std::to_string(screen.y));
    // The view looks after itself; every click makes a new one.
    CViewFactory::CreateSubView(CONNECTION_VIEW, this, &command, 0);
    CQuoteView::OnLButtonDown(flags, point);
}

void CConnectBar::OnMouseMove(UINT flags, CPoint point)
{
    CQuoteComm* comm = CQuoteComm::GetInstance();
    // Refreshes the stored text without a repaint or a new layout.
    if (!comm->GetConnectedSite(m_site))
        m_site.m_name = comm->GetConnectedStateMsg();
    CQuoteView::OnMouseMove(flags, point);
}

void CConnectBar::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CQuoteView::OnGetMinMaxInfo(info);
    if (!info)
        return;
    const CSize unit = GetFontSize(CStyle::GetFont(STYLE_GROUP, FONT_ITEM), "字");
    // Each byte counts as half the width of 字, which suits GBK, where a Chinese character takes
    // two bytes. A name of 8 bytes with a unit 16 wide gives 9 * 16 / 2 + 20 = 92; the extra byte
    // leaves half a character of slack.
    info->ptMinTrackSize.x = int(m_site.m_name.size() + 1) * unit.cx / 2 + ICON_ROOM;
    info->ptMinTrackSize.y = unit.cy;
}

void CConnectBar::OnDraw(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    CFont* font = CStyle::GetFont(STYLE_GROUP, FONT_ITEM);
    const CSize unit = GetFontSize(font, "字");
    const int cy = unit.cy;

    const bool connected = CQuoteComm::GetInstance()->GetConnectedSite(m_site) != FALSE;
    const COLORREF signal = CStyle::GetColor(STYLE_GROUP, connected ? SIGNAL_ITEM : NO_SIGNAL_ITEM);
    // Three bars of rising height, like a signal meter.
    const int bottom = client.top + cy;
    // With a client height and cy of 20, the tops are 10, 5 and 0 and the shared bottom is 20, so
    // the bars are 10, 15 and 20 high.
    const CRect bars[] = {
        CRect(5, client.bottom + cy / 2 - cy, client.left + 9, bottom),
        CRect(10, client.bottom + cy / 4 - cy, client.left + 14, bottom),
        CRect(15, client.bottom - cy, client.left + 19, bottom),
    };
    for (const CRect& bar : bars)
        if (bar.top < bar.bottom)
            dc.FillSolidRect(bar, signal);

    CFont* old = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(CStyle::GetColor(STYLE_GROUP, FONT_ITEM));
    CRect text = client;
    text.left = client.left + ICON_ROOM;
    dc.DrawText(m_site.m_name, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The caller's DC gets its own font back; old is null when no font was selected.
    if (old)
        dc.SelectObject(old);
}
