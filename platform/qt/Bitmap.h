#pragma once

#include "platform/qt/GdiObject.h"

#include <memory>
#include <string>

class CDC;

namespace qtbridge {
struct BitmapData;
}

// An off-screen picture a memory device context draws into. A new bitmap is
// black, as a compatible bitmap is.
class CBitmap : public CGdiObject {
public:
    CBitmap();
    ~CBitmap() override;

    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateBitmap(int width, int height);
    BOOL DeleteObject() override;

    SIZE GetSize() const;
    // Writes the picture as a PNG file (a path in GBK); FALSE on failure.
    BOOL SavePng(const std::string& path) const;

    const std::shared_ptr<qtbridge::BitmapData>& Data() const { return m_data; }

    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(FromAnyHandle(bitmap)); }

private:
    std::shared_ptr<qtbridge::BitmapData> m_data;
};
