#pragma once

#include <string>

// Routers take a command's route apart one word at a time: the first word is
// the text up to the first '.' after any leading dots; it goes, with its dot,
// and the rest stays (a route of one word becomes empty).
std::string CutFirstRouteWord(std::string& route);

// The n-th dotted word of a route (0 first); empty when it has fewer.
std::string RouteWordAt(const std::string& route, size_t index);
