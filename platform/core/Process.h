#pragma once

// Process-level services: where the program lives, starting other programs,
// the adapter address sent at trade login.

#include <string>
#include <string_view>
#include <vector>

namespace core::process {

// Environment variable that, when set to a folder, stands in for the
// program's folder (tests run the program from a temporary tree).
constexpr const char* kHomeVariable = "ORVEL_HOME";

// Full path of the running program (GBK); with the override set, the
// program's file name inside that folder.
std::string ProgramPath();

// Folder of the running program without a trailing separator (GBK); the
// override when it is set.
std::string ProgramDir();

int CurrentProcessId();

// Starts a program directly, without a shell: argv[0] is the program (a path,
// or a name looked up in PATH), the rest are its arguments, passed as they
// are (GBK converted to UTF-8). Returns the process id, or -1 when it could not
// be started. The child is not waited for; WaitProcess collects it.
int StartProcess(const std::vector<std::string>& argv);

// Starts a program that is to outlive this one: its own session, no
// descriptor inherited but the standard three, the argument vector as
// StartProcess passes it. Returns the process id, or -1 with the system's
// error number in *error (when given). Not waited for.
int SpawnDetached(const std::vector<std::string>& argv, int* error = nullptr);

// Waits for a started process to end; its exit code, or -1 when it did not
// exit normally or is not our child.
int WaitProcess(int pid);

// The hardware address of the first adapter that is not the loopback, as
// "%02X:%02X:%02X:%02X:%02X:%02X"; empty when there is none or it cannot be
// read.
std::string MacAddress();

} // namespace core::process
