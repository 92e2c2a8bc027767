#pragma once

#include "engine/TradeView.h"

#include <string>
#include <vector>

namespace sablon {

// A page of the view that shows nothing yet: the order, list, IPO,
// password and log pages take this place until they are built. It keeps
// the commands it is handed ("word@route=value"), which those pages will
// act on.
class CJyStockPlainPage : public CTradeView {
public:
    explicit CJyStockPlainPage(UINT dialog);

    int OnCommandEx(void* sender, CCommand* command) override;
    const std::vector<std::string>& Received() const { return m_received; }

private:
    std::vector<std::string> m_received;
};

} // namespace sablon
