#pragma once

// The application's input gate. The user's mouse and keys meant for one of
// the system's windows that takes no input (a modal loop disabled it or the
// window it sits in, or a box of Qt's own blocks it) are dropped before any
// filter or widget sees them: a click or key that was already queued when
// the loop started never reaches the window behind the dialog or box.

#include <QObject>

namespace qtbridge {

class InputGate : public QObject {
public:
    explicit InputGate(QObject* parent = nullptr);

    // True when the event is the user's input for a window of the system
    // that takes none now.
    static bool Blocks(QObject* watched, const QEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace qtbridge
