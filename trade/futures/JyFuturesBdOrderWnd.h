#pragma once

#include "trade/futures/JyFuturesOrderTicket.h"

namespace futures {

// The standard ticket under "止损开仓": opening orders with a stop-loss, a
// floating-stop and a take-profit spread that the server keeps with the
// order. The CFD build sends its own body (no spreads, no mode) and keeps
// the ticket hidden.
class CJyFuturesBdOrderWnd : public CJyFuturesOrderTicket {
public:
    explicit CJyFuturesBdOrderWnd(const TFlavour& flavour = TFlavour::Current());

    void DoDataExchange(CDataExchange* dx) override;
    void OnInitialUpdate() override;
    int OnCommandEx(void* sender, CCommand* command) override;
    void Reset() override;

protected:
    void SendOrder(bool buy) override;
    void OnMaxQty(const CQueryMaxQtyRequest& answer) override;
    void ClearEntriesOnChoice() override;

private:
    CEdit m_stop;
    CEdit m_profit;
    CEdit m_float;
};

} // namespace futures
