#include "engine/Split.h"

#include "engine/Style.h"

#include "platform/core/Cursor.h"
#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"
#include "platform/qt/DC.h"
#include "platform/qt/WindowDC.h"


#include <algorithm>

namespace {

constexpr int kHitMarginPixels = 2;   // extra band around a separator that still counts as a hit
constexpr int kSeparatorPixels = 1;
constexpr int kWideSeparator = 5;     // wider than this, a separator is painted as a bar with a grip
constexpr int kGripLength = 30;
constexpr int kGripOffsets[] = {2, 4};
constexpr int kDragLineWidth = 2;
constexpr COLORREF kDragLineColour = RGB(200, 200, 200);

}

CSplit::CSplit() : m_hitMargin(CStyle::_DpiAdj(kHitMarginPixels)), m_width(CStyle::_DpiAdj(kSeparatorPixels)) {}

CSplit* CSplit::GetInstance()
{
    static CSplit instance;
    return &instance;
}

void CSplit::SetScale(double percent)
{
    m_flags |= kProportional;
    m_scale = std::clamp(float(percent / 100.0), 0.0f, 1.0f);
}

void CSplit::SetColor(const std::string& group, const std::string& background, const std::string& firstLine,
                      const std::string& secondLine)
{
    m_group = group;
    m_backgroundItem = background;
    m_firstLineItem = firstLine;
    m_secondLineItem = secondLine;
}

void CSplit::GetProperty(int& flags, float& scale, int& width) const
{
    flags = m_flags;
    scale = m_scale;
    width = m_width;
}

int CSplit::Extent() const { return (m_flags & kStacked) ? m_rect.Height() : m_rect.Width(); }
int CSplit::Near() const { return (m_flags & kStacked) ? m_rect.top : m_rect.left; }
int CSplit::Far() const { return (m_flags & kStacked) ? m_rect.bottom : m_rect.right; }

// Within [0, extent - separator], so neither half is inverted.
int CSplit::ClampedSize(int size) const
{
    return std::clamp(size, 0, std::max(0, Extent() - m_width));
}

int CSplit::ItemCount() const
{
    int count = 0;
    for (int i = 0; i < 2; ++i)
        count += (m_panes[i] || m_children[i]) ? 1 : 0;
    return count;
}

CWnd* CSplit::GetWnd(int index) const { return index == 0 || index == 1 ? m_panes[index] : nullptr; }
CSplit* CSplit::GetSplit(int index) const { return index == 0 || index == 1 ? m_children[index] : nullptr; }

void CSplit::SetParent(CWnd* parent)
{
    m_parent = parent;
    for (CSplit* child : m_children) {
        if (child)
            child->SetParent(parent);
    }
}

void CSplit::SetItem(int index, CWnd* wnd)
{
    if (index != 0 && index != 1)
        return;
    if (m_panes[index] == wnd) {
        RecalcLayout();
        return;
    }
    ClearItem(index);
    m_panes[index] = wnd;
    RecalcLayout();
    if (m_visible && wnd)
        wnd->ShowWindow(SW_SHOW);
}

void CSplit::SetItem(int index, CSplit* split)
{
    if (index != 0 && index != 1)
        return;
    if (m_children[index] == split) {
        RecalcLayout();
        return;
    }
    ClearItem(index);
    if (split)
        split->SetParent(m_parent);
    m_children[index] = split;
    RecalcLayout();
    if (m_visible && split) {
        CRect half = GetHalfRect(index);
        split->m_rect = half;
        split->ShowWindow(TRUE);
    }
}

void CSplit::ClearItem(int index)
{
    if (index != 0 && index != 1)
        return;
    if (CWnd* pane = m_panes[index]) {
        pane->ShowWindow(SW_HIDE);
        m_panes[index] = nullptr;
    }
    if (CSplit* child = m_children[index]) {
        child->m_visible = 0;
        child->HideHalves();
        m_children[index] = nullptr;
    }
}

void CSplit::HideHalves()
{
    for (int i = 0; i < 2; ++i) {
        if (m_panes[i])
            m_panes[i]->ShowWindow(SW_HIDE);
        if (m_children[i]) {
            m_children[i]->m_visible = 0;
            m_children[i]->HideHalves();
        }
    }
}

