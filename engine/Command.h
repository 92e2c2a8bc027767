#pragma once

#include "engine/CmdVal.h"
#include "engine/Stock.h"
#include "engine/TradeAccount.h"

#include <string>
#include <vector>

// The message that carries a command to a window, always sent, never posted:
// WPARAM the sending window, LPARAM the CCommand, owned by the sender. The
// result is nonzero when the command was taken.
inline constexpr UINT WM_VIEW_COMMAND = 101024;

// A command between windows: where it goes (a dotted route that routers cut
// word by word; empty means "handle it here"), what it asks, one value, and
// optionally an account, a security, a list of securities and more strings.
class CCommand {
public:
    CCommand() = default;
    // Note the order: command word, value, route.
    CCommand(const std::string& name, const CCmdVal& value, const std::string& route);

    std::string m_route;
    std::string m_name;
    CCmdVal m_value;
    CTradeAccount m_account;
    CStock m_stock;
    // Securities lent by the sender; never owned, copied as a pointer.
    std::vector<CStock>* m_stockList = nullptr;
    std::vector<std::string> m_params;
};
