#pragma once

// The program's last word when it faults. For SIGSEGV, SIGBUS, SIGFPE,
// SIGILL and SIGABRT a handler on its own stack writes a short text dump
// (the signal, the fault address and a backtrace; never memory contents,
// which may hold passwords or session ids) to a file of mode 0600, says one
// line on stderr and lets the signal take its default course, so the
// process still dies of it. Everything the handler does is safe inside a
// signal handler: the dump's path is made when the handler is installed.
// Installing it also turns core dumps of the process off for good (the
// core-size limit to 0, the process marked not dumpable), as a core would
// carry the memory the text dump leaves out.

#include <string>

namespace core {

class CrashHandler {
public:
    // The dump file beside the program: "<folder>/<name cut at its first
    // dot>.dmp" for the program file at programPath ('/' or '\' between
    // folders). Empty when the path names no file.
    static std::string DumpPathFor(const std::string& programPath);

    // Installs the handler for the program file at programPath; a second
    // call only changes the dump's path. False when the path names no file,
    // core dumps could not be turned off or the handler could not be
    // installed.
    static bool Install(const std::string& programPath);
};

} // namespace core
