/*
 * Resolves market handles to the records of the quote store and translates between market names
 * and ids. The handle's methods reach their record through BindImpl, which looks it up again
 * whenever the store's generation has changed, and give an empty, default or failure result when
 * the market is not loaded. Each direction of translation has its own table, so a name need not
 * come back from its id: 纽约商业 gives 49, and 49 is shown as 纽约期货.
 */
#include "engine/Market.h"

#include <cstring>

#include "engine/MarketImpl.h"
#include "engine/QuoteStore.h"
#include "engine/Stock.h"

namespace {

struct TMarketName {
    const char* name;
    int id;
};

// Names of markets as the trade plug-ins' dictionaries give them.
constexpr TMarketName kIdsByName[] = {
    {"沪", 0}, {"沪股通", 0}, {"深", 1}, {"深股通", 1}, {"上海商品", 65}, {"大连商品", 66}, {"郑州商品", 67},
    {"渤海商品", 68}, {"上海黄金", 69}, {"开放式基金", 70}, {"股指期货", 71}, {"港股", 72}, {"CME指数", 109},
    {"港交所期货", 100}, {"德国商品期货", 104}, {"港股通-深", 7}, {"-深", 7}, {"美国股", 57}, {"外汇", 73},
    {"经济数据", 74}, {"纽约期货", 103}, {"纽约商业", 49}, {"纽约商品", 106}, {"芝加哥商品", 102},
    {"芝加哥商业", 101}, {"伦敦金属", 53}, {"伦敦石油", 54}, {"全球指数", 55}, {"中国概念股", 56},
    {"新加坡", 107}, {"港股通-沪", 6}, {"-沪", 6},
};

// Short names shown for market ids. New York's two markets are named the
// other way round from the table above; each keeps its own.
constexpr TMarketName kNamesById[] = {
    {"沪", 0}, {"深", 1}, {"纽约期货", 49}, {"伦敦金属", 53}, {"伦敦石油", 54}, {"全球指数", 55},
    {"中国概念股", 56}, {"美国股", 57}, {"上海商品", 65}, {"大连商品", 66}, {"郑州商品", 67}, {"渤海商品", 68},
    {"上海黄金", 69}, {"开放式基金", 70}, {"股指期货", 71}, {"港股", 72}, {"外汇", 73}, {"经济数据", 74},
    {"芝加哥商业", 101}, {"芝加哥商品", 102}, {"纽约商业", 103}, {"纽约商品", 106},
};

} // namespace

CMarketImpl* CMarket::BindImpl() const
{
    CQuoteStore& store = CQuoteStore::GetInstance();
    // A cached pointer counts only while the generation is unchanged. A null is not taken from the
    // cache, so a market that was missing is looked up again on each call.
    if (m_impl && m_generation == store.GetGeneration())
        return m_impl;
    m_generation = store.GetGeneration();
    m_impl = store.FindMarket(BYTE(m_id));
    return m_impl;
}

std::string CMarket::GetName() const
{
    CMarketImpl* impl = BindImpl();
    return impl ? impl->m_name : std::string();
}

bool CMarket::GetDir(std::string& dir) const
{
    CMarketImpl* impl = BindImpl();
    if (!impl)
        return false;
    dir = impl->m_dir;
    return true;
}

int CMarket::GetStockList(std::vector<CStock>& stocks) const
{
    CMarketImpl* impl = BindImpl();
    if (!impl)
        return 0;
    // The caller's list is replaced here, but left as it was when the market is not loaded;
    // GetMarketList appends instead.
    stocks.resize(impl->m_entries.size());
    for (size_t i = 0; i < stocks.size(); ++i)
        stocks[i].SetCode(char(impl->m_entries[i].m_market), impl->m_entries[i].m_code);
    return 1;
}

CStock CMarket::GetIndexStock() const
{
    CMarketImpl* impl = BindImpl();
    if (!impl)
        return CStock();
    return CStock(char(impl->m_id), impl->m_indexCode);
}

int CMarket::GetGear() const
{
    CMarketImpl* impl = BindImpl();
    return impl ? impl->m_gear : CMarketImpl::kDefaultGear;
}

void CMarket::GetMarketList(std::vector<CMarket>& markets)
{
    for (const auto& market : CQuoteStore::GetInstance().GetMarkets())
        markets.push_back(CMarket(char(market->m_id)));
}

char CMarket::GetMarketID(const char* name)
{
    if (!name)
        return kNullName;
    // The whole name must match byte for byte; several names may share one id, as 沪 and 沪股通 do.
    for (const TMarketName& entry : kIdsByName) {
        if (strcmp(entry.name, name) == 0)
            return char(entry.id);
    }
    return kUnknownName;
}

void CMarket::GetMarketWChar(char* out, char id)
{
    if (!out)
        return;
    for (const TMarketName& entry : kNamesById) {
        if (entry.id == static_cast<unsigned char>(id)) {
            strcpy(out, entry.name);
            return;
        }
    }
    // Ids outside the table get the store's name, cut to 32 bytes to leave room for the
    // terminator; a market that is not loaded gives an empty text.
    std::string name = CMarket(id).GetName();
    size_t length = std::min(name.size(), size_t(kMarketNameBuffer - 1));
    memcpy(out, name.data(), length);
    out[length] = '\0';
}
