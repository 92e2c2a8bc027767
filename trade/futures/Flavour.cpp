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
