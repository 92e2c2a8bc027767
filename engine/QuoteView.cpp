/*
 * Gives a pane its common behaviour: buffered painting, a tips countdown, and the passing of keys,
 * wheel and commands up to the parent. WindowProc sees messages first and decides whether they go
 * to the parent at once or through the usual handlers. An attached split takes over painting,
 * layout and separator dragging, and follows m_visible. Focus travels both ways: SetFocus reports
 * the pane to its parent, and OnSetFocus hands the focus down to the child last reported.
 */
#include "engine/QuoteView.h"

#include "engine/Command.h"
#include "engine/Split.h"
#include "engine/Style.h"
#include "platform/core/Cursor.h"
#include "platform/core/Rect.h"
#include "platform/qt/DC.h"
#include "platform/qt/Graphics.h"
#include "platform/qt/PaintDC.h"

#include <cmath>

namespace {

// The command a pane sends its parent when it takes the focus, and the one
// that switches layout-edit mode for a tree of panes.
const char* const ACTIVATE_COMMAND = "激活窗口";
const char* const EDIT_MODE_COMMAND = "定制编辑";
const char* const EDIT_MODE_ON = "true";

// Where a pane takes its look from in the scheme.
const char* const STYLE_GROUP = "默认";
const char* const BORDER_ITEM = "边框";
const char* const TEXT_ITEM = "文本";
const char* const BACKGROUND_ITEM = "背景";

const char* const UNDRAWN_TEXT = "本功能没实现";
constexpr int UNDRAWN_TEXT_POS = 16;

// A key message's lParam from the handler's arguments: the repeat count in
// the low word, scan code and flags in the high word.
LPARAM KeyData(UINT repeat, UINT flags)
{
    // A repeat of 1 with flags 0x1E gives 0x001E0001.
    return LPARAM(MAKELONG(WORD(repeat), WORD(flags)));
}

// A star's inner points lie at this share of its radius.
constexpr double STAR_INNER_RATIO = 0.393;
constexpr double RADIANS_PER_DEGREE = 0.017453292519943278;
// Five tips and five inner corners alternate; 10 steps of 36 degrees close the circle.
constexpr int STAR_POINTS = 10;
constexpr int STAR_STEP_DEGREES = 36;

}

IMPLEMENT_DYNCREATE(CQuoteView, CWnd)

CQuoteView::CQuoteView() = default;

CQuoteView::~CQuoteView()
{
    // Pending requests are withdrawn so that no reply is delivered to a pane that is gone.
    CancelAllRequest();
}

BOOL CQuoteView::Create(DWORD style, CWnd* parent)
{
    // The window starts with an empty rectangle, and DrawBuffered paints nothing until it is given
    // a size.
    return CWnd::Create(nullptr, nullptr, style, CRect(0, 0, 0, 0), parent, 0);
}

void CQuoteView::OnDraw(CDC& dc)
{
    dc.TextOut(UNDRAWN_TEXT_POS, UNDRAWN_TEXT_POS, UNDRAWN_TEXT);
}

void CQuoteView::OnTipsTimer()
{
}

int CQuoteView::OnCommandEx(void* sender, CCommand* command)
{
    return CCommand::PassToParent(this, sender, command);
}

void CQuoteView::RequestData()
{
}

void CQuoteView::OnReply(CRequest*)
{
}

BOOL CQuoteView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CWnd::PreCreateWindow(cs);
}

void CQuoteView::PostNcDestroy()
{
    // The pane frees itself with its window, so it must be created with new, and nobody may use
    // the pointer once the window is destroyed.
    delete this;
}

LRESULT CQuoteView::PassToParent(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* parent = GetParent();
    return parent ? parent->SendMessage(message, wParam, lParam) : 0;
}

// Breaks message loops between pane and parent. The first entry runs the pane's own handler, which
// passes the message up; if the parent sends it back down meanwhile, the flag is still set and the
// second entry goes to the parent instead of starting the handler again. Keys down, keys up and
// the wheel have a flag each, so handling one does not block another.
LRESULT CQuoteView::Guarded(bool& guard, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (guard)
        return PassToParent(message, wParam, lParam);
    guard = true;
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    guard = false;
    return result;
}

