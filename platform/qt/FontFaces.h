#pragma once

// Which installed font draws a face the system names. The system was written
// for faces that Linux desktops lack (宋体, 微软雅黑, Arial, System, MS Shell
// Dlg); they are all drawn with the installed CJK face, which also holds
// Latin letters, so mixed texts keep one look. Other faces are used as
// installed, else substituted the same way.

#include "platform/qt/GdiDefs.h"

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace qtbridge {

class FontFaces {
public:
    // The family that draws `face` (a GBK face name).
    static QString FamilyFor(const std::string& face);
    // TRUE for a face the system names or an installed family.
    static bool Exists(const std::string& face);
    // The mapped faces first, then the installed families (GBK names).
    static std::vector<std::string> Names();
    // The Qt font for a logical font; a height of 0 gives 12 pixels.
    static QFont ToQFont(const LOGFONT& font);
    // The installed CJK family every mapped face resolves to.
    static QString CjkFamily();
    // The installed CJK family with half-width Latin letters that a mapped
    // face asked for with FIXED_PITCH resolves to (else CjkFamily).
    static QString CjkMonoFamily();
    // Qt can measure and draw text only once a GUI application exists;
    // without one (tools, tests of logic) only the mapped faces are known and
    // text is measured by FixedExtent.
    static bool CanRender();
    // The extent of GBK text in a fixed-pitch CJK face of the logical font's
    // height: a double-byte character is square, a single byte half as wide.
    static QSize FixedExtent(const LOGFONT& font, const std::string& text);
};

} // namespace qtbridge
