#pragma once

// The stock order entries' rules that need no window: the market and
// order-type lists, the trade-type code, the price tests, the spin steps,
// the quick quantities, whole trading units, and the texts of the
// confirmation and of the order answer. The stock and the Hong Kong
// plug-ins' entries both run them (through CStockEntryWnd). Numbers in
// texts are read with engine/NumberText.h.

#include "platform/core/Types.h"
#include "trade/common/StockEntryOrder.h"

#include <string>
#include <vector>

namespace tradecommon {

// One item of the entry's market list.
struct TEntryMarket {
    const char* text;     // the list's text
    int marketId;         // the quote market id that selects it ('H', 1, 0, '9')
    int decimals;         // of the price and the step edit
    const char* stepText; // the step it shows; nullptr: the price's own step
    const char* currency; // the currency label
    const char* unitText; // the trading unit; nullptr: the quote panel's
};

class CStockEntryRules {
public:
    // Sides (and the entries' modes 0 and 1).
    static constexpr int kBuy = 0;
    static constexpr int kSell = 1;

    // The market list: 港股, 深股通, 沪股通, 美股.
    static constexpr int kMarketCount = 4;
    static constexpr int kHongKong = 0;
    // The item at `index`; an index outside the list gives the Hong Kong item.
    static const TEntryMarket& Market(int index);
    // The index a security's quote market id selects when the entry follows
    // the quote area; -1 for any other id (nothing happens then).
    static int FollowMarketIndex(int marketId);
    // The same for a double-clicked holding: any other id gives 港股.
    static int HoldMarketIndex(int marketId);

    // The order-type list: 增强限价盘, 竞价限价盘, 特别限价盘, 竞价盘, 限价盘.
    // It is also the one table of the trade-type codes an order carries.
    static constexpr int kOrderTypeCount = 5;
    // 竞价盘: a change of one carries no price (its price box takes none).
    static constexpr int kAuctionOrder = 3;
    // The text at `index`; "" outside the list.
    static const char* OrderTypeText(int index);
    // The index of an order type's text; -1 for a text not in the list.
    static int OrderTypeIndex(const std::string& text);
    // The trade-type code of an order-type index and a side: 0/1, 2/3, 8/9,
    // 4/5, 6/7 for buy/sell; -1 for no selection or any other side.
    static int TradeTypeCode(int orderTypeIndex, int side);
    // The side of an order row's 委托方向 text: kBuy for "证券买入", kSell
    // for "证券卖出", -1 for any other text.
    static int SideOfText(const std::string& sideText);

    // Hong Kong's step for a price: the step downwards from it (a price on
    // a band's edge is on both bands' steps).
    static double PriceStep(double price);
    // The price step the entry shows for a price: PriceStep as "%.3f"; ""
    // below 0.001 (the step stays as it is).
    static std::string PriceStepText(double price);
    // Price plausibility: a buy above the ask + 9 steps or below the bid −
    // 24 steps fails; a sell above the ask + 24 steps or below the bid − 9
    // steps fails. An ask or bid not above 0.0001 is not known and not
    // tested; any other side passes. Compared in thousandths of a price (the
    // entry's finest price), so a float quote and a typed text that stand on
    // the same price compare equal.
    static bool IsPriceReasonable(int side, double price, double step, double ask, double bid);
    // The price is a whole multiple of the step, both in thousandths of a
    // price (the entry's finest), rounded: 400.210 is not on a step of
    // 0.200. A step that rounds to 0 passes any price, a price too large to
    // scale passes no step.
    static bool IsPriceOnTick(double price, double step);
    // The Hong Kong prices on the exchange's steps nearest a price: the
    // highest at or below it (on its band's step downwards) and the lowest
    // at or above it (on the step upwards); both are the price itself when
    // it is on a step. False for a price too large to scale.
    struct TTickNeighbours {
        double below = 0;
        double above = 0;
    };
    static bool NearestTicks(double price, TTickNeighbours& neighbours);
    // What an off-tick Hong Kong price is refused with: kOffTickText and
    // the nearest valid prices.
    static std::string OffTickText(double price);

