#pragma once

// The application's key filter. Every key Qt delivers to a widget of one of
// the system's windows first becomes the message the original would have
// queued (WM_KEYDOWN, WM_SYSKEYDOWN for Alt combinations and F10, WM_KEYUP)
// and goes through the pre-translate walk from the focus window up; a
// window there may eat or change it (Enter into Tab...). Otherwise it is
// dispatched, followed by its characters (WM_CHAR per GBK byte). A control
// Qt draws gets the key too; when the control's own processing is reached,
// Qt handles the key as usual.

#include "platform/core/Types.h"

#include <QObject>

class QKeyEvent;

namespace qtbridge {

class KeyFilter : public QObject {
public:
    explicit KeyFilter(QObject* parent = nullptr);

    // A control's default processing of a key or character message was
    // reached: the key goes on to Qt.
    static void PassToNative();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Key(QObject* watched, QKeyEvent* event);
};

} // namespace qtbridge
