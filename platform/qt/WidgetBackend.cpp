#include "platform/qt/WidgetBackend.h"

#include "platform/qt/Desktop.h"
#include "platform/qt/GbkText.h"
#include "platform/qt/IconData.h"
#include "platform/qt/MoveSizeDrag.h"
#include "platform/qt/WindowWidget.h"

#include "platform/core/SystemFrame.h"
#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace qtbridge {

namespace {

// Property holding the window handle on the widget that stands for it.
const char* const kHwndProperty = "orvelHwnd";
// What a surface shows before the window paints it: the dialog face colour.
const QColor kFaceColour(240, 240, 240);
// The system's frame around a window no window manager frames: its outline,
// the icon's side on the caption and the room on either side of it.
const QColor kFrameOutline(150, 150, 150);
constexpr int kCaptionIcon = 16;
constexpr int kCaptionGap = 4;

// Edges of SC_SIZE + n, n = 1 (left) ... 8 (bottom right).
const Qt::Edges kSizeEdges[] = {
    {},
    Qt::LeftEdge,
    Qt::RightEdge,
    Qt::TopEdge,
    Qt::TopEdge | Qt::LeftEdge,
    Qt::TopEdge | Qt::RightEdge,
    Qt::BottomEdge,
    Qt::BottomEdge | Qt::LeftEdge,
    Qt::BottomEdge | Qt::RightEdge,
};
constexpr UINT kSystemCommandMask = 0xFFF0;
constexpr UINT kSizeEdgeMask = 0x000F;

} // namespace

Qt::WindowFlags WidgetBackend::TopLevelFlags(const CREATESTRUCT& cs)
{
    DWORD style = DWORD(cs.style);
    Qt::WindowFlags flags = cs.hwndParent ? Qt::Dialog : Qt::Window;
    if (cs.dwExStyle & WS_EX_TOOLWINDOW)
        flags = Qt::Tool;
    if ((style & WS_CAPTION) != WS_CAPTION)
        flags |= Qt::FramelessWindowHint;
    else if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style & WS_MINIMIZEBOX)
            flags |= Qt::WindowMinimizeButtonHint;
        if (style & WS_MAXIMIZEBOX)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (cs.dwExStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    // A window that never takes the focus is a tip: the window manager
    // neither decorates nor activates it.
    if (cs.dwExStyle & WS_EX_NOACTIVATE)
        flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint;
    return flags;
}

std::unique_ptr<WidgetBackend> WidgetBackend::CreatePlain(HWND hwnd, const CREATESTRUCT& cs)
{
    auto backend = std::make_unique<WidgetBackend>(hwnd, cs);
    bool child = cs.style & WS_CHILD;
    QWidget* parent = ParentWidgetFor(cs.hwndParent);
    if (!child && parent)
        parent = parent->window();
    auto* widget = new WindowWidget(backend.get(), parent, child ? Qt::Widget : TopLevelFlags(cs));
    if (!child && (cs.dwExStyle & WS_EX_NOACTIVATE))
        widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
    // The title the window is made with (a dialog's caption) is its title
    // from the start; later ones come through WM_SETTEXT.
    if (!child)
        widget->setWindowTitle(GbkText::ToQString(cs.lpszName ? cs.lpszName : ""));
    backend->Adopt(widget);
    return backend;
}

WidgetBackend::WidgetBackend(HWND hwnd, const CREATESTRUCT& cs) : m_style(DWORD(cs.style)), m_hwnd(hwnd) {}

WidgetBackend::~WidgetBackend()
{
    if (auto* w = dynamic_cast<WindowWidget*>(m_widget.data()))
        w->Detach();
    if (m_widget) {
        m_widget->hide();
        m_widget->setProperty(kHwndProperty, QVariant());
        m_widget->deleteLater();
    }
}

void WidgetBackend::Adopt(QWidget* widget)
{
    m_widget = widget;
    widget->setProperty(kHwndProperty, QVariant::fromValue(quintptr(m_hwnd)));
    widget->hide();
}

void WidgetBackend::ReleaseWidget()
{
    if (m_widget)
        m_widget->setProperty(kHwndProperty, QVariant());
    m_widget = nullptr;
}

WidgetBackend* WidgetBackend::Of(HWND hwnd)
{
    core::WindowRecord* r = core::WindowManager::Instance().Find(hwnd);
    return r ? dynamic_cast<WidgetBackend*>(r->backend.get()) : nullptr;
}

