/*
 * Runs one pointer drag at a time as an event filter on the whole application. Start records the
 * window's rectangle, its smallest size and the press point; eventFilter then turns each mouse
 * move into FollowTo, which has Follow work out the new rectangle and applies it. The object
 * belongs to itself: End takes the filter off and schedules its deletion, whether the button was
 * released, Esc pressed, the window lost or another drag started.
 */
#include "platform/qt/MoveSizeDrag.h"

#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace qtbridge {

namespace {

// The low four bits of a system command carry the edge: SC_SIZE + 8 masks to SC_SIZE here and to
// edge 8 below.
constexpr UINT kSystemCommandMask = 0xFFF0;
constexpr UINT kSizeEdgeMask = 0x000F;
// The edges of SC_SIZE + n that a drag moves.
constexpr UINT kLeftEdges[] = {1, 4, 7};
// A corner stands in two tables, so both its sides move: 8 is a right and a bottom edge.
constexpr UINT kRightEdges[] = {2, 5, 8};
constexpr UINT kTopEdges[] = {3, 4, 5};
constexpr UINT kBottomEdges[] = {6, 7, 8};

template <size_t N>
bool Among(UINT edge, const UINT (&edges)[N])
{
    return std::find(std::begin(edges), std::end(edges), edge) != std::end(edges);
}

// The one drag that runs.
QPointer<MoveSizeDrag> g_running;

} // namespace

void MoveSizeDrag::Start(HWND hwnd, UINT command, QPoint from)
{
    core::WindowManager& windows = core::WindowManager::Instance();
    RECT start;
    MINMAXINFO limits;
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) || !windows.GetWindowRect(hwnd, &start)
        || !windows.GetMinMaxInfo(hwnd, limits))
        return;
    const UINT edge = (command & kSystemCommandMask) == SC_MOVE ? 0 : command & kSizeEdgeMask;
    if (g_running)
        g_running->End();
    // The drag takes the mouse, as a modal loop does.
    ::ReleaseCapture();
    g_running = new MoveSizeDrag(hwnd, edge, from, start, SIZE {limits.ptMinTrackSize.x, limits.ptMinTrackSize.y});
    QGuiApplication::instance()->installEventFilter(g_running);
}

MoveSizeDrag::MoveSizeDrag(HWND hwnd, UINT edge, QPoint from, const RECT& start, SIZE smallest)
    : m_hwnd(hwnd), m_edge(edge), m_from(from), m_start(start), m_smallest(smallest)
{
}

RECT MoveSizeDrag::Follow(const RECT& start, UINT edge, QPoint by, SIZE smallest)
{
    RECT r = start;
    if (edge == 0) {
        r = RECT {start.left + by.x(), start.top + by.y(), start.right + by.x(), start.bottom + by.y()};
        return r;
    }
    // The moving edge stops where the smallest size is reached and the opposite one stays put.
    // With left 100, right 400 and smallest width 120, a pull of 250 gives min(350, 280) = 280.
    if (Among(edge, kLeftEdges))
        r.left = std::min<LONG>(start.left + by.x(), start.right - smallest.cx);
    if (Among(edge, kRightEdges))
        r.right = std::max<LONG>(start.right + by.x(), start.left + smallest.cx);
    if (Among(edge, kTopEdges))
        r.top = std::min<LONG>(start.top + by.y(), start.bottom - smallest.cy);
    if (Among(edge, kBottomEdges))
        r.bottom = std::max<LONG>(start.bottom + by.y(), start.top + smallest.cy);
    return r;
}

void MoveSizeDrag::FollowTo(QPoint pointer)
{
    if (!::IsWindow(m_hwnd)) {
        End();
        return;
    }
    // Measured from the starting rectangle, not the last one, so steps do not add up and a clamped
    // edge picks the pointer up again when it comes back.
    const RECT r = Follow(m_start, m_edge, pointer - m_from, m_smallest);
    ::SetWindowPos(m_hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | (m_edge == 0 ? SWP_NOSIZE : 0));
}

void MoveSizeDrag::End()
{
    // deleteLater leaves the object alive for a while, and FollowTo may already have ended the
    // drag before its caller does.
    if (m_ended)
        return;
    m_ended = true;
    QGuiApplication::instance()->removeEventFilter(this);
    if (g_running == this)
        g_running = nullptr;
    deleteLater();
}

bool MoveSizeDrag::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton)
            FollowTo(mouse->globalPosition().toPoint());
        else
            End();  // let go where nothing of the program heard it
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Releasing another button is swallowed but does not end the drag.
        if (mouse->button() == Qt::LeftButton) {
            FollowTo(mouse->globalPosition().toPoint());
            End();
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyRelease:
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // A displacement of zero yields the starting rectangle again.
            FollowTo(m_from);
            End();
        }
        return true;
    default:
        return false;
    }
}

} // namespace qtbridge
