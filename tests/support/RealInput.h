#pragma once

#include "platform/core/Point.h"

#include <functional>
#include <string>

// The pointer and the keyboard of the X server itself (xdotool, through the
// XTEST extension): what a person's hands do, seen by the window manager
// as much as by the program. For the tests that run on an X server of their
// own (tests/on-x.sh). Each call returns once the server has taken the
// input (xdotool closes its connection with a round trip);
// false when xdotool is missing or fails. A double click takes a person's
// time: the program's loop runs between its two clicks, so the program
// (and a window manager it asks for something) has heard the first click
// before the second comes.
namespace realinput {

bool Available();
bool MoveTo(int x, int y);
bool PressLeft();
bool ReleaseLeft();
bool ClickLeft();
bool DoubleClickLeft();
// A key by its X name: "Return", "Escape".
bool Key(const std::string& name);

// Drags with the left button from `from` by `by`, in a few steps: presses,
// pumps until `pressed()` (the program has had the press), then after each
// step pumps until `follows(step)` (what is dragged has followed so far; a
// window manager that takes a drag over hears of it a moment after the
// press) or a while has passed, and lets go. False when input failed.
bool Drag(CPoint from, CPoint by, const std::function<bool()>& pressed,
          const std::function<bool(CPoint)>& follows);

} // namespace realinput