HWND WidgetBackend::HwndOf(const QObject* object)
{
    for (; object; object = object->parent()) {
        QVariant v = object->property(kHwndProperty);
        if (v.isValid()) {
            HWND hwnd = reinterpret_cast<HWND>(v.value<quintptr>());
            if (core::WindowManager::Instance().IsWindow(hwnd))
                return hwnd;
        }
        // A window of Qt's own (a message box, a file dialog, a drop-down
        // list) belongs to no window of the system, whoever owns it.
        if (object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow())
            return nullptr;
    }
    return nullptr;
}

QWidget* WidgetBackend::ParentWidgetFor(HWND parent)
{
    WidgetBackend* backend = parent ? Of(parent) : nullptr;
    return backend ? backend->Container() : nullptr;
}

QRect WidgetBackend::ClientRect() const
{
    return QRect(m_clientOffset, m_clientSize);
}

std::shared_ptr<BitmapData> WidgetBackend::Surface()
{
    QSize size = m_widget ? m_widget->size() : QSize();
    size = size.expandedTo(QSize(1, 1));
    if (!m_surface || m_surface->image.size() != size) {
        auto fresh = std::make_shared<BitmapData>();
        fresh->image = QImage(size, QImage::Format_RGB32);
        fresh->image.fill(kFaceColour);
        if (m_surface) {
            QPainter p(&fresh->image);
            p.drawImage(0, 0, m_surface->image);
        }
        // Contexts still drawing into the old surface keep their reference.
        m_surface = fresh;
    }
    return m_surface;
}

bool WidgetBackend::TakeErase()
{
    bool erase = m_erase;
    m_erase = false;
    return erase;
}

void WidgetBackend::PaintEvent(const QRegion& region)
{
    if (!m_widget)
        return;
    std::shared_ptr<BitmapData> surface = Surface();
    m_painting = true;
    m_paintRegion = region;
    HWND hwnd = m_hwnd;
    QRegion nonClient = QRegion(m_widget->rect()) - QRegion(ClientRect());
    if (!nonClient.isEmpty() && region.intersects(nonClient))
        ::SendMessage(hwnd, WM_NCPAINT, 1, 0);
    // The window may be gone after its own paint handler.
    if (WidgetBackend::Of(hwnd) == this)
        ::SendMessage(hwnd, WM_PAINT, 0, 0);
    if (WidgetBackend::Of(hwnd) != this)
        return;
    m_painting = false;
    m_erase = false;
    QPainter painter(m_widget);
    painter.setClipRegion(region);
    painter.drawImage(0, 0, m_surface->image);
}