void CSplit::ShowWindow(int show)
{
    m_visible = show ? 1 : 0;
    RecalcLayout();
    for (int i = 0; i < 2; ++i) {
        if (m_panes[i])
            m_panes[i]->ShowWindow(show ? SW_SHOW : SW_HIDE);
        else if (m_children[i])
            m_children[i]->ShowWindow(show);
    }
}

void CSplit::PlaceIn(CWnd* host, bool show)
{
    SetParent(host);
    if (!show || !host)
        return;
    CRect client;
    host->GetClientRect(&client);
    RecalcLayout(client);
    ShowWindow(SW_SHOW);
}

void CSplit::RecalcLayout(CRect& rect)
{
    m_rect = rect;
    const int extent = Extent();
    if (extent > 0) {
        if (m_flags & kProportional) {
            m_size = int(float(extent) * std::clamp(m_scale, 0.0f, 1.0f));
        } else {
            int width = 0, height = 0;
            GetMaxMinSize(width, height, (m_flags & kMeasureFirst) ? 0 : 1);
            const int minimum = (m_flags & kStacked) ? height : width;
            m_size = (m_flags & kMovable) ? std::max(minimum, m_size) : minimum;
        }
        m_size = ClampedSize(m_size);
    }
    RecalcLayout();
}

CRect CSplit::GetHalfRect(int index) const
{
    if (ItemCount() < 2)
        return m_rect;
    const int size = ClampedSize(m_size);
    CRect half = m_rect;
    // The far half starts after the near half and the separator.
    int split = (m_flags & kFromFar) ? Far() - size - m_width : Near() + size;
    int farStart = split + m_width;
    if (m_flags & kStacked) {
        if (index == 0)
            half.bottom = split;
        else
            half.top = farStart;
    } else {
        if (index == 0)
            half.right = split;
        else
            half.left = farStart;
    }
    return half;
}

CRect CSplit::GetGapRect() const
{
    CRect first = GetHalfRect(0);
    CRect gap = m_rect;
    if (m_flags & kStacked) {
        gap.top = first.bottom;
        gap.bottom = first.bottom + m_width;
    } else {
        gap.left = first.right;
        gap.right = first.right + m_width;
    }
    return gap;
}

void CSplit::LayoutPane(CWnd* wnd, const CRect& half)
{
    CRect current;
    wnd->GetWindowRect(&current);
    const bool popup = (wnd->GetStyle() & WS_POPUP) != 0;
    CRect target = half;
    if (popup && m_parent) {
        m_parent->ClientToScreen(&target);
    } else if (m_parent) {
        m_parent->ScreenToClient(&current);
    }
    if (current == target)
        wnd->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(target.Width(), target.Height()));
    else
        wnd->MoveWindow(&target, TRUE);
}

void CSplit::RecalcLayout()
{
    if (!m_visible)
        return;
    for (int i = 0; i < 2; ++i) {
        CRect half = GetHalfRect(i);
        if (m_panes[i])
            LayoutPane(m_panes[i], half);
        else if (m_children[i])
            m_children[i]->RecalcLayout(half);
    }
}

void CSplit::RecalcLayout(CPoint& point)
{
    if (!(m_flags & kMovable))
        return;
    const int extent = Extent();
    if (extent <= 0)
        return;
    const int along = (m_flags & kStacked) ? point.y : point.x;
    if (m_flags & kProportional) {
        m_scale = std::clamp(float(along - Near()) / float(extent), 0.0f, 1.0f);
        m_size = ClampedSize(int(m_scale * float(extent)));
    } else {
        const bool first = (m_flags & kMeasureFirst) != 0;
        int width = 0, height = 0;
        GetMaxMinSize(width, height, first ? 0 : 1);
        const int minimum = (m_flags & kStacked) ? height : width;
        const int wanted = first ? along - Near() : Far() - along;
        m_size = ClampedSize(std::max(wanted, minimum));
    }
    RecalcLayout();
}

