// Drawing as a pane paints: a double-buffered frame of fills and lines
// copied to the window's surface, and the splitter's XOR line.

#include "platform/qt/DC.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A drawing context with its own 800 by 600 bitmap selected, so drawing needs no real window.
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    Canvas()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
        dc.SelectObject(&bitmap);
    }
};

void DoubleBufferedFrame(benchmark::State& state)
{
    Canvas back;
    Canvas window;
    CPen pen(PS_SOLID, 1, RGB(60, 60, 60));
    back.dc.SelectObject(&pen);
    for (auto _ : state) {
        back.dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(0, 0, 0));
        for (int row = 0; row < 30; ++row) {
            back.dc.MoveTo(0, row * 20);
            back.dc.LineTo(kWidth, row * 20);
        }
        window.dc.BitBlt(0, 0, kWidth, kHeight, &back.dc, 0, 0, SRCCOPY);
    }
}
BENCHMARK(DoubleBufferedFrame);

void XorDragLine(benchmark::State& state)
{
    Canvas screen;
    CPen grey(PS_SOLID, 2, RGB(200, 200, 200));
    screen.dc.SelectObject(&grey);
    // In this mode, drawing the same line twice restores what was below it, which lets a splitter
    // erase its line without a repaint.
    screen.dc.SetROP2(R2_NOTXORPEN);
    int x = 0;
    for (auto _ : state) {
        screen.dc.MoveTo(x, 0);
        screen.dc.LineTo(x, kHeight);
        // Moves one pixel per iteration and goes from 799 back to 0, so the line stays on the
        // bitmap however long the run is.
        x = (x + 1) % kWidth;
    }
}
BENCHMARK(XorDragLine);

} // namespace
