#pragma once

#include <string>
#include <vector>

// The pointer and the keyboard of the X server itself (xdotool, through the
// XTEST extension): what a person's hands do, seen by the window manager
// as much as by the program. For the tests that run on an X server of their
// own (tests/on-x.sh). Each call returns once the server has taken the
// input (xdotool closes its connection with a round trip);
// false when xdotool is missing or fails.
namespace realinput {

bool Available();
bool MoveTo(int x, int y);
bool PressLeft();
bool ReleaseLeft();
// A key by its X name: "Return", "Escape".
bool Key(const std::string& name);

} // namespace realinput
