#pragma once

#include "engine/TradeView.h"

#include <string>
#include <vector>

namespace futures {

// A page of the trade view that shows nothing yet: the trade, list and query
// pages take this place until they are built. It keeps the commands the view
// hands it ("word@route=value"), which the coming pages will act on.
class CPlainPage : public CTradeView {
public:
    explicit CPlainPage(UINT dialog);

    int OnCommandEx(void* sender, CCommand* command) override;
    const std::vector<std::string>& Received() const { return m_received; }

private:
    std::vector<std::string> m_received;
};

} // namespace futures
