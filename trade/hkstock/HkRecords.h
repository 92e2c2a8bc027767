/*
 * Fixes which position each answer field takes in a row: given one of these tables, ReadRows puts
 * the text of key k into field k. The enums name the same positions for the code that reads the
 * rows, so an enum and its table must change together. Where the enum sizes the table, a key too
 * many does not compile, but a missing one leaves a null at the end and swapped keys go unnoticed.
 */
#pragma once

#include <cstddef>

// The answer records of the securities server, field by field: the JSON key
// of each field in row order (null: computed by the request).
namespace sablon::records {

// No enum here names these positions, so readers depend on the order alone: AvailableBalance is 0,
// Currency is 10.
inline constexpr const char* kMoney[] = {
    "AvailableBalance", "CashOnHold", "TodayBuy", "TodaySell", "DueToday", "DueTomorrow", "CreditLimit",
    "MaxExposure", "MarginableValue", "CommissionValue", "Currency", "PurchasingPower", "LoanValue",
    "SalesProceed", "Accrued", "DrAccrued", "HoldFundAmount", "CashBalance", "RMBAllowBuy", "RMBConvertibleLimit",
    "PurchasingPowerOthers", "AvailableBalanceOthers"};

// A currency row; field 1 is AvailableBalance + CashOnHold.
enum EMoneyEx {
    eExOpenBalance, eExTotal, eExAvailable, eExLedgerBalance, eExCashOnHold, eExCashMov, eExT1Settle,
    eExT1Balance, eExTodayBuy, eExTodaySell, eExRate, eExCurrency, eExPurchasingPower, eExPurchasingPowerOthers,
    // The closing enumerator is the field count and sizes the table below, so a new field goes
    // before it.
    eExAvailableOthers, eMoneyExFields
};
// The null holds the place of eExTotal; ReadRows skips it and leaves the field empty.
inline constexpr const char* kMoneyEx[eMoneyExFields] = {
    "OpenBalance", nullptr, "AvailableBalance", "LedgerBalance", "CashOnHold", "CashMov", "T1Settle",
    "T1Balance", "TodayBuy", "TodaySell", "ExRate", "Currency", "PurchasingPower", "PurchasingPowerOthers",
    "AvailableBalanceOthers"};

// A holding row; fields 17 and 18 are the total and the sellable quantity.
enum EHold {
    eHoldMarket, eHoldCode, eHoldName, eHoldQty, eHoldT1Qty, eHoldT2Qty, eHoldQtyOnHold, eHoldAvgPrice,
    eHoldPrevClose, eHoldTodaySell, eHoldPL, eHoldPLRate, eHoldCcy, eHoldStockMov, eHoldFreezeQty, eHoldDTDCQty,
    // CHoldQuotes judges a holding by eHoldTotal, not eHoldQty, so the computed fields must be
    // filled before a row is handed to it.
    eHoldMarginValue, eHoldTotal, eHoldSellable, eHoldFields
};
inline constexpr const char* kHold[eHoldFields] = {
    "Market", "StockCode", "StockName", "Qty", "T+1Qty", "T+2Qty", "QtyOnHold", "AvgPrice", "PrevClose",
    "TodaySell", "P&L", "P&L%", "CCY", "StockMov", "FreezeQty", "DTDCQty", "MarginValue", nullptr, nullptr};

// An order row of today's orders, deals and history orders; fields 3 and 4
// are the date and the time of DateTime.
enum EOrder {
    eOrderId, eOrderAccount, eOrderDateTime, eOrderDate, eOrderTime, eOrderMarket, eOrderCode, eOrderName,
    eOrderSide, eOrderPrice, eOrderQty, eOrderFilledQty, eOrderOSQty, eOrderStatus, eOrderHostMessage,
    eOrderNetAmount, eOrderCorrBroker, eOrderType, eOrderShortSell, eOrderAveragePrice, eOrderCcy,
    eOrderClientRef, eOrderDepositCharge, eOrderOtherFees, eOrderCommission, eOrderIsCancel, eOrderNewPrice,
    eOrderNewQty, eOrderTransferFee, eOrderTotalFilledQty, eOrderChannel, eOrderGroupId, eOrderSettlementCcy,
    eOrderFields
};
// The two nulls keep Market at 5; without them every key after DateTime would land two fields too
// early.
inline constexpr const char* kOrder[eOrderFields] = {
    "OrderID", "AccountID", "DateTime", nullptr, nullptr, "Market", "StockCode", "StockName", "OrderSide",
    "OrderPrice", "OrderQty", "FilledQty", "OSQty", "OrderStatus", "HostMessage", "NetAmount", "CorrBroker",
    "OrderType", "HKExShortSell", "AveragePrice", "CCY", "ClientReferenceID", "DepositCharge", "Otherfees",
    "CommissionCharge", "OrderisCancel", "NewPrice", "NewQty", "TransferFee", "TotalFilledQty", "OrderChannel",
    "GroupID", "SettlementCCY"};

// EHisDeal in HkHistoryRows.h names these twelve positions, but this declaration does not check
// the count. MergeDeals skips rows shorter than eHisDealFields, so one key fewer here would leave
// the merged list empty.
inline constexpr const char* kHisDeal[] = {"Market", "OrderID", "TransactionAmount", "Time", "StockCode",
                                           "StockName", "Side", "Price", "FilledQuantity", "SettlementDate",
                                           "Currency", "TradeReference"};

// The eOrder positions do not fit this row: Market comes last, at 15, and no date and time fields
// follow DateTime. SplitOrderDateTime leaves such a row alone because it is shorter than
// eOrderFields.
inline constexpr const char* kDetail[] = {"OrderID", "SubSeqid", "AccountID", "DateTime", "StockCode", "StockName",
                                          "OrderSide", "Price", "OrderQty", "FilledQty", "OSQty", "OrderStatus",
                                          "HostMessage", "CorrBroker", "HKEXOrderType", "Market"};

// The keys of this table and the next are all lower case, and JSON names are case-sensitive.
inline constexpr const char* kCashMov[] = {"date", "tradedate", "valuedate", "currency", "amount", "remarks",
                                           "holdfundamount"};

inline constexpr const char* kStockMov[] = {"market", "stockcode", "stockname", "date", "tradedate", "valuedate",
                                            "qty"};

inline constexpr const char* kEipoList[] = {
    "stock_code", "stock_name", "offer_price", "app_fee_finance", "financial_interest_rate", "app_fee_cash",
    "default_financing_percentage", "app_date", "trade_date", "app_deadline", "add_deadline_sf", "currency",
    "allot_date", "refund_date", "pricing_date", "initial_price", "issue_price", "payment_date"};

// Shared keys sit elsewhere than in kEipoList: currency is 13 here and 11 there.
inline constexpr const char* kEipoAppList[] = {
    "stock_code", "order_number", "application_type", "application_fee", "applied_quantity", "payable_amount",
    "finance_percent", "finance_amount", "quantity_allotted", "status", "app_date_time", "app_financial_type",
    "remark", "currency"};

// Takes the array by reference, so a plain pointer does not compile. Null entries count too: kHold
// gives 19.
template <class T, size_t N>
constexpr size_t Count(T (&)[N])
{
    return N;
}

} // namespace sablon::records