    // The price spin: one step up, or down while the price is above the
    // step (else the step itself); `decimals` 3 gives "%.3f", else "%.2f".
    // A Hong Kong pick steps by the exchange's step for the price and the
    // direction instead, always "%.3f". The text is cut to the price edit's
    // 13 characters.
    static std::string SpinPriceText(double price, double step, bool up, int decimals, bool hongKong);
    // The quantity spin: + unit up; down − unit while above the unit, else 0.
    static long long SpinQuantity(long long quantity, long long unit, bool up);
    // Quick quantities: `parts` 1 copies the maximum's text (全仓); 2, 3, 4
    // give unit × (maximum / unit / parts) in whole numbers; a unit that is
    // not positive copies the maximum's text.
    static std::string QuickQuantityText(const std::string& maxText, const std::string& unitText, int parts);
    // The maximum an entry shows after an answer: `maximum` (0 for a failed
    // answer) rounded down to whole trading units, plus what a change of an
    // order takes back (its outstanding quantity), written "%lld"; with no
    // positive unit the field shows the unit field's own text and the
    // maximum stays as answered.
    struct TShownMaximum {
        std::string text;
        INT64 value = 0;
    };
    static TShownMaximum ShownMaximum(INT64 maximum, const std::string& unitText, INT64 takenBack = 0);
    // `quantity` rounded down to whole units; a unit not positive keeps it.
    static long long RoundToUnits(long long quantity, long long unit);

    // The order quantity: a whole number from 1 to 2,147,483,647, else
    // false (the quantity hint); never narrowed.
    static bool ReadOrderQuantity(const std::string& text, int& quantity);

    // Mainland B shares are not traded: Shenzhen (1) and Shanghai (0)
    // Connect codes beginning "2" or "9".
    static bool IsBShare(int marketId, const std::string& code);
    // The first usable price of a quote ("个股行情" values p0-p3): a buy's p2,
    // a sell's p1, when above 0.001; else p0 when above 0; else p3.
    static double QuotePrice(int side, double p0, double p1, double p2, double p3);

    // The price as an order body carries it: "%.2f" at precision 2, else "%.3f".
    static std::string OrderPriceText(double price, long precision);
    // The confirmation's lines, all from the order: 证券代码, 委托价格 (the
    // price the order carries, also for 竞价盘; the label alone when it
    // carries none), 委托数量, 交易类型, for a change 委托单号, and the
    // closing "\r\n".
    static std::vector<std::string> ConfirmLines(const TEntryOrder& order);
    // The text of an accepted order's "委托结果".
    static std::string OrderResultText(const std::string& code, double price, int quantity,
                                       const std::string& orderId);
};

// The entries' hints, boxes and titles.
inline constexpr const char* kHintCode = "请输入有效证券代码！";
inline constexpr const char* kHintPrice = "请输入有效价格！";
inline constexpr const char* kHintQuantity = "委托数量不能小于0!";
inline constexpr const char* kHintType = "请选择交易类型！";
inline constexpr const char* kBoxTitle = "提示";
inline constexpr const char* kBShareText = "暂时不支持B股交易！";
inline constexpr const char* kOddPriceText = "委托价格可能异常，请确认输入价格！";
inline constexpr const char* kOffTickText = "当前价格不满足最小价差！";
inline constexpr const char* kOverMaxBuyText = "买入数量超过最大可买数量，委托可能不成功。";
inline constexpr const char* kOverMaxSellText = "卖出数量超过最大可卖数量，委托可能不成功。";
inline constexpr const char* kResultTitle = "委托结果";
inline constexpr const char* kRefusedTitle = "委托提示";
// The 委托方向 texts of an order row.
inline constexpr const char* kBuySideText = "证券买入";
inline constexpr const char* kSellSideText = "证券卖出";

} // namespace tradecommon
