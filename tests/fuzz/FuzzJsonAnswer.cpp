// The trade answer reader on any bytes: parse, then walk every value through
// the safe getters.
#include "engine/JsonAnswer.h"

#include <cstddef>
#include <cstdint>

namespace {

size_t Walk(const CJsonNode& node, int depth)
{
    size_t bytes = node.Text().size() + node.View().size();
    if (depth > CJsonAnswer::kMaxDepth + 1)
        __builtin_trap(); // deeper than the reader lets through
    for (size_t i = 0, n = node.Size(); i < n; ++i) {
        bytes += Walk(node[i], depth + 1);
        bytes += node.MemberName(i).size();
        bytes += Walk(node.MemberValue(i), depth + 1);
    }
    bytes += node["errno"].Text().size() + node[node.Size()].Text().size();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CJsonAnswer answer;
    const bool ok = answer.Parse(reinterpret_cast<const char*>(data), size);
    if (ok != answer.Root().Exists())
        __builtin_trap();
    Walk(answer.Root(), 1);
    answer.Errno();
    return 0;
}
