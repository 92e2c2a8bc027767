/*
 * Builds the type text for a QFileInfo from its kind and suffix, converting the fixed words from
 * GBK.
 */
#include "platform/qt/FileTypeNames.h"

#include "platform/qt/GbkText.h"

#include <QFileInfo>

namespace qtbridge {

namespace {

const char* const kFolder = "文件夹";
const char* const kFile = "文件";

} // namespace

QString FileTypeNames::type(const QFileInfo& info) const
{
    // Tested first, because a folder named "v1.2" also has a suffix.
    if (info.isDir())
        return GbkText::ToQString(kFolder);
    const QString suffix = info.suffix();
    const QString file = GbkText::ToQString(kFile);
    return suffix.isEmpty() ? file : suffix.toUpper() + QLatin1Char(' ') + file;
}

} // namespace qtbridge
