#pragma once

// Base of the drawing objects a device context selects: pens, brushes, fonts
// and bitmaps. An object is "created" once it holds a value; until then (and
// after DeleteObject) its handle is null. Objects are not copyable, as the
// handles they stand for are not.

#include "platform/core/Types.h"

using HGDIOBJ = void*;

// Handles of drawing objects (HDC, HBRUSH and HFONT come with the core's
// types): distinct incomplete types, so one kind of handle is never taken for
// another. The object behind a handle is found with the class's FromHandle.
struct HPEN__;
using HPEN = HPEN__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;

class CGdiObject {
public:
    enum class Kind { Pen, Brush, Font, Bitmap };

    explicit CGdiObject(Kind kind) : m_kind(kind) {}
    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    Kind GetKind() const { return m_kind; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    virtual BOOL DeleteObject();

    // One of the stock objects (NULL_BRUSH, BLACK_PEN, ...); they live for
    // the whole process and are never deleted.
    static CGdiObject* FromStock(int index);

    // Set while the object holds a value; code tests it as it would a handle.
    HGDIOBJ m_hObject = nullptr;

protected:
    void MarkCreated() { m_hObject = this; }
    // The object behind a handle of any kind (the handle is its address).
    static CGdiObject* FromAnyHandle(const void* handle)
    {
        return static_cast<CGdiObject*>(const_cast<void*>(handle));
    }

private:
    Kind m_kind;
};

// The stock object of that index as a handle (cast it to HBRUSH and the like).
HGDIOBJ GetStockObject(int index);
