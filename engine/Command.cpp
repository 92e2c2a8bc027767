/*
 * Delivers commands synchronously: the message carries only the command's address, so the caller
 * has the answer once the receiver is done, and PassToParent climbs one window level through the
 * same send.
 */
#include "engine/Command.h"

#include "platform/core/Wnd.h"

CCommand::CCommand(const std::string& name, const CCmdVal& value, const std::string& route)
    : m_route(route)
    , m_name(name)
    , m_value(value)
{
}

int CCommand::SendTo(CWnd* window, CWnd* sender, CCommand* command)
{
    if (!window || !command)
        return 0;
    return static_cast<int>(window->SendMessage(WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(sender),
                                                reinterpret_cast<LPARAM>(command)));
}

int CCommand::PassToParent(CWnd* view, void* sender, CCommand* command)
{
    if (!view || !command || command->m_route.empty())
        return 0;
    CWnd* parent = view->GetParent();
    if (!parent || parent == sender)
        return 0;
    // The view now stands as the sender, in place of the window it got the command from.
    return SendTo(parent, view, command);
}
