#include "tests/support/RealInput.h"

#include "platform/core/Process.h"

namespace realinput {

namespace {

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

bool Key(const std::string& name)
{
    return Xdo({"key", name});
}

} // namespace realinput
