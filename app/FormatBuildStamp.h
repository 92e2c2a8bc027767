#pragma once

#include <string>

// The build stamp of the about box, yyMMddhhmm, from a build date in the
// compiler's form "Mmm dd yyyy" and a time "hh:mm:ss".
std::string FormatBuildStamp(const std::string& date, const std::string& time);
// The stamp of this build.
std::string FormatBuildStamp();
