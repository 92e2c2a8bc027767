#pragma once

#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesRequest.h"

#include <string>

namespace futures {

// A query of an account's standing data: sends the account's two login
// members under its command and, on errno 0, keeps the whole answer text in
// the account's store under its key (replacing the last one); a failed answer
// keeps the last good one. Kind, name and key come from the request family.
class CQueryRequest : public CFuturesRequest {
public:
    CQueryRequest(const TRequestFamily& family, const char* nameWord, const char* command, const char* keyWord);

    void OnRequest() override;

    const std::string& Command() const { return m_command; }
    const std::string& Key() const { return m_key; }

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;

    std::string m_command;
    std::string m_key;
};

} // namespace futures
