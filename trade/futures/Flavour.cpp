#include "trade/futures/Flavour.h"

namespace futures {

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
         {"CJyFuturesOrderWnd", "CJyFuturesSdOrderWnd", "CJyFuturesCtOrderWnd", "CJyFuturesBdOrderWnd"}},
    };
    return flavour;
}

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
         {"CJyCFDOrderWnd", "CJyCFDSdOrderWnd", "CJyCFDCtOrderWnd", "CJyCFDBdOrderWnd"}},
    };
    return flavour;
}

namespace {
const TFlavour* g_current = nullptr;
} // namespace

const TFlavour& TFlavour::Current()
{
    return g_current ? *g_current : Futures();
}

void TFlavour::Select(const TFlavour& flavour)
{
    g_current = &flavour;
}

} // namespace futures
