#include "platform/qt/Desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace qtbridge {

namespace {

RECT RectOf(const QRect& r)
{
    return RECT {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// How far a rectangle lies from a screen (0 when they meet), in the sum of
// the gaps across and down.
int Gap(const QRect& screen, const QRect& r)
{
    const int across = std::max({0, screen.left() - r.right(), r.left() - screen.right()});
    const int down = std::max({0, screen.top() - r.bottom(), r.top() - screen.bottom()});
    return across + down;
}

QScreen* ScreenOf(const RECT& near)
{
    const QRect wanted(near.left, near.top, std::max<int>(near.right - near.left, 1),
                       std::max<int>(near.bottom - near.top, 1));
    QScreen* best = nullptr;
    long long mostShared = 0;
    int leastGap = std::numeric_limits<int>::max();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->geometry().intersected(wanted);
        const long long area = shared.isEmpty() ? 0 : (long long)shared.width() * shared.height();
        const int gap = Gap(screen->geometry(), wanted);
        if (area > mostShared || (mostShared == 0 && area == 0 && gap < leastGap)) {
            best = screen;
            mostShared = area;
            leastGap = gap;
        }
    }
    return best;
}

// X11: the window manager announces itself with a window of its own named
// on the root window and on itself (_NET_SUPPORTING_WM_CHECK), and lists
// the hints it acts on (_NET_SUPPORTED).
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* x, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window a window names under the property, or none.
xcb_window_t NamedWindow(xcb_connection_t* x, xcb_window_t on, xcb_atom_t property)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, on, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// Most hints a window manager lists.
constexpr uint32_t kMostHints = 1024;

// Whether a window manager runs: one that ended leaves its names behind on
// the root window.
bool ManagerRuns(xcb_connection_t* x)
{
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_atom_t check = Atom(x, "_NET_SUPPORTING_WM_CHECK");
    if (!root || check == XCB_ATOM_NONE)
        return false;
    const xcb_window_t manager = NamedWindow(x, root->root, check);
    return manager != XCB_WINDOW_NONE && NamedWindow(x, manager, check) == manager;
}

bool ManagerMaximises(xcb_connection_t* x)
{
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_atom_t supported = Atom(x, "_NET_SUPPORTED");
    const xcb_atom_t maximised = Atom(x, "_NET_WM_STATE_MAXIMIZED_VERT");
    if (!root || supported == XCB_ATOM_NONE || maximised == XCB_ATOM_NONE || !ManagerRuns(x))
        return false;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        x, xcb_get_property(x, 0, root->root, supported, XCB_ATOM_ATOM, 0, kMostHints), nullptr));
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32)
        return false;
    const auto* hints = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(hints, hints + count, maximised) != hints + count;
}

xcb_connection_t* X11()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool Desktop::ScreenNear(const RECT* near, core::WindowManager::ScreenArea& area)
{
    QScreen* screen = near ? ScreenOf(*near) : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    area.screen = RectOf(screen->geometry());
    area.work = RectOf(screen->availableGeometry());
    return true;
}

bool Desktop::PlacesMaximisedWindows()
{
    xcb_connection_t* x = X11();
    if (!x)
        return true;  // other desktops (and Qt's off-screen one) maximise windows themselves
    return ManagerMaximises(x);
}

bool Desktop::FramesWindows()
{
    xcb_connection_t* x = X11();
    return !x || ManagerRuns(x);  // other desktops frame windows themselves
}

bool Desktop::LeftButtonDown()
{
    xcb_connection_t* x = X11();
    const xcb_screen_t* root = x ? xcb_setup_roots_iterator(xcb_get_setup(x)).data : nullptr;
    if (!root)
        return QGuiApplication::mouseButtons() & Qt::LeftButton;
    const Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(x, xcb_query_pointer(x, root->root), nullptr));
    return reply && (reply->mask & XCB_BUTTON_MASK_1);
}

} // namespace qtbridge