LRESULT CQuoteView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR:
    case WM_IME_COMPOSITION:
        return PassToParent(message, wParam, lParam);
    case WM_KEYDOWN:
        return Guarded(m_keyDownProced, message, wParam, lParam);
    case WM_KEYUP:
        return Guarded(m_keyUpProced, message, wParam, lParam);
    case WM_MOUSEWHEEL:
        return Guarded(m_wheelProced, message, wParam, lParam);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        if (m_editMode)
            return PassToParent(message, wParam, lParam);
        break;
    // The sender's window travels in wParam and the command in lParam, both as plain pointers, so
    // the message must be sent and not posted.
    case WM_VIEW_COMMAND: {
        if (!wParam || !lParam)
            return 1;
        auto* sender = reinterpret_cast<CWnd*>(wParam);
        auto* command = reinterpret_cast<CCommand*>(lParam);
        const bool fromParent = sender == GetParent();
        if (fromParent && command->m_name == EDIT_MODE_COMMAND) {
            m_editMode = command->m_value.GetText() == EDIT_MODE_ON;
            // The relay names this pane as sender, because a child obeys the switch only when it
            // comes from its own parent. Each child pane then relays it to its own descendants in
            // the same way.
            SendMessageToDescendants(WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(static_cast<CWnd*>(this)), lParam,
                                     TRUE);
            return 1;
        }
        // There is no return here: the activation is noted and still goes on to OnCommandEx.
        if (!fromParent && command->m_name == ACTIVATE_COMMAND)
            m_activeChild = sender->GetSafeHwnd();
        return OnCommandEx(sender, command);
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CWnd* CQuoteView::GetActiveChild() const
{
    // Keeping the handle and looking it up on each call avoids holding a pointer to a pane that
    // may have deleted itself. The pane itself is ruled out, or OnSetFocus would hand the focus to
    // itself.
    CWnd* child = m_activeChild ? CWnd::FromHandle(m_activeChild) : nullptr;
    return child && child != this ? child : nullptr;
}

CWnd* CQuoteView::SetFocus()
{
    if (CWnd* parent = GetParent()) {
        // The parent hears of the activation before the focus moves. The command may live on the
        // stack because SendMessage returns only after it is handled.
        CCommand command(ACTIVATE_COMMAND, CCmdVal(), "");
        parent->SendMessage(WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(static_cast<CWnd*>(this)),
                            reinterpret_cast<LPARAM>(&command));
    }
    return CWnd::SetFocus();
}

BOOL CQuoteView::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    // The flag alone decides: a call without SWP_SHOWWINDOW counts the pane as hidden and hides
    // its split, so a caller that merely moves a visible pane must pass it too.
    m_visible = (flags & SWP_SHOWWINDOW) ? 1 : 0;
    ShowSplit(m_visible != 0);
    return CWnd::SetWindowPos(insertAfter, x, y, cx, cy, flags);
}

void CQuoteView::SetTipsTimer()
{
    SetTimer(TIPS_TIMER_ID, TIPS_TIMER_MS);
}

CSize CQuoteView::GetFontSize(CFont* font, const std::string& text)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    // Empty text is measured as one Chinese character, which still yields a usable line height.
    // Without a font the context's default one is measured.
    const SIZE size = dc.GetTextExtent(text.empty() ? std::string("字") : text);
    if (old)
        dc.SelectObject(old);
    return CSize(size.cx, size.cy);
}

void CQuoteView::DrawPentacleInSquare(CDC* dc, int size, COLORREF colour, CPoint& corner, int fill)
{
    if (!dc)
        return;
    const int radius = size / 2;
    const int cx = corner.x + radius;
    const int cy = corner.y + radius;
    POINT points[STAR_POINTS];
    for (int i = 0; i < STAR_POINTS; ++i) {
        // The angle starts at the top and runs clockwise, since y is subtracted. With size 100 the
        // radius is 50: point 0 lies 50 above the centre, and point 1, at 36 degrees and 19.65
        // out, lies 12 right and 16 up.
        const double angle = STAR_STEP_DEGREES * i * RADIANS_PER_DEGREE;
        const double rho = (i % 2 == 0) ? radius : radius * STAR_INNER_RATIO;
        points[i].x = cx + static_cast<LONG>(std::trunc(std::sin(angle) * rho + 0.5));
        points[i].y = cy - static_cast<LONG>(std::trunc(std::cos(angle) * rho + 0.5));
    }
    CGraphics graphics(dc);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    graphics.DrawPolygon(colour, 1.0f, points, STAR_POINTS);
    if (fill)
        graphics.FillPolygon(colour, points, STAR_POINTS);
}

int CQuoteView::SendCommand(CWnd* window, CCommand* command)
{
    return CCommand::SendTo(window, this, command);
}

int CQuoteView::OnCreate(CREATESTRUCT* cs)
{
    return CWnd::OnCreate(cs) == -1 ? -1 : 0;
}

BOOL CQuoteView::OnEraseBkgnd(CDC*)
{
    // Painting is double-buffered; erasing would only flicker.
    return TRUE;
}

void CQuoteView::OnPaint()
{
    CPaintDC dc(this);
    if (m_split) {
        // With a tree the panes paint themselves; only the separators are ours.
        m_split->OnPaint(&dc);
        return;
    }
    CRect client;
    GetClientRect(&client);
    DrawBuffered(&dc, client);
}

