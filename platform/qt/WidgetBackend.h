#pragma once

// The native side of one window: a QWidget that mirrors what the core keeps
// (geometry, visibility, text, focus) and turns what Qt sees (paint, size,
// mouse, wheel, focus) into the window's messages. Windows the system paints
// itself get a WindowWidget drawing from a surface image that device
// contexts paint into; controls (ControlBackend) wrap a Qt widget.

#include "platform/qt/BitmapData.h"

#include "platform/core/WindowBackend.h"
#include "platform/core/WindowStyles.h"

#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>

namespace qtbridge {

class WidgetBackend : public core::WindowBackend {
public:
    WidgetBackend(HWND hwnd, const CREATESTRUCT& cs);
    ~WidgetBackend() override;

    // A plain window: a WindowWidget painted from the surface.
    static std::unique_ptr<WidgetBackend> CreatePlain(HWND hwnd, const CREATESTRUCT& cs);
    // Flags of a top-level widget for a window's styles.
    static Qt::WindowFlags TopLevelFlags(const CREATESTRUCT& cs);

    // The backend of a window made by this layer; null for none.
    static WidgetBackend* Of(HWND hwnd);
    // The window a widget (or one of its ancestors) stands for.
    static HWND HwndOf(const QObject* object);
    // The widget a new child window is placed in; null for a top-level one.
    static QWidget* ParentWidgetFor(HWND parent);

    HWND Hwnd() const { return m_hwnd; }
    QWidget* Widget() const { return m_widget; }
    // The widget child windows live in (a control may hold its own).
    virtual QWidget* Container() const { return m_widget; }
    // Where the client area starts in the widget.
    QPoint ClientOffset() const { return m_clientOffset; }
    QRect ClientRect() const;
    // Qt draws this control itself: key messages that reach its default
    // processing go on to Qt.
    virtual bool IsNative() const { return false; }

    // The surface the window is painted on, sized to the widget.
    std::shared_ptr<BitmapData> Surface();
    bool IsPainting() const { return m_painting; }
    QRegion PaintRegion() const { return m_paintRegion; }
    // Whether the area being painted asked for its background to be erased;
    // reading it clears it.
    bool TakeErase();

    // Called by WindowWidget.
    void PaintEvent(const QRegion& region);
    void NativeResized();
    void NativeShowState(int command);

    // The window's own default processing of a control message; false for
    // a message the core's default should handle.
    virtual bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // core::WindowBackend
    void SetVisible(bool visible) override;
    void SetShowState(int showCommand) override;
    void SetGeometry(const RECT& windowRect, const RECT& clientRect) override;
    void SetClientArea(const RECT& clientRect) override;
    void SetParent(HWND newParent) override;
    void SetText(const std::string& text) override;
    void SetEnabled(bool enabled) override;
    void SetStyle(DWORD style, DWORD exStyle) override;
    void SetFocus() override;
    void SetCapture(bool captured) override;
    void SetZOrder(HWND insertAfter) override;
    // A top-level window shows its big icon, else its small one.
    void SetIcon(HICON icon, bool big) override;
    void Invalidate(const RECT* rect, bool erase) override;
    void Update() override;
    void BeginSystemMoveSize(UINT command, POINT from) override;
    void Activate() override;
    bool FramedByDesktop() const override;
    // The system's caption and sizing border (core::SystemFrame): a thin
    // outline, the face colour, and on the caption band the window's icon
    // and title.
    void PaintSystemFrame() override;
    void Destroyed() override;

protected:
    // Takes ownership of the widget and tags it with the window handle.
    void Adopt(QWidget* widget);
    // Lets go of a widget owned elsewhere without deleting it.
    void ReleaseWidget();
    bool IsTopLevel() const { return !(m_style & WS_CHILD); }
    // A captioned top-level window without a sizing border: the user cannot
    // size it, and the window manager is told so (its size hints hold only
    // the size it has), so it draws no grips or handle and no maximise
    // button for it.
    bool FixedSize() const;
    // SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED or SW_RESTORE for a window's style.
    static int ShowStateOf(DWORD style);
    // True while this layer itself moves the widget, so Qt's echo is not
    // reported back to the core.
    bool m_applying = false;
    DWORD m_style = 0;

private:
    HWND m_hwnd;
    QPointer<QWidget> m_widget;
    QPoint m_clientOffset;
    QSize m_clientSize;
    std::shared_ptr<BitmapData> m_surface;
    bool m_painting = false;
    bool m_erase = true;
    QRegion m_paintRegion;
};

} // namespace qtbridge
