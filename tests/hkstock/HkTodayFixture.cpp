/*
 * Sets up today's order and deal lists against the test server, either as pages of a view or
 * embedded in a holder window that records their commands. Embed goes through Create, which
 * builds, shows and starts a list and waits for its first answer. Rest books an order for the
 * lists to show, and Deletes and Queries look at what the server received. Release and Settle let
 * answers through without moving the virtual clock, while Ok and OrderRow write answers by hand.
 */
#include "tests/hkstock/HkTodayFixture.h"

#include "platform/qt/TestHooks.h"
#include "tests/peers/PeerJsonWriter.h"
#include "tests/support/Pump.h"
#include "trade/hkstock/EntrustRequest.h"
#include "trade/hkstock/QueryMoneyRequest.h"
#include "trade/hkstock/SablonResourceScope.h"

#include <chrono>

using namespace sablon;

HkHolder::HkHolder()
{
    CreateEx(0, nullptr, "holder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 1000, 400}, nullptr, 0);
}

HkHolder::~HkHolder()
{
    if (m_hWnd)
        DestroyWindow();
}

std::vector<std::string> HkHolder::Names() const
{
    std::vector<std::string> names;
    for (const Sent& s : sent)
        names.push_back(s.name);
    return names;
}

LRESULT HkHolder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VIEW_COMMAND && lParam) {
        auto* command = reinterpret_cast<CCommand*>(lParam);
        // The parts are copied out during the message, so the record does not depend on the
        // sender's command living on.
        sent.push_back({command->m_name, command->m_value.GetText(), command->m_stock.GetCode(),
                        char(command->m_stock.m_market)});
        return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void HkTodayFixture::SetUp()
{
    HkViewFixture::SetUp();
    if (HasFatalFailure())
        return;
    CTestHooks::Reset();
    holder = std::make_unique<HkHolder>();
    MakeView(cash);
}

void HkTodayFixture::TearDown()
{
    // The lists are children of the holder, so they are closed and freed before it goes.
    for (auto& list : embedded)
        if (list->GetSafeHwnd())
            list->DestroyWindow();
    embedded.clear();
    holder.reset();
    HkViewFixture::TearDown();
}

void HkTodayFixture::Create(CTradeView& list, UINT id)
{
    // The account is set before the window exists, so it is already there for whatever creation
    // and StartUp do.
    list.m_account = cash;
    BOOL made = FALSE;
    {
        // The inner block ends the resource scope as soon as the dialog is made; showing and
        // starting the list happen outside it.
        CSablonResourceScope scope;
        made = list.Create(id, holder.get());
    }
    ASSERT_TRUE(made);
    list.MoveWindow(0, 0, 1000, 400);
    list.ShowWindow(SW_SHOW);
    list.StartUp();
    // Only a CJyStockListPage has the status text to wait on; another kind of view is started
    // without waiting.
    if (auto* page = dynamic_cast<CJyStockListPage*>(&list)) {
        EXPECT_TRUE(Answered(page));
    }
}

std::string HkTodayFixture::Rest(int qty, double price)
{
    auto* order = new CEntrustRequest;
    order->m_mode = CEntrustRequest::eInsert;
    order->m_tradeType = 0;
    order->m_stock = CStock('H', "00700");
    order->m_price = price;
    order->m_qty = qty;
    auto* answer = dynamic_cast<CEntrustRequest*>(Commit(order, cash));
    EXPECT_TRUE(answer && answer->m_errno == 0);
    return answer ? answer->m_newOrderId : std::string();
}

bool HkTodayFixture::Answered(CJyStockListPage* page)
{
    // The page counts as answered once its status is no longer the querying text, so a failed
    // query ends the wait as well.
    return RunUntil([&] { return page->StatusText() != CJyStockListPage::kQuerying; });
}

HkTodayFixture::Lines HkTodayFixture::Shown(CListCtrl& list, const std::vector<int>& columns)
{
    Lines rows;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        std::string row;
        std::vector<int> shown = columns;
        // With no columns named, the loop collects them all; otherwise its condition is false from
        // the start. Columns {0, 2} give a row such as "a|c".
        for (int c = 0; columns.empty() && c < list.GetColumnCount(); ++c)
            shown.push_back(c);
        for (size_t i = 0; i < shown.size(); ++i)
            row += (i ? "|" : "") + list.GetItemText(r, shown[i]);
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> HkTodayFixture::Deletes() const
{
    std::vector<std::string> bodies;
    for (const auto& r : server.ReceivedOf(peers::TestTradeServer::Kind::Request))
        if (r.word == "OrderDelete")
            bodies.push_back(r.body);
    return bodies;
}

size_t HkTodayFixture::Queries(const std::string& word) const
{
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& r : server.ReceivedOf(peers::TestTradeServer::Kind::Request))
        n += r.word == word;
    return n;
}

bool HkTodayFixture::Release(const std::function<bool()>& done)
{
    // The limit is in real time because the virtual clock stands still here and would never reach
    // a deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // At most one held answer goes out per pass, and done() is asked again before the next, so
        // answers behind the one that satisfies it stay held.
        if (server.HeldCount() > 0)
            server.ReleaseAnswer();
        PumpUntil([&] { return done() || server.HeldCount() > 0; }, 20);
    }
    return true;
}

bool HkTodayFixture::Settle()
{
    // The probe is committed through the recorder and not through a list, so its answer can be
    // told by the count without touching a list's state.
    const size_t before = window.answers.size();
    auto* probe = new CQueryMoneyRequest;
    probe->m_account = cash;
    window.CommitRequest(probe);
    return Release([&] { return window.answers.size() > before; });
}

std::string HkTodayFixture::Ok(const std::string& rows)
{
    return "{\"errno\":\"0\",\"message\":\"成功\",\"body\":{\"list\":[" + rows + "]}}";
}

std::string HkTodayFixture::OrderRow(const std::map<std::string, std::string>& changed)
{
    // The map sorts by key, so the members are written in key order and not as listed here.
    std::map<std::string, std::string> f = {
        {"OrderID", "12345"},      {"AccountID", "H20001"},   {"DateTime", "20261217093015"},
        {"Market", "hk"},          {"StockCode", "00700"},    {"StockName", "腾讯控股"},
        {"OrderSide", "Buy"},      {"OrderPrice", "10.500"},  {"OrderQty", "100"},
        {"FilledQty", "0"},        {"OSQty", "100"},          {"OrderStatus", "2"},
        {"HostMessage", ""},       {"OrderType", "ELO"},      {"AveragePrice", "0.000"},
        {"TotalFilledQty", "0"},   {"CCY", "HKD"}};
    // A key that is not among the defaults is added as a new member, so a misspelt name leaves the
    // default in place without an error.
    for (const auto& [key, value] : changed)
        f[key] = value;
    peers::PeerJsonWriter w;
    for (const auto& [key, value] : f)
        w.Str(key.c_str(), value);
    return w.Text();
}
