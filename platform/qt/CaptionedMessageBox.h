#pragma once

// A message box at least as wide as its caption needs on a desktop's title
// bar: the caption in the title bar's font and, beside it, what a window
// manager puts there (an icon and its buttons). Qt sizes a box by its text
// and buttons alone, so a box saying little lost its caption to "…".

#include <QMessageBox>

namespace qtbridge {

class CaptionedMessageBox : public QMessageBox {
public:
    CaptionedMessageBox(Icon icon, const QString& caption, const QString& text, QWidget* parent);

    // The width the caption needs with the title bar's decorations, as far
    // as the window's frame is known (before a window manager framed the
    // box, a title bar of the font's height and a margin).
    int CaptionRoom() const;

protected:
    bool event(QEvent* event) override;

private:
    // Widens the box to its caption's room, at the same centre when asked.
    void Widen(bool keepCentre);
};

} // namespace qtbridge
