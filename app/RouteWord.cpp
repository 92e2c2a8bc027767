/*
 * Takes dotted command routes apart: one function removes the leading word from the caller's
 * string, the other reads a word by position and leaves the route unchanged.
 */
#include "app/RouteWord.h"

std::string CutFirstRouteWord(std::string& route)
{
    const size_t start = route.find_first_not_of('.');
    if (start == std::string::npos) {
        route.clear();
        return std::string();
    }
    const size_t dot = route.find('.', start);
    if (dot == std::string::npos) {
        std::string word = route.substr(start);
        route.clear();
        return word;
    }
    std::string word = route.substr(start, dot - start);
    route.erase(0, dot + 1);
    return word;
}

std::string RouteWordAt(const std::string& route, size_t index)
{
    size_t begin = 0;
    for (size_t i = 0; i < index; ++i) {
        const size_t dot = route.find('.', begin);
        if (dot == std::string::npos)
            return std::string();
        begin = dot + 1;
    }
    // Leading dots count here, unlike in CutFirstRouteWord: word 0 of ".a.b" is empty and word 1
    // is "a".
    const size_t end = route.find('.', begin);
    return route.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}
