#pragma once

#include "engine/CmdVal.h"
#include "engine/Stock.h"
#include "engine/TradeAccount.h"
#include "platform/core/Messages.h"

#include <string>
#include <vector>

class CWnd;

// A command between windows: where it goes (a dotted route that routers cut
// word by word; empty means "handle it here"), what it asks, one value, and
// optionally an account, a security, a list of securities and more strings.
// It travels in WM_VIEW_COMMAND, always sent, never posted: WPARAM the sending
// window, LPARAM the command, which stays the sender's. The result is nonzero
// when the command was taken.
class CCommand {
public:
    CCommand() = default;
    // Note the order: command word, value, route.
    CCommand(const std::string& name, const CCmdVal& value, const std::string& route);

    // Sends the command to the window as coming from sender and returns the
    // window's answer; 0 when the window or the command is missing.
    static int SendTo(CWnd* window, CWnd* sender, CCommand* command);
    // What a view does with a command it does not take: one that still has
    // a route goes, unchanged, to the view's parent, unless there is none or
    // the parent is the one that sent it. 0 when it goes nowhere.
    static int PassToParent(CWnd* view, void* sender, CCommand* command);

    std::string m_route;
    std::string m_name;
    CCmdVal m_value;
    CTradeAccount m_account;
    CStock m_stock;
    // Securities lent by the sender; never owned, copied as a pointer.
    std::vector<CStock>* m_stockList = nullptr;
    std::vector<std::string> m_params;
};
