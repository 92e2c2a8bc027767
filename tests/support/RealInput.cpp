#include "tests/support/RealInput.h"

#include "platform/core/Process.h"
#include "tests/support/Pump.h"

#include <vector>

namespace realinput {

namespace {

// Between the clicks of a double click: well inside any desktop's
// double-click time.
constexpr int kDoubleClickGapMs = 80;
// A drag's steps, and how long each may take to be followed.
constexpr int kDragSteps = 4;
constexpr int kFollowMs = 1000;

bool Xdo(std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    const int pid = core::process::StartProcess(args);
    return pid > 0 && core::process::WaitProcess(pid) == 0;
}

} // namespace

bool Available()
{
    return Xdo({"getmouselocation"});
}

bool MoveTo(int x, int y)
{
    return Xdo({"mousemove", std::to_string(x), std::to_string(y)});
}

bool PressLeft()
{
    return Xdo({"mousedown", "1"});
}

bool ReleaseLeft()
{
    return Xdo({"mouseup", "1"});
}

bool ClickLeft()
{
    return Xdo({"click", "1"});
}

bool DoubleClickLeft()
{
    return Xdo({"click", "--repeat", "2", "--delay", std::to_string(kDoubleClickGapMs), "1"});
}

bool Key(const std::string& name)
{
    return Xdo({"key", name});
}

bool Drag(CPoint from, CPoint by, const std::function<bool()>& pressed,
          const std::function<bool(CPoint)>& follows)
{
    if (!MoveTo(from.x, from.y) || !PressLeft())
        return false;
    PumpUntil(pressed, kFollowMs);
    for (int i = 1; i <= kDragSteps; ++i) {
        const CPoint step(by.x * i / kDragSteps, by.y * i / kDragSteps);
        if (!MoveTo(from.x + step.x, from.y + step.y))
            return false;
        PumpUntil([&] { return follows(step); }, kFollowMs);
    }
    return ReleaseLeft();
}

} // namespace realinput
