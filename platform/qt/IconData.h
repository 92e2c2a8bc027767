#pragma once

// The inside of an icon handle, for the Qt half of the platform layer.

#include "platform/core/Types.h"

#include <QImage>

namespace qtbridge {

struct IconData {
    QImage image;
};

// The picture behind a handle LoadIcon gave; null for any other handle.
const IconData* IconOf(HICON icon);

} // namespace qtbridge
