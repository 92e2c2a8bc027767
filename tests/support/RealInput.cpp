#include "tests/support/RealInput.h"

#include "platform/core/Process.h"
#include "tests/support/Pump.h"

#include <vector>

namespace realinput {

namespace {

// A person's double click: a second click some 100 ms after the first,
// the program's loop running between them (well inside any desktop's
// double-click time). A quick click lets go before the loop turns.
constexpr int kDoubleClickGapMs = 100;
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

// Lets the program's loop run for a while, as it does between a person's
// movements.
void LoopRuns(int ms)
{
    PumpUntil([] { return false; }, ms);
}

bool ClickLeft()
{
    return Xdo({"click", "1"});
}

bool DoubleClickLeft()
{
    if (!ClickLeft())
        return false;
    LoopRuns(kDoubleClickGapMs);
    return ClickLeft();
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
