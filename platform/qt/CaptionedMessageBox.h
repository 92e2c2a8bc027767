#pragma once

// A message box at least as wide as its caption needs on a desktop's title
// bar: the caption in the title bar's font and, beside it, what a window
// manager puts there (an icon and its buttons). Qt sizes a box by its text
// and buttons alone, so a box saying little lost its caption to "…".

#include <QMargins>
#include <QMessageBox>
#include <QTimer>

namespace qtbridge {

class CaptionedMessageBox : public QMessageBox {
public:
    CaptionedMessageBox(Icon icon, const QString& caption, const QString& text, QWidget* parent);

    // The width the caption needs with the title bar's decorations, as far
    // as the window's frame is known (before a window manager framed the
    // box, a title bar of the font's height and a margin), within Widest.
    int CaptionRoom() const;

protected:
    bool event(QEvent* event) override;

private:
    // Widens the box to its caption's room (narrows a box wider than its
    // screen), at the same centre when asked, and keeps it on its screen
    // when it changed size or its frame became known.
    void Widen(bool keepCentre);
    // The widest the box may be: its frame as wide as its screen.
    int Widest() const;
    // Moves the box so that its whole frame lies on its screen.
    void KeepOnScreen();
    // The window manager's frame around the box once it is settled (no
    // margin taller than a few caption lines); none before.
    QMargins SettledFrame() const;

    // The frame the box was last kept on its screen with.
    QMargins m_keptFrame;
    // Looks again at the frame for a while after the box is shown: a window
    // manager may frame it later, with no event to the box.
    QTimer m_frameLook;
    int m_frameLooksLeft = 0;
};

} // namespace qtbridge
