#include "platform/qt/FontFaces.h"

#include "platform/qt/GbkText.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QHash>

#include <strings.h>

#include <algorithm>
#include <cmath>

namespace qtbridge {

namespace {

// The faces the system names, with the other spellings of the same faces
// (GBK, as every literal of the system).
const char* const kMappedFaces[] = {
    "宋体", "新宋体", "SimSun", "NSimSun", "微软雅黑", "Microsoft YaHei", "黑体", "SimHei",
    "Arial", "System", "MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif", "Tahoma",
};

// Installed CJK families, in order of preference; the build installs the first.
const char* const kCjkFamilies[] = {
    "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC", "Droid Sans Fallback",
};

// Installed CJK families whose Latin letters take half the width of a
// Chinese character, for fonts that ask for a fixed pitch.
const char* const kCjkMonoFamilies[] = {
    "WenQuanYi Micro Hei Mono", "Noto Sans Mono CJK SC",
};

// Size a logical font is given when it asks for none.
constexpr int kDefaultPixelHeight = 12;
// Size at which a family's cell height is measured once.
constexpr qreal kMeasureSize = 100.0;

bool IsMapped(const std::string& face)
{
    for (const char* mapped : kMappedFaces)
        if (strcasecmp(face.c_str(), mapped) == 0)
            return true;
    return false;
}

// Cell height (ascent + descent) per pixel of character height.
qreal CellRatio(const QString& family)
{
    if (!FontFaces::CanRender())
        return 1.0;
    static QHash<QString, qreal> ratios;
    auto it = ratios.find(family);
    if (it != ratios.end())
        return *it;
    QFont font(family);
    font.setPixelSize(int(kMeasureSize));
    QFontMetricsF metrics(font);
    qreal ratio = (metrics.ascent() + metrics.descent()) / kMeasureSize;
    if (ratio <= 0.0)
        ratio = 1.0;
    ratios.insert(family, ratio);
    return ratio;
}

} // namespace

bool FontFaces::CanRender()
{
    return QGuiApplication::instance() != nullptr;
}

QSize FontFaces::FixedExtent(const LOGFONT& font, const std::string& text)
{
    int pixels = font.lfHeight ? std::abs(int(font.lfHeight)) : kDefaultPixelHeight;
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((unsigned char)text[i] >= 0x80 && i + 1 < text.size()) {
            width += pixels;
            ++i;
        } else {
            width += pixels / 2;
        }
    }
    return QSize(width, pixels);
}

QString FontFaces::CjkFamily()
{
    static QString family;
    if (!CanRender())
        return QString::fromUtf8(kCjkFamilies[0]);
    if (family.isEmpty()) {
        const QStringList installed = QFontDatabase::families();
        for (const char* candidate : kCjkFamilies) {
            if (installed.contains(QString::fromUtf8(candidate), Qt::CaseInsensitive)) {
                family = QString::fromUtf8(candidate);
                break;
            }
        }
        if (family.isEmpty())
            family = QString::fromUtf8(kCjkFamilies[0]);
    }
    return family;
}

QString FontFaces::FamilyFor(const std::string& face)
{
    if (IsMapped(face) || !CanRender())
        return CjkFamily();
    // Other faces are looked up once each: the installed list is long.
    static QHash<QByteArray, QString> resolved;
    QByteArray key(face.data(), qsizetype(face.size()));
    auto it = resolved.find(key);
    if (it != resolved.end())
        return *it;
    QString name = GbkText::ToQString(face).trimmed();
    QString family = !name.isEmpty() && QFontDatabase::families().contains(name, Qt::CaseInsensitive) ? name : CjkFamily();
    resolved.insert(key, family);
    return family;
}

bool FontFaces::Exists(const std::string& face)
{
    if (face.empty())
        return false;
    if (IsMapped(face))
        return true;
    return CanRender()
        && QFontDatabase::families().contains(GbkText::ToQString(face), Qt::CaseSensitive);
}

std::vector<std::string> FontFaces::Names()
{
    std::vector<std::string> names;
    for (const char* mapped : kMappedFaces)
        names.push_back(mapped);
    if (!CanRender())
        return names;
    for (const QString& family : QFontDatabase::families()) {
        std::string name = GbkText::FromQString(family);
        if (name.find('?') == std::string::npos)
            names.push_back(name);
    }
    return names;
}

QString FontFaces::CjkMonoFamily()
{
    static QString family;
    static bool looked = false;
    if (!looked && CanRender()) {
        looked = true;
        const QStringList installed = QFontDatabase::families();
        for (const char* candidate : kCjkMonoFamilies)
            if (installed.contains(QString::fromUtf8(candidate), Qt::CaseInsensitive)) {
                family = QString::fromUtf8(candidate);
                break;
            }
    }
    return family.isEmpty() ? CjkFamily() : family;
}

QFont FontFaces::ToQFont(const LOGFONT& lf)
{
    // A mapped face asked for with a fixed pitch (宋体 is one) keeps columns
    // of text lined up.
    const bool fixed = (lf.lfPitchAndFamily & 3) == FIXED_PITCH;
    QString family = fixed && IsMapped(lf.lfFaceName) ? CjkMonoFamily() : FamilyFor(lf.lfFaceName);
    QFont font(family);
    int pixels = kDefaultPixelHeight;
    if (lf.lfHeight < 0)
        pixels = -lf.lfHeight;
    else if (lf.lfHeight > 0)
        pixels = std::max(1, int(std::lround(lf.lfHeight / CellRatio(family))));
    font.setPixelSize(pixels);
    if (lf.lfWeight > 0)
        font.setWeight(QFont::Weight(std::clamp<int>(lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    if (fixed)
        font.setFixedPitch(true);
    return font;
}

} // namespace qtbridge
