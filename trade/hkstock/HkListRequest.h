#pragma once

#include "trade/hkstock/HkRequest.h"

#include <string>
#include <vector>

namespace sablon {

// A query whose answer is "body"."list": one row per element, its fields
// named by the request's key table. The plain queries send the account's
// two members alone; those with a date span add "begin_date" and
// "end_date".
class CHkListRequest : public CHkRequest {
public:
    void OnRequest() override;

    // The rows of the last accepted answer; empty after any other.
    std::vector<TRow> m_rows;

protected:
    CHkListRequest(const char* name, const char* command, const char* const* keys, size_t count);

    // Members after the account's two (the date span, an order id).
    virtual void AddMembers(CJsonBody& body) const {}
    // Fills the computed fields of a row read from the answer.
    virtual void Complete(TRow& row) const {}
    // An order row's date ("yyyy-mm-dd", the first eight characters of
    // DateTime) and time ("hh:mm:ss", its last six), cut between whole
    // characters; a stamp part of another length is kept as it stands.
    static void SplitOrderDateTime(TRow& row);

    void OnAccepted(const CJsonNode& body) override;
    void OnRefused() override { m_rows.clear(); }

private:
    const char* m_command;
    const char* const* m_keys;
    size_t m_count;
};

} // namespace sablon
