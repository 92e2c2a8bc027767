/*
 * Asks for the contract list and splits each member name of the answer's body into commodity and
 * month, counting characters, not bytes, so that no cut falls inside a GBK character.
 */
#include "trade/futures/ContractListInfoRequest.h"

#include "platform/core/Gbk.h"

#include <algorithm>

namespace futures {

CContractListInfoRequest::CContractListInfoRequest(const TRequestFamily& family)
    : CFuturesRequest(family.kind, "获取合约列表信息")
{
}

void CContractListInfoRequest::OnRequest()
{
    Send("ContractListEx", BeginBody());
}

namespace {

// Byte offsets of each character's start.
std::vector<size_t> CharStarts(const std::string& text)
{
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size(); at += core::gbk::CharLength(text, at))
        starts.push_back(at);
    return starts;
}

} // namespace

void CContractListInfoRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    contracts.clear();
    if (!parsed || m_errno != 0)
        return;
    answer["body"].ForEachMember([&](const std::string& name, CJsonNode) {
        const std::vector<size_t> starts = CharStarts(name);
        tagCommodityInfo entry;
        if (starts.size() <= kMonthLength) {
            entry.contract = name;
        } else {
            // "CL2701" has 6 starts, so commodityChars and monthAt are both 2 and the entry
            // becomes "CL" and "2701". With a commodity of nine characters kept is 7, and the
            // eighth and ninth go into neither part.
            const size_t commodityChars = starts.size() - kMonthLength;
            const size_t monthAt = starts[commodityChars];
            entry.contract = name.substr(monthAt);
            const size_t kept = std::min(commodityChars, kCommodityLength);
            entry.commodity = name.substr(0, kept < commodityChars ? starts[kept] : monthAt);
        }
        contracts.push_back(std::move(entry));
    });
}

} // namespace futures