void CSplit::GetMaxMinSize(int& width, int& height, int index)
{
    width = height = 0;
    if (index == 0 || index == 1) {
        if (CWnd* pane = m_panes[index]) {
            MINMAXINFO info{};
            pane->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
            width = info.ptMinTrackSize.x;
            height = info.ptMinTrackSize.y;
        } else if (CSplit* child = m_children[index]) {
            child->GetMaxMinSize(width, height, -1);
        }
        return;
    }
    int w0 = 0, h0 = 0, w1 = 0, h1 = 0;
    GetMaxMinSize(w0, h0, 0);
    GetMaxMinSize(w1, h1, 1);
    if (m_flags & kStacked) {
        width = std::max(w0, w1);
        height = h0 + h1;
    } else {
        width = w0 + w1;
        height = std::max(h0, h1);
    }
}

void CSplit::OnGetMinMaxInfo(MINMAXINFO* info)
{
    if (!info)
        return;
    int width = 0, height = 0;
    GetMaxMinSize(width, height, -1);
    info->ptMinTrackSize.x = width;
    info->ptMinTrackSize.y = height;
}

CSplit* CSplit::OnHit(CPoint& point)
{
    const int along = (m_flags & kStacked) ? point.y : point.x;
    const int across = (m_flags & kStacked) ? point.x : point.y;
    const int acrossNear = (m_flags & kStacked) ? m_rect.left : m_rect.top;
    const int acrossFar = (m_flags & kStacked) ? m_rect.right : m_rect.bottom;
    int bandStart, bandEnd;
    if (m_flags & kFromFar) {
        bandStart = Far() - m_size - m_width - m_hitMargin;
        bandEnd = Far() - m_size + m_hitMargin;
    } else {
        bandStart = Near() + m_size - m_hitMargin;
        bandEnd = Near() + m_size + m_width;
    }
    if (across >= acrossNear && across < acrossFar && along >= bandStart && along < bandEnd)
        return this;
    for (CSplit* child : m_children) {
        if (child) {
            if (CSplit* hit = child->OnHit(point))
                return hit;
        }
    }
    return nullptr;
}

BOOL CSplit::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (!wnd || wnd != m_parent)
        return FALSE;
    CPoint point;
    ::GetCursorPos(&point);
    m_parent->ScreenToClient(&point);
    CSplit* hit = OnHit(point);
    if (!hit || !(hit->m_flags & kMovable))
        return FALSE;
    ::SetCursor(::LoadCursor(nullptr, (hit->m_flags & kStacked) ? IDC_SIZENS : IDC_SIZEWE));
    return TRUE;
}

void CSplit::OnLButtonDown(UINT flags, CPoint point)
{
    CSplit* hit = OnHit(point);
    if (!hit || !(hit->m_flags & kMovable) || !m_parent)
        return;
    CRect clip = m_rect;
    m_parent->ClientToScreen(&clip);
    ::ClipCursor(&clip);
    m_dragged = hit;
    m_parent->SetCapture();
    TRACKMOUSEEVENT leave;
    leave.dwFlags = TME_LEAVE;
    leave.hwndTrack = m_parent->GetSafeHwnd();
    ::TrackMouseEvent(&leave);
    hit->m_lastX = point.x;
    hit->m_lastY = point.y;
    CRect line;
    hit->GetDrawRect(line);
    m_parent->ClientToScreen(&line);
    hit->m_dragLine = (hit->m_flags & kStacked) ? line.top : line.left;
    // Drawn now so that each step erases the line before it, and the end of
    // the drag leaves nothing behind.
    hit->DrawDragLine();
}

void CSplit::DrawDragLine()
{
    if (!m_parent)
        return;
    CRect line = m_rect;
    m_parent->ClientToScreen(&line);
    if (m_flags & kStacked)
        line.top = line.bottom = m_dragLine;
    else
        line.left = line.right = m_dragLine;
    CWindowDC screen(nullptr);
    DrawLine(&screen, line, m_flags);
}

void CSplit::OnMouseMove(UINT flags, CPoint point)
{
    if (m_dragged && m_parent && CWnd::GetCapture() == m_parent)
        m_dragged->OnMove(flags, point);
}

