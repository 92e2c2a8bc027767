#pragma once

// Codes the trade servers put on the wire, as data only. The trade
// controls' dictionary turns them into texts; the test trade server includes
// this header too, so both speak the same codes.
namespace wire {

// "order_state" / "OrderState" of a futures order.
namespace futures_order_state {
inline constexpr const char* kSubmitted = "1";     // sent, not yet accepted
inline constexpr const char* kAccepted = "2";      // accepted by the server
inline constexpr const char* kQueued = "3";        // queued at the exchange
inline constexpr const char* kPartFilled = "4";    // partly filled, the rest working
inline constexpr const char* kSuspended = "5";     // held back, still working
inline constexpr const char* kCancelling = "6";    // a cancel is under way
inline constexpr const char* kPartCancelled = "7"; // part of it cancelled ("部分撤单")
inline constexpr const char* kExpired = "8";       // lapsed ("已失效")
inline constexpr const char* kCancelled = "9";     // final: cancelled in full
inline constexpr const char* kFailed = "A";        // final: the order failed
inline constexpr const char* kFilled = "B";        // final: filled in full
// Still working, so cancellable: "2" to "5".
inline constexpr const char* kCancellable[] = {"2", "3", "4", "5"};
// The states that end an order: it changes no more, and a close order gives
// back the lots it held and did not fill. No other state does.
inline constexpr const char* kFinal[] = {kCancelled, kFailed, kFilled};
} // namespace futures_order_state

// "Market" of the stock and Hong Kong servers: Hong Kong, Shenzhen Connect,
// Shanghai Connect, US.
namespace stock_market {
inline constexpr const char* kHongKong = "hk";
inline constexpr const char* kShenzhen = "sz";
inline constexpr const char* kShanghai = "sh";
inline constexpr const char* kUsa = "us";
} // namespace stock_market

// "order_side" sent and "OrderSide" answered.
namespace stock_side {
inline constexpr const char* kBuy = "Buy";
inline constexpr const char* kSell = "Sell";
} // namespace stock_side

// "trade_type" sent and "OrderType" answered, by half the trade-type code
// (0/1 enhanced limit, 2/3 at-auction limit, 4/5 at-auction, 6/7 limit,
// 8/9 special limit).
namespace stock_trade_type {
inline constexpr const char* kByCode[] = {"ELO", "ALO", "AO", "LO", "SLO"};
} // namespace stock_trade_type

// "OrderStatus" of a stock or Hong Kong order.
namespace stock_order_status {
inline constexpr const char* kUnsent = "0";
inline constexpr const char* kWaiting = "1";       // waiting to go to the exchange
inline constexpr const char* kSent = "2";
inline constexpr const char* kCancelSent = "3";    // sent, cancel asked
inline constexpr const char* kPartCancelSent = "4"; // partly filled, cancel asked
inline constexpr const char* kPartCancelled = "5"; // final
inline constexpr const char* kCancelled = "6";     // final
inline constexpr const char* kPartFilled = "7";
inline constexpr const char* kFilled = "8";        // final
inline constexpr const char* kRejected = "9";      // final
} // namespace stock_order_status

// Hong Kong IPO applications: "application_type" and "status".
namespace ipo {
inline constexpr const char* kCash = "0";
inline constexpr const char* kMargin = "1";
inline constexpr const char* kSubmitted = "0";
inline constexpr const char* kAccepted = "1";
inline constexpr const char* kAllotted = "2";
inline constexpr const char* kNotAllotted = "3";
inline constexpr const char* kWithdrawn = "4";
} // namespace ipo

} // namespace wire

namespace wire {

// Time stamps of futures orders, deals, conditional and stop-loss orders
// ("InsertDateTime", "MatchDateTime", "InsertTime", "deal_time"): local time,
// strftime form; 19 characters, the date in the first 10.
namespace futures_time {
inline constexpr const char* kDateTime = "%Y-%m-%d %H:%M:%S";
} // namespace futures_time

} // namespace wire
