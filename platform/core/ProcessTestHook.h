#pragma once

// Test seam of core::process: a hand-over that must not really start a
// program goes to a hook instead, which may record the argument vector or
// fail with an error number.

#include <functional>
#include <string>
#include <vector>

namespace core::process {

// Answers as SpawnDetached does: a process id, or -1 with *error set (error
// may be null).
using SpawnHook = std::function<int(const std::vector<std::string>& argv, int* error)>;

// Replaces SpawnDetached until an empty hook puts the real one back.
void SetSpawnHook(SpawnHook hook);

} // namespace core::process