void WidgetBackend::NativeResized()
{
    if (m_applying || !m_widget || !m_widget->isWindow() || !m_widget->isVisible())
        return;
    QRect g = m_widget->geometry();
    RECT r{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    RECT known{};
    core::WindowManager& windows = core::WindowManager::Instance();
    if (windows.GetWindowRect(m_hwnd, &known) && known.left == r.left && known.top == r.top
        && known.right == r.right && known.bottom == r.bottom)
        return;
    windows.NativeGeometry(m_hwnd, r);
}

void WidgetBackend::NativeShowState(int command)
{
    if (m_applying)
        return;
    core::WindowManager& windows = core::WindowManager::Instance();
    const core::WindowRecord* r = windows.Find(m_hwnd);
    if (!r || r->IsChild() || (r->style & WS_CAPTION) != WS_CAPTION) {
        windows.NativeShowState(m_hwnd, command);
        return;
    }
    // A captioned window hears of its caption buttons as system commands
    // while it still has its old state, and changes it only by passing them
    // on; a window that does not is put back as it was.
    if (command == ShowStateOf(r->style))
        return;
    UINT systemCommand = SC_RESTORE;
    if (command == SW_SHOWMINIMIZED)
        systemCommand = SC_MINIMIZE;
    else if (command == SW_SHOWMAXIMIZED)
        systemCommand = SC_MAXIMIZE;
    const HWND hwnd = m_hwnd;
    ::SendMessage(hwnd, WM_SYSCOMMAND, systemCommand, 0);
    r = windows.Find(hwnd);
    if (r && WidgetBackend::Of(hwnd) == this && ShowStateOf(r->style) != command)
        SetShowState(ShowStateOf(r->style));
}

int WidgetBackend::ShowStateOf(DWORD style)
{
    if (style & WS_MINIMIZE)
        return SW_SHOWMINIMIZED;
    if (style & WS_MAXIMIZE)
        return SW_SHOWMAXIMIZED;
    return SW_RESTORE;
}

bool WidgetBackend::HandleMessage(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

void WidgetBackend::SetVisible(bool visible)
{
    if (!m_widget)
        return;
    m_applying = true;
    m_widget->setVisible(visible);
    m_applying = false;
}

void WidgetBackend::SetShowState(int showCommand)
{
    if (!m_widget || !m_widget->isWindow())
        return;
    m_applying = true;
    switch (showCommand) {
    case SW_SHOWMAXIMIZED:
        // Where the desktop leaves maximising to the program, the window
        // is given the work area as it stands (SetGeometry).
        m_widget->setWindowState(Desktop::PlacesMaximisedWindows() ? Qt::WindowMaximized : Qt::WindowNoState);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: m_widget->setWindowState(Qt::WindowMinimized); break;
    default: m_widget->setWindowState(Qt::WindowNoState); break;
    }
    m_applying = false;
}

void WidgetBackend::SetClientArea(const RECT& clientRect)
{
    m_clientOffset = QPoint(clientRect.left, clientRect.top);
    m_clientSize = QSize(clientRect.right - clientRect.left, clientRect.bottom - clientRect.top);
}

void WidgetBackend::SetGeometry(const RECT& windowRect, const RECT& clientRect)
{
    SetClientArea(clientRect);
    if (!m_widget)
        return;
    QRect g(windowRect.left, windowRect.top, windowRect.right - windowRect.left,
            windowRect.bottom - windowRect.top);
    if (!IsTopLevel()) {
        HWND parent = ::GetParent(m_hwnd);
        if (WidgetBackend* p = parent ? Of(parent) : nullptr)
            g.translate(p->ClientOffset());
    } else if (m_widget->windowState() & Qt::WindowMaximized) {
        // The window manager places a maximised window; moving it by hand
        // would end the maximised state. A desktop without one, or one that
        // refuses the size, leaves the window as it is: once the loop turns
        // the window takes the size it really has.
        const core::WindowRecord* r = core::WindowManager::Instance().Find(m_hwnd);
        if (r && (r->style & WS_MAXIMIZE)) {
            const HWND hwnd = m_hwnd;
            QTimer::singleShot(0, m_widget, [hwnd] {
                if (WidgetBackend* backend = Of(hwnd))
                    backend->NativeResized();
            });
            return;
        }
    }
    m_applying = true;
    if (FixedSize())
        m_widget->setFixedSize(g.size());
    m_widget->setGeometry(g);
    m_applying = false;
}

void WidgetBackend::SetParent(HWND newParent)
{
    if (!m_widget)
        return;
    QWidget* parent = ParentWidgetFor(newParent);
    // The window's own show state, not Qt's, which also asks the parents:
    // a shown child of a hidden window stays shown once that window shows.
    const core::WindowRecord* r = core::WindowManager::Instance().Find(m_hwnd);
    const bool visible = r ? (r->style & WS_VISIBLE) != 0 : m_widget->isVisible();
    m_applying = true;
    if (IsTopLevel())
        m_widget->setParent(parent ? parent->window() : nullptr, m_widget->windowFlags());
    else
        m_widget->setParent(parent);
    m_widget->setVisible(visible);
    m_applying = false;
    // Qt lets go of the focus of a widget it moves; the window keeps it.
    const HWND focus = ::GetFocus();
    if (focus && (focus == m_hwnd || ::IsChild(m_hwnd, focus)))
        if (WidgetBackend* focused = Of(focus))
            focused->SetFocus();
}

void WidgetBackend::SetText(const std::string& text)
{
    if (!m_widget || !m_widget->isWindow())
        return;
    m_widget->setWindowTitle(GbkText::ToQString(text));
    // A caption the system draws shows the new title.
    if (const core::WindowRecord* r = core::WindowManager::Instance().Find(m_hwnd);
        r && core::SystemFrame::Drawn(*r))
        m_widget->update();
}

void WidgetBackend::SetEnabled(bool enabled)
{
    if (!m_widget)
        return;
    m_widget->setEnabled(enabled);
    // Qt disables the windows a widget owns with it; an owned window (a
    // modal dialog over its disabled owner) keeps its own state.
    if (!enabled) {
        for (QWidget* owned : m_widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            HWND hwnd = owned->isWindow() ? HwndOf(owned) : nullptr;
            if (hwnd && ::IsWindowEnabled(hwnd))
                owned->setEnabled(true);
        }
    }
}

void WidgetBackend::SetStyle(DWORD style, DWORD)
{
    const bool wasFixed = FixedSize();
    m_style = style;
    if (m_widget && wasFixed && !FixedSize()) {
        m_widget->setMinimumSize(0, 0);
        m_widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (m_widget && !wasFixed && FixedSize()) {
        m_widget->setFixedSize(m_widget->size());
    }
}

bool WidgetBackend::FixedSize() const
{
    return IsTopLevel() && (m_style & WS_CAPTION) == WS_CAPTION && !(m_style & WS_THICKFRAME);
}

void WidgetBackend::SetFocus()
{
    if (!m_widget)
        return;
    // The focus given to a window of another top-level window (an owned
    // tool window such as the keyboard spirit) makes that window the active
    // one, so what the user types next reaches the control that has it.
    QWidget* top = m_widget->window();
    if (top->isVisible() && !top->isActiveWindow() && !(top->windowFlags() & Qt::WindowDoesNotAcceptFocus))
        top->activateWindow();
    m_widget->setFocus(Qt::OtherFocusReason);
}

void WidgetBackend::SetCapture(bool captured)
{
    if (!m_widget || !m_widget->isVisible())
        return;
    if (captured)
        m_widget->grabMouse();
    else
        m_widget->releaseMouse();
}

void WidgetBackend::SetZOrder(HWND insertAfter)
{
    if (!m_widget)
        return;
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST)
        m_widget->raise();
    else if (insertAfter == HWND_BOTTOM)
        m_widget->lower();
    else if (WidgetBackend* other = Of(insertAfter); other && other->Widget())
        m_widget->stackUnder(other->Widget());
}

void WidgetBackend::SetIcon(HICON icon, bool big)
{
    if (!m_widget || !IsTopLevel())
        return;
    const core::WindowRecord* r = core::WindowManager::Instance().Find(m_hwnd);
    if (!big && r && r->icons[1])
        return;
    const IconData* data = IconOf(icon);
    m_widget->setWindowIcon(data ? QIcon(QPixmap::fromImage(data->image)) : QIcon());
}

void WidgetBackend::Invalidate(const RECT* rect, bool erase)
{
    m_erase = m_erase || erase;
    if (!m_widget)
        return;
    if (!rect)
        m_widget->update();
    else
        m_widget->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top)
                             .translated(m_clientOffset));
}

