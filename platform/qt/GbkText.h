#pragma once

// Crossing the Qt boundary with text: the system holds GBK bytes, Qt holds
// UTF-16. Only the Qt half of the platform layer includes this.

#include <QString>

#include <string>

namespace qtbridge {

class GbkText {
public:
    static QString ToQString(const std::string& gbk);
    static QString ToQString(const char* gbk, size_t length);
    // Characters GBK cannot hold come out as '?'.
    static std::string FromQString(const QString& text);
};

} // namespace qtbridge
