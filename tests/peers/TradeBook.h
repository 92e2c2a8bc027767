#pragma once

#include "tests/peers/PeerJson.h"

#include <cstdint>
#include <string>
#include <vector>

namespace peers {

// The accounts of one account family on the test trade server, and the
// commands of that family. The server hands it the requests of connections
// logged in with its path prefix; scripted answers, held answers and link
// drops of the server come first. One book per family: futures (type 6)
// today, CFD, stock and Hong Kong books beside it later.
class TradeBook {
public:
    struct Push {
        uint8_t kind = 0;
        std::string json;
    };
    struct AccountPush {
        std::string account;
        Push push;
    };
    struct Reply {
        std::string answer;          // the whole answer text
        std::vector<Push> pushes;    // sent after the answer, in order
        std::string protocolError;   // what the client got wrong; empty when nothing
    };

    virtual ~TradeBook() = default;

    // The path prefix of the family, "DMR/Sub/" and the like.
    virtual std::string Prefix() const = 0;
    virtual bool HasAccount(const std::string& id) const = 0;
    // The login password as sent (the MD5 digest for sub-accounts).
    virtual bool CheckPassword(const std::string& id, const std::string& passwordAsSent) const = 0;
    virtual std::string ClientName(const std::string& id) const = 0;
    // The login answer's "account_type" of the account.
    virtual std::string AccountType(const std::string& id) const { return "1"; }
    // Serves one command of a logged-in account of the book. False when the
    // book does not know the command word (the server then echoes).
    virtual bool Serve(const std::string& account, const std::string& word, const std::string& body,
                       Reply& reply) = 0;
    // The market moved (the quote server ticked): what the family's
    // accounts get pushed for it, in order.
    virtual void Tick(std::vector<AccountPush>& pushes) {}
    // The trading day closed: what day orders ending pushes.
    virtual void EndOfDay(std::vector<AccountPush>& pushes) {}
};

} // namespace peers