void CSplit::OnMove(UINT flags, CPoint point)
{
    const bool stacked = (m_flags & kStacked) != 0;
    const int change = stacked ? point.y - m_lastY : point.x - m_lastX;
    if (change != 0) {
        DrawDragLine(); // erases the line drawn at the old place
        m_dragLine += change;
        m_lastX = point.x;
        m_lastY = point.y;
        DrawDragLine();
    }
    if (!m_backgroundItem.empty() && m_width > kWideSeparator && m_parent) {
        CRect gap = GetGapRect();
        m_parent->InvalidateRect(&gap, TRUE);
    }
}

void CSplit::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_parent || CWnd::GetCapture() != m_parent)
        return;
    ::ReleaseCapture();
    ::ClipCursor(nullptr);
    CSplit* dragged = m_dragged;
    m_dragged = nullptr;
    if (dragged) {
        dragged->DrawDragLine();
        dragged->RecalcLayout(point);
    }
}

void CSplit::OnMouseLeave()
{
    if (!m_parent || CWnd::GetCapture() != m_parent)
        return;
    ::ReleaseCapture();
    ::ClipCursor(nullptr);
    if (m_dragged)
        m_dragged->DrawDragLine();
    m_dragged = nullptr;
}

void CSplit::GetDrawRect(CRect& rect) const
{
    rect = m_rect;
    const int centre = (m_flags & kFromFar) ? Far() - m_size - (m_width + 1) / 2 : Near() + m_size + m_width / 2;
    if (m_flags & kStacked)
        rect.top = rect.bottom = centre;
    else
        rect.left = rect.right = centre;
}

void CSplit::DrawLine(CDC* dc, CRect rect, int flags)
{
    if (!dc)
        return;
    CPen pen(PS_SOLID, kDragLineWidth, kDragLineColour);
    int oldRop = dc->SetROP2(R2_NOTXORPEN);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->MoveTo(rect.left, rect.top);
    if (flags & kStacked)
        dc->LineTo(rect.right, rect.top);
    else
        dc->LineTo(rect.left, rect.bottom);
    dc->SelectObject(oldPen);
    dc->SetROP2(oldRop);
}

void CSplit::OnPaint(CDC* dc)
{
    if (!m_visible || !dc)
        return;
    if (m_width >= 1 && ItemCount() >= 2) {
        CRect gap = GetGapRect();
        if (!m_backgroundItem.empty() && m_width > kWideSeparator) {
            CDC memory;
            CBitmap bitmap;
            if (memory.CreateCompatibleDC(dc) && bitmap.CreateCompatibleBitmap(dc, gap.Width(), gap.Height())) {
                CBitmap* oldBitmap = memory.SelectObject(&bitmap);
                memory.FillSolidRect(0, 0, gap.Width(), gap.Height(), CStyle::GetColor(m_group, m_backgroundItem));
                CPen firstPen(PS_SOLID, 1, CStyle::GetColor(m_group, m_firstLineItem));
                CPen* oldPen = memory.SelectObject(&firstPen);
                memory.MoveTo(0, 0);
                memory.LineTo(gap.Width(), 0);
                CPen gripPen(PS_SOLID, 1, CStyle::GetColor(m_group, m_secondLineItem));
                memory.SelectObject(&gripPen);
                for (int offset : kGripOffsets) {
                    if (m_flags & kStacked) {
                        const int x = (gap.Width() - kGripLength) / 2;
                        memory.MoveTo(x, offset);
                        memory.LineTo(x + kGripLength, offset);
                    } else {
                        const int y = (gap.Height() - kGripLength) / 2;
                        memory.MoveTo(offset, y);
                        memory.LineTo(offset, y + kGripLength);
                    }
                }
                memory.SelectObject(oldPen);
                dc->BitBlt(gap.left, gap.top, gap.Width(), gap.Height(), &memory, 0, 0, SRCCOPY);
                memory.SelectObject(oldBitmap);
            }
        } else {
            // A line as thick as the separator along its centre: the gap itself.
            dc->FillSolidRect(gap, m_drawFlag ? CStyle::GetColor("分隔", "分隔线") : CStyle::GetColor("默认", "背景"));
        }
    }
    for (CSplit* child : m_children) {
        if (child)
            child->OnPaint(dc);
    }
}
