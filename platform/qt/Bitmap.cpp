/*
 * Backs a GDI-style bitmap with a QImage in a shared BitmapData, so the picture lives as long as
 * its last holder. Without that data the size is empty and saving fails.
 */
#include "platform/qt/Bitmap.h"

#include "platform/qt/BitmapData.h"
#include "platform/core/File.h"

CBitmap::CBitmap() : CGdiObject(Kind::Bitmap) {}

CBitmap::~CBitmap() = default;

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    return CreateBitmap(width, height);
}

BOOL CBitmap::CreateBitmap(int width, int height)
{
    // A bitmap that already has a handle must go through DeleteObject before it can be created
    // again.
    if (m_hObject || width < 0 || height < 0)
        return FALSE;
    m_data = std::make_shared<qtbridge::BitmapData>();
    // QImage is null when a side is zero, so 0 x 20 becomes 1 x 20, and GetSize reports it so.
    m_data->image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    if (m_data->image.isNull()) {
        m_data.reset();
        return FALSE;
    }
    m_data->image.fill(Qt::black);
    MarkCreated();
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    // A context that still has the bitmap selected keeps drawing into its own
    // reference; the picture goes when the last holder lets go.
    m_data.reset();
    return CGdiObject::DeleteObject();
}

SIZE CBitmap::GetSize() const
{
    if (!m_data)
        return SIZE();
    return SIZE{m_data->image.width(), m_data->image.height()};
}

BOOL CBitmap::SavePng(const std::string& path) const
{
    if (!m_data)
        return FALSE;
    std::string native = core::file::ResolvePath(path);
    return m_data->image.save(QString::fromUtf8(native.data(), qsizetype(native.size())), "PNG") ? TRUE : FALSE;
}
