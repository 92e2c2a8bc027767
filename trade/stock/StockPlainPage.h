#pragma once

#include "engine/TradeView.h"

#include <string>
#include <vector>

namespace mirrel {

// A page of the stock view that shows nothing yet: the password and log
// pages take this place until the shared ones are built in. It keeps the
// commands the view hands it ("word@route=value").
class CStockPlainPage : public CTradeView {
public:
    explicit CStockPlainPage(UINT dialog);

    int OnCommandEx(void* sender, CCommand* command) override;
    const std::vector<std::string>& Received() const { return m_received; }

private:
    std::vector<std::string> m_received;
};

} // namespace mirrel
