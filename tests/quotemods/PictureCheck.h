#pragma once

#include "platform/core/Types.h"

#include <QImage>

// What a person looks for in a grabbed picture: how many pixels of a colour
// a part of it holds.
inline int CountColour(const QImage& image, COLORREF colour, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    area = area.intersected(image.rect());
    const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)) & 0xFFFFFF;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == wanted;
    return count;
}

inline bool PixelIs(const QImage& image, int x, int y, COLORREF colour)
{
    return image.valid(x, y)
        && (image.pixel(x, y) & 0xFFFFFF) == (qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)) & 0xFFFFFF);
}
