// Trade answers as a request's answer hook and the account store read them:
// the pre-parse of every answer, a derived request reading its list, and the
// monitor account list.
#include "engine/JsonAnswer.h"
#include "engine/TradeAccount.h"
#include "engine/TradeRequest.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A query that reads its list the way the plug-ins' caches do.
class ListQuery : public CTradeRequest {
public:
    void OnResponse(char* text, int length) override
    {
        CJsonAnswer answer;
        if (!answer.Parse(text, size_t(length)))
            return;
        const CJsonNode list = answer["body"]["list"];
        for (size_t i = 0, n = list.Size(); i < n; ++i)
            list[i].ForEachMember([&](const std::string& name, const CJsonNode& value) {
                fields.push_back(name + value.Text());
            });
    }
    std::vector<std::string> fields;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The hook gets a writable copy of exactly the packet's bytes.
    std::vector<char> text(data, data + size);
    ListQuery query;
    query._OnResponse(text.data(), int(text.size()));

    const CTradeAccount account(CTradeAccount::EType(9), CTradeAccount::ECashType(1), "fuzz");
    account.SetMAData("list", std::string(text.begin(), text.end()));
    std::vector<tagMonitor> monitors;
    account.GetMAData("list", monitors);
    return 0;
}