void WidgetBackend::Update()
{
    if (m_widget && m_widget->isVisible())
        m_widget->repaint();
}

void WidgetBackend::BeginSystemMoveSize(UINT command, POINT from)
{
    if (!m_widget)
        return;
    QWidget* top = m_widget->window();
    QWindow* window = top->windowHandle();
    const bool move = (command & kSystemCommandMask) == SC_MOVE;
    const UINT edge = command & kSizeEdgeMask;
    if (!window || (!move && (edge < 1 || edge >= std::size(kSizeEdges))))
        return;
    // A press whose button is up again by now was a click (the first of a
    // double click on a caption): a window manager asked to drag would take
    // the pointer until the next click, and the second click with it.
    if (!Desktop::LeftButtonDown())
        return;
    // The desktop drags the window where it can; elsewhere the window
    // follows the pointer here.
    const bool desktop = move ? window->startSystemMove() : window->startSystemResize(kSizeEdges[edge]);
    if (!desktop)
        MoveSizeDrag::Start(HwndOf(top), command, QPoint(from.x, from.y));
}

void WidgetBackend::Activate()
{
    if (!m_widget || !IsTopLevel() || !m_widget->isVisible()
        || (m_widget->windowFlags() & Qt::WindowDoesNotAcceptFocus))
        return;
    m_widget->activateWindow();
}

bool WidgetBackend::FramedByDesktop() const
{
    return !IsTopLevel() || Desktop::FramesWindows();
}

void WidgetBackend::PaintSystemFrame()
{
    if (!m_widget)
        return;
    using core::SystemFrame;
    const QRect whole = m_widget->rect();
    const QRegion frame = QRegion(whole) - QRegion(ClientRect());
    std::shared_ptr<BitmapData> surface = Surface();
    {
        QPainter painter(&surface->image);
        painter.setClipRegion(frame);
        painter.fillRect(whole, kFaceColour);
        painter.setPen(kFrameOutline);
        painter.drawRect(whole.adjusted(0, 0, -1, -1));
        QRect caption(SystemFrame::kBorder, SystemFrame::kBorder, whole.width() - 2 * SystemFrame::kBorder,
                      SystemFrame::kCaption);
        const QIcon icon = m_widget->windowIcon();
        if (!icon.isNull()) {
            const int side = std::min(kCaptionIcon, caption.height());
            icon.paint(&painter, QRect(caption.left() + kCaptionGap, caption.center().y() - side / 2, side, side));
            caption.setLeft(caption.left() + side + kCaptionGap);
        }
        caption.setLeft(caption.left() + kCaptionGap);
        painter.setPen(Qt::black);
        painter.setFont(m_widget->font());
        const QString title = painter.fontMetrics().elidedText(m_widget->windowTitle(), Qt::ElideRight, caption.width());
        painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    // Painted outside a paint of the window: shown at the next one.
    if (!m_painting)
        m_widget->update(frame);
}

void WidgetBackend::Destroyed()
{
    if (auto* w = dynamic_cast<WindowWidget*>(m_widget.data()))
        w->Detach();
}

} // namespace qtbridge
