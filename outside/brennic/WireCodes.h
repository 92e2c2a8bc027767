#pragma once

// Codes the futures trade servers put on the wire, as data only. The trade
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
inline constexpr const char* kPartCancelled = "7"; // final: partly filled, the rest cancelled
inline constexpr const char* kExpired = "8";       // final: its validity ran out
inline constexpr const char* kCancelled = "9";     // final: cancelled in full
inline constexpr const char* kFailed = "A";        // final: the order failed
inline constexpr const char* kFilled = "B";        // final: filled in full
// Still working, so cancellable: "2" to "5".
inline constexpr const char* kCancellable[] = {"2", "3", "4", "5"};
} // namespace futures_order_state

} // namespace wire

namespace wire {

// Time stamps of futures orders, deals, conditional and stop-loss orders
// ("InsertDateTime", "MatchDateTime", "InsertTime", "deal_time"): local time,
// strftime form; 19 characters, the date in the first 10.
namespace futures_time {
inline constexpr const char* kDateTime = "%Y-%m-%d %H:%M:%S";
} // namespace futures_time

} // namespace wire
