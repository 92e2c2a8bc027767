#pragma once

#include "engine/Block.h"
#include "engine/QuoteRequest.h"

#include <cstdint>
#include <vector>

// Now-field numbers of the quote protocol: which value of a security the
// now-field request asks for. The quote field catalogue maps its columns
// onto these; the first seven are the plain quote values.
enum ENOWFIELD : int {
    NOWFIELD_PREVCLOSE = 1,
    NOWFIELD_OPEN = 2,
    NOWFIELD_HIGH = 3,
    NOWFIELD_LOW = 4,
    NOWFIELD_NEWPRICE = 5,
    NOWFIELD_VOLUME = 6,
    NOWFIELD_AMOUNT = 7,
};

namespace QuoteRequest {

// One value of a now-field answer: whether the server had it, and its raw
// 32 bits (a float for prices and volumes).
struct TNowFieldValue {
    BYTE m_present = 0;
    uint32_t m_value = 0;
};

// Asks once for one field of a list of securities, or of every security of
// a block: a market-class block goes as its (market, type word) pairs, any
// other block as its securities. Drops itself after the answer.
class CNowFieldRequest : public CQuoteRequest {
public:
    CNowFieldRequest();
    explicit CNowFieldRequest(ENOWFIELD field);
    CNowFieldRequest(const CNowFieldRequest&) = default;
    CNowFieldRequest& operator=(const CNowFieldRequest&) = default;
    ~CNowFieldRequest() override;

    void OnRequest(CQuoteServer* server) override;
    void OnResult(CQuoteServer* server, SRequest* answer, unsigned length) override;

    // Builds the packet under the serial; false when there is nothing to ask
    // for (no stocks, and no block that can give any).
    bool BuildPacket(uint16_t serial);

    int m_field = NOWFIELD_NEWPRICE;
    CBlock m_block;
    std::vector<CStock> m_stocks;
    std::vector<TNowFieldValue> m_values;

private:
    bool ReadBlockAnswer(const char* bytes, unsigned length);
    bool ReadListAnswer(const char* bytes, unsigned length);
    void StoreBlockValues();
};

} // namespace QuoteRequest
