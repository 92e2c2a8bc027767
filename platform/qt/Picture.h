#pragma once

// A picture loaded from a PNG (or any format Qt reads) file or from memory,
// drawn through CGraphics. Stands in for the image class the system used for
// its logo and other pictures of the `res` folder.

#include "platform/core/Types.h"

#include <memory>
#include <string>

namespace qtbridge {
struct BitmapData;
}

class CPicture {
public:
    CPicture();
    ~CPicture();
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    // `path` in GBK; "\" and "/" both separate folders. FALSE when the file
    // is missing or not a picture.
    BOOL Load(const std::string& path);
    BOOL LoadFromMemory(const void* data, size_t size);
    bool IsLoaded() const;

    UINT GetWidth() const;
    UINT GetHeight() const;

    const std::shared_ptr<qtbridge::BitmapData>& Data() const { return m_data; }

private:
    std::shared_ptr<qtbridge::BitmapData> m_data;
};
