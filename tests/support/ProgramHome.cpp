#include "tests/support/ProgramHome.h"

#include "platform/core/Process.h"

#include <cstdlib>
#include <filesystem>

namespace {
// Where the user's own data goes; tests keep it inside the folder.
constexpr const char* kUserDataVariable = "XDG_DATA_HOME";
}

ProgramHome::ProgramHome()
{
    setenv(core::process::kHomeVariable, Path().c_str(), 1);
    setenv(kUserDataVariable, File("userdata").c_str(), 1);
    std::filesystem::create_directories(File("config"));
    std::filesystem::create_directories(File("data"));
}

ProgramHome::~ProgramHome()
{
    unsetenv(core::process::kHomeVariable);
    unsetenv(kUserDataVariable);
}
