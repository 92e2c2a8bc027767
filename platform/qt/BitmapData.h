#pragma once

// What a bitmap or a window's drawing surface holds: one image. Shared by the
// bitmap object and the device contexts drawing into it.

#include <QImage>

namespace qtbridge {

struct BitmapData {
    QImage image;
};

} // namespace qtbridge
