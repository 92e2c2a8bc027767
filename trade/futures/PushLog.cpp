/*
 * Turns account cache records into the text of log lines. Each public record method takes one
 * record, translates its coded fields through the small text helpers or the shared tables, and
 * formats a header followed by labelled values. Nothing is stored between calls. The arguments to
 * Format must stay in the order of the labels, since a swap between two text fields would go
 * unnoticed.
 */
#include "trade/futures/PushLog.h"

#include "platform/core/Gbk.h"
#include "platform/core/Str.h"
#include "trade/futures/CacheDict.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesTables.h"

#include <algorithm>

namespace futures {

using core::str::Format;

namespace {

// The order date shown is the first characters of the order's date-time.
constexpr size_t kOrderDateChars = 6;

// The first `count` characters of a GBK text.
std::string FirstChars(const std::string& text, size_t count)
{
    // Steps by whole characters so that a two-byte one is never cut in half: three characters of a
    // text that starts with one two-byte character and two letters end at byte 4. A shorter text
    // comes back whole.
    size_t pos = 0;
    for (size_t i = 0; i < count && pos < text.size(); ++i)
        pos += core::gbk::CharLength(text, pos);
    return text.substr(0, pos);
}

const char* ValidityText(const std::string& timeInForce)
{
    // Every value but "0", an empty one included, reads as "永久".
    return timeInForce == "0" ? "当日" : "永久";
}

const char* StopStateText(const std::string& state)
{
    if (state == "0")
        return "新增";
    if (state == "1")
        return "触发";
    if (state == "2")
        return "删除";
    if (state == "3")
        return "修改";
    return "";
}

// Price type of a stop-loss order's stop ("止损价") or take-profit
// ("止盈价") order.
const char* PriceTypeText(const std::string& type, const char* ownPrice)
{
    // The position in the table is the code, so "2" gives "超价" and reordering the entries changes
    // the meaning. Code "4" gives the caller's own wording, and an unknown or empty code leaves
    // the field blank.
    static const char* const kTexts[] = {"对手价", "最新价", "超价", "市价"};
    for (size_t i = 0; i < std::size(kTexts); ++i)
        if (type == std::to_string(i))
            return kTexts[i];
    return type == "4" ? ownPrice : "";
}

} // namespace

const char* CPushLog::DirectText(const std::string& direct)
{
    return direct == "B" ? "买" : "卖";
}

const char* CPushLog::OffsetText(const std::string& offset)
{
    return offset == "O" ? "开" : "平";
}

std::string CPushLog::Money(const TMoneyRecord& r)
{
    // Only a floating gain is held back; a loss is not added on. With 1000 available and Senior at
    // 100, a position profit of 250 leaves 650, while a loss of 250 leaves 900.
    const double withdrawable = r.Available - r.Senior - std::max(r.PositionProfit, 0.0);
    return " -->[TradeApi] 资金信息回调 "
        + Format("币种代码:%s, 可用资金:%.2f, 平仓盈亏:%.2f, 持仓盈亏:%.2f, 当前权益:%.2f, 上日权益:%.2f, "
                 "入金金额:%.2f, 出金金额:%.2f, 冻结保证金:%.2f, 冻结手续费:%.2f, 当前保证金总额:%.2f, "
                 "手续费:%.2f, 可取资金:%.2f",
                 r.CurrencyName, r.Available, r.CloseProfit, r.PositionProfit, r.Equity, r.PreEquity,
                 r.CashInValue, r.CashOutValue, r.FrozenDeposit, r.FrozenFee, r.Deposit, r.Fee, withdrawable);
}

std::string CPushLog::Order(const TOrderRecord& r, const TFlavour& flavour)
{
    const std::string price = r.OrderType == flavour.marketOrderType ? std::string("市价") : r.OrderPrice;
    return " -->[TradeApi] 委托回报 "
        + Format("报单编号:%s, 合约代码:%s, 方向:%s, 开平:%s, 委托价格:%s, 委托数量:%s, 成交数量:%s, "
                 "报单状态:%s, 报单日期:%s, 委托时间:%s",
                 r.OrderId, r.CommodityNo + r.ContractNo, DirectText(r.Direct), OffsetText(r.Offset), price,
                 r.OrderVol, r.MatchVol, CCacheDict::OrderStatus(r.OrderState),
                 FirstChars(r.InsertDateTime, kOrderDateChars), CCacheDict::TimeOfDay(r.InsertDateTime));
}

std::string CPushLog::Match(const TMatchRecord& r)
{
    return " -->[TradeApi] 成交回报 "
        + Format("报单编号:%s, 合约代码:%s, 方向:%s, 开平:%s, 成交价格:%s, 成交数量:%s, 成交编号:%s, 成交时间:%s",
                 r.OrderId, r.CommodityNo + r.ContractNo, DirectText(r.Direct), OffsetText(r.Offset), r.MatchPrice,
                 r.MatchVol, r.MatchNo, CCacheDict::TimeOfDay(r.MatchDateTime));
}

std::string CPushLog::Condition(const TCondRecord& r)
{
    std::string condition;
    // Type "0" is a price condition, and any other value is logged as a time condition.
    if (r.CondType != "0") {
        condition = Format("(服务器)%s 时间到达 %s", r.Code, r.CondTime);
    } else {
        // Code "X1" with price type "2", condition "1" and price "50" gives "(服务器)X1 买一价 >= 50".
        // Unlisted price types fall to "卖一价" and other conditions to "<=".
        const char* source = r.CondPriceType == "1" ? "最新价" : r.CondPriceType == "2" ? "买一价" : "卖一价";
        condition = Format("(服务器)%s %s %s %s", r.Code, source, r.CondCondition == "1" ? ">=" : "<=", r.CondPrice);
    }
    const std::string order = Format("%s%s %s手", DirectText(r.Direct), OffsetText(r.Offset), r.OrderVol);
    return " -->[TradeApi] 条件单回报 "
        + Format("条件编号:%s, 状态:%s, 条件:%s, 下单价格:%s, 下单数量:%s, 止损价差/浮动/止盈价差:%s /%s /%s, "
                 "有效期:%s, 创建时间:%s, 触发时间:%s",
                 r.Id, CFuturesTables::GetCondStateText(r.State), condition, r.OrderType, order, r.StopPrice,
                 r.FloatPrice, r.ProfitPrice, ValidityText(r.TimeInForce), r.InsertTime, r.TriggerTime);
}

std::string CPushLog::StopLoss(const TCondRecord& r)
{
    // The record type is the one Condition uses, but the state goes through StopStateText here.
    // OrderType1 describes the stop and OrderType2 the take-profit, so "4" in the first reads
    // "按止损价止损".
    return " -->[TradeApi] 止损止盈单回报"
        + Format("条件编号:%s, 状态:%s, 合约代码:%s, 方向:%s, 止损价:%s, 浮动止损:%s, 止盈价:%s, 数量:%s, "
                 "价格类型:按%s止损，按%s止盈, 有效期:%s, 创建时间:%s",
                 r.Id, StopStateText(r.State), r.Code, DirectText(r.Direct), r.StopPrice, r.FloatPrice,
                 r.ProfitPrice, r.OrderVol, PriceTypeText(r.OrderType1, "止损价"),
                 PriceTypeText(r.OrderType2, "止盈价"), ValidityText(r.TimeInForce), r.InsertTime);
}

} // namespace futures