void CQuoteView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    PassToParent(WM_KEYDOWN, key, KeyData(repeat, flags));
}

void CQuoteView::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    PassToParent(WM_KEYUP, key, KeyData(repeat, flags));
}

void CQuoteView::OnChar(UINT ch, UINT repeat, UINT flags)
{
    PassToParent(WM_CHAR, ch, KeyData(repeat, flags));
}

void CQuoteView::OnSysKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Alt combinations reach the parent as plain key-downs.
    PassToParent(WM_KEYDOWN, key, KeyData(repeat, flags));
    // The original message still gets its default handling, so the system's own Alt keys keep
    // working.
    Default();
}

BOOL CQuoteView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    CWnd* parent = GetParent();
    if (!parent)
        return BOOL(Default());
    // The raw parameters of the message in progress are passed on, so the parent sees the same
    // keys, delta and screen position.
    const MSG* message = GetCurrentMessage();
    return BOOL(parent->SendMessage(WM_MOUSEWHEEL, message->wParam, message->lParam));
}

int CQuoteView::OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message)
{
    const int result = CWnd::OnMouseActivate(topParent, hitTest, message);
    SetFocus();
    return result;
}

void CQuoteView::OnSetFocus(CWnd* oldWnd)
{
    if (CWnd* child = GetActiveChild()) {
        // The qualified call skips the pane's own SetFocus, which would send this window another
        // activation command.
        child->CWnd::SetFocus();
        return;
    }
    CWnd::OnSetFocus(oldWnd);
}

void CQuoteView::OnMouseMove(UINT flags, CPoint point)
{
    // Windows also sends mouse moves when the pointer has not moved; restarting the count on those
    // would keep the tip from ever coming.
    if (point.x != m_lastMouse.x || point.y != m_lastMouse.y) {
        m_tipsCounter = 0;
        m_lastMouse = point;
    }
    if (m_split)
        m_split->OnMouseMove(flags, point);
    CWnd::OnMouseMove(flags, point);
}

// Moves a point in the border band to just outside that side and leaves other points alone. With a
// margin of 3 and a client area 200 wide, x = 1 becomes -1 and x = 198 becomes 200, which is
// already outside because the right edge is exclusive. Left and right are tried first, so a corner
// counts as a side edge.
bool CQuoteView::PointOnEdge(CPoint& point) const
{
    const int margin = CSplit::GetInstance()->GetHitMargin();
    CRect client;
    GetClientRect(&client);
    if (point.x < client.left + margin)
        point.x = client.left - 1;
    else if (point.x >= client.right - margin)
        point.x = client.right;
    else if (point.y < client.top + margin)
        point.y = client.top - 1;
    else if (point.y >= client.bottom - margin)
        point.y = client.bottom;
    else
        return false;
    return true;
}

void CQuoteView::OnLButtonDown(UINT flags, CPoint point)
{
    m_tipsCounter = TIPS_IDLE;
    // The hit test gets a copy, so the split's button handler receives the point as it came.
    CPoint hit = point;
    if (m_split && m_split->OnHit(hit)) {
        m_split->OnLButtonDown(flags, point);
        return;
    }
    // A press on the border of a pane whose parent draws a resize cursor
    // there belongs to the parent's separator: hand it over, just outside.
    CPoint moved = point;
    CWnd* parent = GetParent();
    const int cursor = core::cursor::CursorId(::GetCursor());
    if (parent && PointOnEdge(moved) && (cursor == IDC_SIZEWE || cursor == IDC_SIZENS)) {
        // The point goes through screen coordinates to reach the parent's. The pointer is moved
        // along with it, so that the parent finds it over the separator too.
        ClientToScreen(&moved);
        ::SetCursorPos(moved.x, moved.y);
        parent->ScreenToClient(&moved);
        // Each coordinate is cut to 16 bits; -1 travels as 0xFFFF and is read back as a signed
        // value.
        parent->PostMessage(WM_LBUTTONDOWN, flags, LPARAM(MAKELONG(WORD(moved.x), WORD(moved.y))));
        return;
    }
    CWnd::OnLButtonDown(flags, point);
}

void CQuoteView::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_split)
        m_split->OnLButtonUp(flags, point);
    CWnd::OnLButtonUp(flags, point);
}

