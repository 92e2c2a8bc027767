#pragma once

#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesRequest.h"

namespace futures {

// Subscribes the account to the server's pushes ("期货订阅推送", command
// "PushInsert"); the answer sets errno and message only.
class CPushInsertRequest : public CFuturesRequest {
public:
    explicit CPushInsertRequest(const TRequestFamily& family = TFlavour::Current().family)
        : CFuturesRequest(family.kind, family.Name("订阅推送"))
    {
    }

    void OnRequest() override
    {
        CJsonBody body = BeginBody();
        body.Text("account_mac", account_mac);
        Send("PushInsert", body);
    }

    std::string account_mac; // left empty by the view
};

} // namespace futures
