#pragma once

// Moving or sizing a top-level window with the pointer where the desktop
// does not (an X server without a window manager, or a manager that takes
// no such request): from the press that began it until the left button is
// let go, the window follows the pointer through the core, so it is laid
// out at every step; Esc puts it back where it was. Like the desktop's own
// drag it keeps the mouse and the keys to itself while it runs.

#include "platform/core/Messages.h"

#include <QObject>
#include <QPoint>

namespace qtbridge {

class MoveSizeDrag : public QObject {
public:
    // command: SC_MOVE, or SC_SIZE plus the edge (1 left ... 8
    // bottom-right); from: where the button went down (screen
    // coordinates). Nothing starts unless the left button is held.
    static void Start(HWND hwnd, UINT command, QPoint from);
    // Where a window that stood at `start` goes when the pointer has moved
    // `by`: moved whole for edge 0, else with the dragged edges moved, never
    // smaller than `smallest`.
    static RECT Follow(const RECT& start, UINT edge, QPoint by, SIZE smallest);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MoveSizeDrag(HWND hwnd, UINT edge, QPoint from, const RECT& start, SIZE smallest);
    void FollowTo(QPoint pointer);
    void End();

    HWND m_hwnd;
    UINT m_edge;
    QPoint m_from;
    RECT m_start;
    SIZE m_smallest;
    bool m_ended = false;
};

} // namespace qtbridge
