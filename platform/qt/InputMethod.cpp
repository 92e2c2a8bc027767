/*
 * Hands text committed through Qt to a window as a finished composition. Commit stores the text as
 * GBK in one static record and only then sends WM_IME_COMPOSITION, because the receiver reads the
 * text back through ImmGetCompositionStringA while it handles the message. The next commit
 * overwrites the record.
 */
#include "platform/qt/InputMethod.h"

#include "platform/qt/GbkText.h"
#include "platform/qt/Ime.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/WinApi.h"

#include <cstring>

namespace qtbridge {

namespace {

struct Composition {
    HWND hwnd = nullptr;
    std::string text;
};

Composition& Current()
{
    static Composition composition;
    return composition;
}

} // namespace

void InputMethod::Commit(HWND hwnd, const QString& text)
{
    Composition& c = Current();
    // The focus window gets the text; the caller's window serves only when nothing has the focus.
    c.hwnd = ::GetFocus() ? ::GetFocus() : hwnd;
    c.text = GbkText::FromQString(text);
    MSG msg{};
    msg.hwnd = c.hwnd;
    msg.message = WM_IME_COMPOSITION;
    msg.wParam = 0;
    msg.lParam = LPARAM(GCS_RESULTSTR);
    if (!core::MessageQueue::PreTranslate(msg))
        ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    // The text stays readable until the next composition, as an input
    // context keeps its last result.
}

const std::string& InputMethod::Result()
{
    return Current().text;
}

HWND InputMethod::ResultWindow()
{
    return Current().hwnd;
}

} // namespace qtbridge

HIMC ImmGetContext(HWND hwnd)
{
    // One context per window, named by the window's handle.
    return ::IsWindow(hwnd) ? reinterpret_cast<HIMC>(hwnd) : nullptr;
}

BOOL ImmReleaseContext(HWND, HIMC context)
{
    return context ? TRUE : FALSE;
}

LONG ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD length)
{
    // The context is only tested for null: one record serves all windows, so the text does not
    // depend on which context asks.
    if (!context || index != GCS_RESULTSTR)
        return 0;
    const std::string& text = qtbridge::InputMethod::Result();
    if (length == 0 || !buffer)
        return LONG(text.size());
    // With 6 bytes of text and a length of 4, 4 bytes are copied and 4 is returned.
    size_t n = std::min<size_t>(text.size(), length);
    std::memcpy(buffer, text.data(), n);
    return LONG(n);
}
