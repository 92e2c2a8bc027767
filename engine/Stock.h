#pragma once

#include "platform/core/Types.h"

#include <string>

class CStockImpl;

// A security's key: market id byte plus code (zero-filled). Keys order by
// market id, then by code as C strings.
struct TStockKey {
    // Room for the code and its terminator.
    static constexpr size_t CODE_SIZE = 12;

    TStockKey() = default;
    TStockKey(BYTE market, const char* code);

    std::string GetCode() const;
    void SetCode(const char* code);

    bool operator==(const TStockKey& other) const;
    bool operator<(const TStockKey& other) const;

    BYTE m_market = 0;
    char m_code[CODE_SIZE] = {};
};

// The handle of one security, passed around by value. It owns nothing: it
// names the security by key and remembers the market database entry it was
// bound to and the generation it was bound under.
class CStock : public TStockKey {
public:
    CStock() = default;
    explicit CStock(const TStockKey& key);
    CStock(BYTE market, const char* code);
    CStock(const CStock&) = default;
    CStock& operator=(const CStock&) = default;
    virtual ~CStock();

    CStockImpl* m_entry = nullptr; // bound entry of the market database; not owned
    int m_generation = 0;          // store generation the entry was bound under
};
