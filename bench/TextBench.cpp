// GBK text: formatting quote fields, converting at the Qt boundary and
// searching character-wise, the string work every refresh does.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Gbk.h"
#include "platform/core/Str.h"

namespace {

// A line of mixed Chinese and ASCII, as a quote list row holds.
std::string QuoteLine()
{
    std::string line;
    for (int i = 0; i < 20; ++i)
        line += "沪深300 最新价 3856.42 涨跌 +12.5 成交量 1234567\\";
    return line;
}

void FormatQuoteFields(benchmark::State& state)
{
    const INT64 volume = 123456789012LL;
    for (auto _ : state) {
        std::string s = core::str::Format("%s %0.2f %I64d %d%%", "沪深300", 3856.42, volume, 12);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(FormatQuoteFields);

void GbkToUtf8(benchmark::State& state)
{
    const std::string line = QuoteLine();
    for (auto _ : state) {
        std::string s = core::gbk::ToUtf8(line);
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(line.size()));
}
BENCHMARK(GbkToUtf8);

void Utf8ToGbk(benchmark::State& state)
{
    const std::string utf8 = core::gbk::ToUtf8(QuoteLine());
    for (auto _ : state) {
        std::string s = core::gbk::FromUtf8(utf8);
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(utf8.size()));
}
BENCHMARK(Utf8ToGbk);

void FindLastBackslash(benchmark::State& state)
{
    const std::string line = QuoteLine();
    for (auto _ : state)
        benchmark::DoNotOptimize(core::gbk::FindLast(line, '\\'));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(line.size()));
}
BENCHMARK(FindLastBackslash);

} // namespace
