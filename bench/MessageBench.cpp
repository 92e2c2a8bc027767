// Window messages: a sent message, a posted one through the pre-translate
// walk, and timers on virtual time, the traffic every view produces.

#include "platform/core/MessageQueue.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr UINT kBenchMessage = WM_USER + 7;

class Sink : public CWnd {
public:
    long handled = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kBenchMessage)
            return ++handled;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A pane four levels down a frame, as commands travel in the terminal.
struct Tree {
    std::vector<std::unique_ptr<Sink>> levels;
    Tree()
    {
        for (int i = 0; i < 4; ++i) {
            auto w = std::make_unique<Sink>();
            if (i == 0)
                w->CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0);
            else
                w->Create(nullptr, "pane", 0, CRect(0, 0, 100, 100), levels.back().get(), UINT(i));
            levels.push_back(std::move(w));
        }
    }
    ~Tree()
    {
        levels.front()->DestroyWindow();
    }
    Sink& Leaf() { return *levels.back(); }
};

void SendToAWindow(benchmark::State& state)
{
    Tree tree;
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.Leaf().SendMessage(kBenchMessage));
}
BENCHMARK(SendToAWindow);

// Post, then the walk through four PreTranslateMessage calls and dispatch.
void PostAndDispatch(benchmark::State& state)
{
    core::VirtualEventLoop loop;
    core::EventLoop* previous = core::EventLoop::Install(&loop);
    Tree tree;
    core::MessageQueue& queue = core::MessageQueue::Instance();
    for (auto _ : state) {
        PostMessage(tree.Leaf(), kBenchMessage, 0, 0);
        queue.DispatchOne();
    }
    core::EventLoop::Install(previous);
}
BENCHMARK(PostAndDispatch);

// A second of virtual time with ten 100 ms window timers running.
void TimersOnVirtualTime(benchmark::State& state)
{
    core::VirtualEventLoop loop;
    core::EventLoop* previous = core::EventLoop::Install(&loop);
    Tree tree;
    for (UINT id = 0; id < 10; ++id)
        tree.Leaf().SetTimer(id, 100);
    for (auto _ : state)
        loop.Advance(1000);
    tree.Leaf().DestroyWindow();
    core::EventLoop::Install(previous);
}
BENCHMARK(TimersOnVirtualTime);

}  // namespace
