/*
 * Moves a window's record from one CWnd object to another, deleting the former only if it is a
 * CAutoDeleted.
 */
#include "platform/qt/AutoControl.h"

#include "platform/core/WindowManager.h"

BOOL AttachWindowObject(CWnd& object, HWND hwnd)
{
    core::WindowRecord* record = core::WindowManager::Instance().Find(hwnd);
    if (!record || object.m_hWnd)
        return FALSE;
    CWnd* old = record->wnd;
    if (old == &object)
        return TRUE;
    if (old && !dynamic_cast<CAutoDeleted*>(old))
        return FALSE;
    record->wnd = &object;
    object.m_hWnd = hwnd;
    if (old) {
        // The old object must not hold hwnd when its destructor runs, as the window now belongs to
        // the new one.
        old->m_hWnd = nullptr;
        delete old;
    }
    return TRUE;
}
