/*
 * Decodes pictures with QImage and keeps them as premultiplied 32-bit ARGB in a shared BitmapData,
 * whose presence alone marks the picture as loaded.
 */
#include "platform/qt/Picture.h"

#include "platform/qt/BitmapData.h"
#include "platform/core/File.h"

CPicture::CPicture() = default;

CPicture::~CPicture() = default;

BOOL CPicture::Load(const std::string& path)
{
    // Dropped first, so a failed load leaves the picture empty and not showing the old one; others
    // who share the old data keep it.
    m_data.reset();
    std::string native = core::file::ResolvePath(path);
    QImage image;
    if (!image.load(QString::fromUtf8(native.data(), qsizetype(native.size()))))
        return FALSE;
    m_data = std::make_shared<qtbridge::BitmapData>();
    m_data->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return TRUE;
}

BOOL CPicture::LoadFromMemory(const void* data, size_t size)
{
    m_data.reset();
    QImage image;
    if (!data || !image.loadFromData(static_cast<const uchar*>(data), int(size)))
        return FALSE;
    m_data = std::make_shared<qtbridge::BitmapData>();
    m_data->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return TRUE;
}

bool CPicture::IsLoaded() const
{
    return m_data != nullptr;
}

UINT CPicture::GetWidth() const
{
    return m_data ? UINT(m_data->image.width()) : 0;
}

UINT CPicture::GetHeight() const
{
    return m_data ? UINT(m_data->image.height()) : 0;
}