BOOL CQuoteView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (m_split && m_split->OnSetCursor(wnd, hitTest, message))
        return TRUE;
    CWnd* parent = GetParent();
    POINT screen;
    if (parent && ::GetCursorPos(&screen)) {
        CPoint point(screen.x, screen.y);
        ScreenToClient(&point);
        CRect client;
        GetClientRect(&client);
        const int margin = CSplit::GetInstance()->GetHitMargin();
        // The same band as in PointOnEdge. The two must agree, because OnLButtonDown hands a press
        // over only where the parent has already set its resize cursor.
        const bool nearEdge = point.x < client.left + margin || point.x >= client.right - margin
            || point.y < client.top + margin || point.y >= client.bottom - margin;
        if (nearEdge) {
            // The parent's own handle is passed as the window under the pointer, so the parent
            // treats the spot as its own.
            const LRESULT answer = parent->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(parent->GetSafeHwnd()),
                                                       LPARAM(MAKELONG(WORD(hitTest), WORD(message))));
            return answer ? TRUE : FALSE;
        }
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CQuoteView::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (m_split) {
        CRect area(0, 0, cx, cy);
        m_split->RecalcLayout(area);
    }
}

void CQuoteView::OnMouseLeave()
{
    m_tipsCounter = TIPS_IDLE;
    if (m_split)
        m_split->OnMouseLeave();
    CWnd::OnMouseLeave();
}

void CQuoteView::ShowSplit(bool show)
{
    if (m_split)
        m_split->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CQuoteView::SetSplit(CSplit* tree)
{
    // The old tree is only hidden, not deleted. Passing null detaches it, and OnPaint goes back to
    // DrawBuffered.
    if (m_split && m_visible)
        m_split->ShowWindow(SW_HIDE);
    m_split = tree;
    if (m_split)
        m_split->PlaceIn(this, m_visible);
}

void CQuoteView::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu)
{
    m_tipsCounter = TIPS_IDLE;
    CWnd::OnInitMenuPopup(popup, index, sysMenu);
}

void CQuoteView::OnTimer(UINT_PTR id)
{
    if (id != TIPS_TIMER_ID) {
        CWnd::OnTimer(id);
        return;
    }
    // The counter rests at idle until the mouse moves again.
    if (m_tipsCounter >= TIPS_IDLE)
        return;
    if (++m_tipsCounter == TIPS_TICKS) {
        // Set to idle before the call, so one rest of the mouse brings one tip and OnTipsTimer may
        // itself restart the count.
        m_tipsCounter = TIPS_IDLE;
        OnTipsTimer();
    }
}

void CQuoteView::OnShowWindow(BOOL show, UINT status)
{
    // The status is zero when ShowWindow was called directly; the base handler runs only for the
    // other causes, while the visibility is recorded for both.
    if (status)
        CWnd::OnShowWindow(show, status);
    m_visible = show ? 1 : 0;
    ShowSplit(m_visible != 0);
}

void CQuoteView::OnGetMinMaxInfo(MINMAXINFO* info)
{
    if (m_split) {
        m_split->OnGetMinMaxInfo(info);
        return;
    }
    // The least size applies to panes without a split and is scaled to the screen's DPI.
    const int side = CStyle::_DpiAdj(MIN_TRACK_SIZE);
    info->ptMinTrackSize.x = side;
    info->ptMinTrackSize.y = side;
}

void CQuoteView::DrawBuffered(CDC* target, const RECT& client)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (!target || width <= 0 || height <= 0)
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(target))
        return;
    CBitmap bitmap;
    // The bitmap is made for the target and not for the memory context, which starts with a
    // monochrome bitmap and would give a monochrome copy.
    if (!bitmap.CreateCompatibleBitmap(target, width, height))
        return;
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);

    memory.SetBkMode(TRANSPARENT);
    CPen pen(PS_SOLID, 1, CStyle::GetColor(STYLE_GROUP, BORDER_ITEM));
    CBrush brush(CStyle::GetColor(STYLE_GROUP, BACKGROUND_ITEM));
    CPen* oldPen = memory.SelectObject(&pen);
    CFont* font = CStyle::GetFont(STYLE_GROUP, TEXT_ITEM);
    CFont* oldFont = font ? memory.SelectObject(font) : nullptr;
    CBrush* oldBrush = memory.SelectObject(&brush);

    // OnDraw works from 0,0 whatever the client rectangle's origin; the final copy shifts the
    // picture into place.
    const CRect area(0, 0, width, height);
    memory.FillRect(&area, &brush);
    OnDraw(memory);

    // The old objects go back because GDI cannot delete one that is still selected, and brush, pen
    // and bitmap are destroyed before the memory context. The bitmap is put back last, as the copy
    // to the target still reads from it.
    if (oldBrush)
        memory.SelectObject(oldBrush);
    if (oldFont)
        memory.SelectObject(oldFont);
    if (oldPen)
        memory.SelectObject(oldPen);
    target->BitBlt(client.left, client.top, width, height, &memory, 0, 0, SRCCOPY);
    if (oldBitmap)
        memory.SelectObject(oldBitmap);
}
