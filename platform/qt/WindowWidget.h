#pragma once

// The widget of a window the system paints itself: it shows the window's
// surface and passes paint, mouse, wheel, focus, size and input-method
// events on as the window's messages.

#include "platform/core/Types.h"

#include <QWidget>

namespace qtbridge {

class WidgetBackend;

class WindowWidget : public QWidget {
public:
    WindowWidget(WidgetBackend* backend, QWidget* parent, Qt::WindowFlags flags);

    // The backend goes before the widget (which Qt deletes later).
    void Detach() { m_backend = nullptr; }
    WidgetBackend* Backend() const { return m_backend; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    void Mouse(QMouseEvent* event, UINT clientMessage, UINT ncMessage);
    void ShowCursorFor(LRESULT chosen);

    WidgetBackend* m_backend;
};

} // namespace qtbridge
