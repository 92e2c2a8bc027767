/*
 * Holds the two builds' descriptions as constant tables and the choice between them. Futures() and
 * Cfd() each fill a TFlavour on the first call and return the same object from then on, so
 * pointers and references to it stay good. Current() hands out what Select() stored, and the
 * futures table before that. The tables are positional: their values follow the member order of
 * TFlavour, so a member added or moved in the header must be matched in both.
 */
#include "trade/futures/Flavour.h"

#include <iterator>

namespace futures {

// A function-local static is built at first use, so the flavour tables can copy the family
// whatever order the source files' statics are initialised in.
const TRequestFamily& TRequestFamily::Futures()
{
    static const TRequestFamily family {"期货交易", "期货", "futures_"};
    return family;
}

const TRequestFamily& TRequestFamily::Stock()
{
    static const TRequestFamily family {"股票交易", "股票", "stock_"};
    return family;
}

const TFlavour& TFlavour::Futures()
{
    // Neighbouring ids share a type, so two swapped ones still compile; the member order in the
    // header is the only guide.
    static const TFlavour flavour {
        eFutures, "Halvane", "期货交易", 6, TRequestFamily::Futures(),
        true, true,
        eEntrustFutures, "1", "2",
        true,
        {"SystemNo", true, true, 2, true},
        {12056, {12069, 12070, 12055, 12071},
         {"CJyHalvaneSettingWnd", "CJyFuturesStopLossWnd", "CJyFuturesAutoStopLossWnd", "CJyFuturesOverpricedWnd"},
         eTabCount},
        {12000, 12009, 12039, {12051, 12052, 12053, 12054},
         {12043, 12081, 12062, 12063, 12064, 12099, 12034, 12035, 12068, 12067},
         {12065, 12018, 0},
         true, true},
        {12039, 12048, 12047, 12066, true, true, true,
         {"CJyFuturesOrderWnd", "CJyFuturesSdOrderWnd", "CJyFuturesCtOrderWnd", "CJyFuturesBdOrderWnd"},
         nullptr, 0, false},
        {12110, 12195, 12049, 12050, 12118, 12026, 12119, 12100, 12101, 12106, 12107, "平", "买", {10, 10, 10}},
        {12046, 12018, {12018, 12035, 12036, 12037, 12038, 12079, 12080, 12195},
         12013, {12018, 12034, 12035, 12105, 12195},
         12021, {12018, 12106, 12107, 12108, 12195},
         false, false, true},
    };
    return flavour;
}

namespace {
// The order tickets' controls under the CFD build's numbers.
const TFlavour::TOrderTickets::TIdPair kCfdTicketIds[] = {
    {12110, 5104}, {12195, 5202},                                   // container: tabs, 导出
    {12019, 5021}, {12111, 5108}, {12013, 5012}, {12024, 5025},     // picker, hedge, quantity and spin
    {12011, 5011}, {12023, 5024}, {12049, 5052}, {12048, 5050},     // price and spin, buy, sell
    {12089, 5086}, {12090, 5087}, {12091, 5088}, {12092, 5089}, {12093, 5090}, // labels
    {12115, 5115}, {12123, 5125}, {12116, 5116}, {12124, 5126},     // 买：/卖： and their quantities
    {12101, 5093}, {12113, 5112}, {12125, 5127},                    // 查可开, 复位, 条件
    {12014, 5014}, {12025, 5027}, {12015, 5016}, {12026, 5029}, {12016, 5017}, {12027, 5031}, // spreads
    {12106, 5098}, {12107, 5099}, {12112, 5109},                    // 开仓/买入, 平仓/卖出, 自动
    {12108, 5100}, {12117, 5117}, {12114, 5114}, {12134, 5141}, {12135, 5143}, // click-trade
};
} // namespace

// The pair count comes from std::size, so a pair added to kCfdTicketIds needs no second edit here.
// The futures table passes nullptr and 0 instead, as its ids need no translation.
const TFlavour& TFlavour::Cfd()
{
    // Same request names, kind and keys as the futures build.
    static const TFlavour flavour {
        eCfd, "Corvex", "CFD交易", 4, TRequestFamily::Futures(),
        false, false,
        eEntrustCfd, "2", "1",
        false,
        {"OrderNo", false, false, 0, false},
        // Only "交易界面" gets a tab item; the other pages are still made and
        // started, so their reading requests go out.
        {5062, {5074, 5075, 5061, 5076},
         {"CJyCFDTradeSettingWnd", "CJyCFDStopLossWnd", "CJyCFDAutoStopLossWnd", "CJyCFDOverpricedWnd"},
         1},
        {5000, 5010, 5042, {5057, 5058, 5059, 5060},
         {5045, 5084, 5067, 5068, 5069, 5091, 5034, 5036, 5073, 5072},
         {5070, 5019, 0},
         false, false},
        {5042, 5051, 5049, 5071, false, false, false,
         {"CJyCFDOrderWnd", "CJyCFDSdOrderWnd", "CJyCFDCtOrderWnd", "CJyCFDBdOrderWnd"},
         kCfdTicketIds, int(std::size(kCfdTicketIds)), true},
        {5104, 5202, 5053, 5055, 5118, 5028, 5119, 5092, 5093, 5098, 5099, "C", "B", {8, 14, 10}},
        {5048, 5019, {5020, 5038, 5039, 5040, 5041, 5082, 5083, 5202},
         5013, {5020, 5035, 5037, 5097, 5202},
         5023, {5020, 5098, 5099, 5100, 5202},
         true, true, false},
    };
    return flavour;
}

namespace {
// Null until Select runs. Requests take Current() as a default argument when they are constructed,
// so one built before Select keeps the futures flavour.
const TFlavour* g_current = nullptr;
} // namespace

const TFlavour& TFlavour::Current()
{
    return g_current ? *g_current : Futures();
}

// Stores the address, not a copy: pass an object that lives as long as Current() may be called,
// such as the statics from Futures() and Cfd().
void TFlavour::Select(const TFlavour& flavour)
{
    g_current = &flavour;
}

} // namespace futures
