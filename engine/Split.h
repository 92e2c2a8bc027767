#pragma once

#include "platform/core/Messages.h"
#include "platform/core/Point.h"
#include "platform/core/Rect.h"

#include <string>

class CDC;
class CWnd;

// One node of a window's splitter layout: it divides its rectangle into two
// halves, side by side or one above the other, with a separator between.
// Each half holds a window or another node. The size of one half comes from
// a share of the extent (proportional) or from a pane's minimum, and a
// movable separator can be dragged. The tree owns nothing: it shows, hides
// and moves windows that others own.
class CSplit {
public:
    // Layout flags.
    static constexpr int kStacked = 0x1;        // halves one above the other
    static constexpr int kMeasureFirst = 0x40;  // the first half's minimum counts
    static constexpr int kFromFar = 0x80;       // size is the second half's extent
    static constexpr int kMovable = 0x100;      // the separator can be dragged
    static constexpr int kProportional = 0x200; // size = extent x scale

    CSplit();
    CSplit(const CSplit&) = default;
    CSplit& operator=(const CSplit&) = default;

    static CSplit* GetInstance();

    void Initial(int flags) { m_flags = flags; }
    void SetScale(double percent);
    int GetScale() const { return int(m_scale * 100); }
    void SetWidth(int width) { m_width = width; }
    int GetHitMargin() const { return m_hitMargin; }
    void SetDrawFlag(int flag) { m_drawFlag = flag; }
    void SetColor(const std::string& group, const std::string& background, const std::string& firstLine,
                  const std::string& secondLine);
    void GetProperty(int& flags, float& scale, int& width) const;
    void GetRect(CRect& rect) const { rect = m_rect; }
    int GetSize() const { return m_size; }
    BOOL IsVisible() const { return m_visible; }

    // Halves: index 0 is the left or top one, 1 the right or bottom one.
    void SetItem(int index, CWnd* wnd);
    void SetItem(int index, CSplit* split);
    void SetWnd(int index, CWnd* wnd) { SetItem(index, wnd); }
    void SetSplit(int index, CSplit* split) { SetItem(index, split); }
    void SetLeft(CWnd* wnd) { SetItem(0, wnd); }
    void SetTop(CWnd* wnd) { SetItem(0, wnd); }
    void SetRight(CWnd* wnd) { SetItem(1, wnd); }
    void SetBottom(CWnd* wnd) { SetItem(1, wnd); }
    void SetLeft(CSplit* split) { SetItem(0, split); }
    void SetTop(CSplit* split) { SetItem(0, split); }
    void SetRight(CSplit* split) { SetItem(1, split); }
    void SetBottom(CSplit* split) { SetItem(1, split); }
    void ClearItem(int index);
    CWnd* GetWnd(int index) const;
    CSplit* GetSplit(int index) const;
    CWnd* GetLeft() const { return m_panes[0]; }
    CWnd* GetTop() const { return m_panes[0]; }
    CWnd* GetRight() const { return m_panes[1]; }
    CWnd* GetBottom() const { return m_panes[1]; }

    // The window whose client area holds the tree, for this node and below.
    void SetParent(CWnd* parent);

    void ShowWindow(int show);
    // Makes the client area of `host` the tree's home; when `show`, lays the
    // tree out in all of it and shows it.
    void PlaceIn(CWnd* host, bool show);
    // A new rectangle: the size is worked out again, then the halves laid out.
    void RecalcLayout(CRect& rect);
    // Lays the halves out in the current rectangle.
    void RecalcLayout();
    // The end of a drag at a point of the parent's client area.
    void RecalcLayout(CPoint& point);
    // index 0 or 1: that half's minimum; -1: both halves together.
    void GetMaxMinSize(int& width, int& height, int index);
    void OnGetMinMaxInfo(MINMAXINFO* info);

    // The node whose separator band holds the point, searching this node,
    // then the first subtree, then the second; null for none.
    CSplit* OnHit(CPoint& point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnPaint(CDC* dc);
    // The separator's centre line, across the node.
    void GetDrawRect(CRect& rect) const;
    void DrawLine(CDC* dc, CRect rect, int flags);

    // The rectangle of a half as the last layout gave it.
    CRect GetHalfRect(int index) const;
    // The gap between the halves.
    CRect GetGapRect() const;

private:
    int Extent() const;
    int Near() const;
    int Far() const;
    int ClampedSize(int size) const;
    int ItemCount() const;
    void HideHalves();
    void LayoutPane(CWnd* wnd, const CRect& half);
    // The drag feedback line on the screen; drawing it again takes it away.
    void DrawDragLine();
    CSplit* DraggedNode() const { return m_dragged; }

    int m_hitMargin;
    int m_drawFlag = 1;
    int m_flags = kStacked | kProportional;
    float m_scale = 0.5f;
    int m_width;
    int m_size = 0;
    int m_visible = 0;
    CRect m_rect;
    CSplit* m_dragged = nullptr;
    CWnd* m_panes[2] = {nullptr, nullptr};
    CSplit* m_children[2] = {nullptr, nullptr};
    CWnd* m_parent = nullptr;
    int m_dragLine = 0;
    int m_lastX = 0;
    int m_lastY = 0;
    std::string m_group;
    std::string m_backgroundItem;
    std::string m_firstLineItem;
    std::string m_secondLineItem;
};
