#pragma once

// The handle of a market, copied by value like CStock: it names the market by
// id and finds its record in the quote store again after every market
// initialisation.

#include <string>
#include <vector>

#include "platform/core/Types.h"

class CMarketImpl;
class CStock;

class CMarket {
public:
    // The text GetMarketWChar writes fits this many bytes with its terminator.
    static constexpr int kMarketNameBuffer = 33;
    // GetMarketID of a null name, and of a name it does not know.
    static constexpr char kNullName = char(0x81);
    static constexpr char kUnknownName = char(0xFF);

    explicit CMarket(char id = 0) : m_id(id) { }
    CMarket(const CMarket&) = default;
    CMarket& operator=(const CMarket&) = default;

    bool operator==(int id) const { return int(m_id) == id; }
    char GetID() const { return m_id; }
    std::string GetName() const;
    // The market folder; false (and the text unchanged) when not loaded.
    bool GetDir(std::string& dir) const;
    // One unbound handle per security, in the market's order; 0 when the
    // market is not loaded.
    int GetStockList(std::vector<CStock>& stocks) const;
    CStock GetIndexStock() const;
    int GetGear() const;

    // The record of the market, or null when it is not loaded.
    CMarketImpl* BindImpl() const;

    static void GetMarketList(std::vector<CMarket>& markets);
    static char GetMarketID(const char* name);
    // Writes the short name of a market into out (33 bytes).
    static void GetMarketWChar(char* out, char id);

private:
    char m_id;
    mutable int m_generation = 0;
    mutable CMarketImpl* m_impl = nullptr;
};
