#pragma once

// The order tickets and their container on a market database that knows
// CL (纽约期货, 3 decimals), HSI, MHI and CN (港交所期货), CN and CNH
// (新加坡), with a fake futures server and a fake quote server that keep
// what the tickets commit, and a parent window that notes the commands the
// tickets send up.

#include "engine/Command.h"
#include "engine/QuoteRequest.h"
#include "engine/Stock.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"
#include "engine/TradeView.h"
#include "platform/core/WinApi.h"
#include "tests/futures/ParamFixture.h"
#include "trade/futures/ContractListInfoRequest.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/OrderTicketTemplates.h"
#include "trade/futures/QueryMaxQtyRequest.h"
#include "trade/futures/TradeConfig.h"

#include <algorithm>
#include <string>
#include <vector>

// Keeps the quote subscriptions committed while it lives and drops them
// when cancelled; as the quote server does, it tells a new subscription
// what it has inside the commit.
class FakeQuoteServer : public CRequestProcessor {
public:
    ~FakeQuoteServer() override
    {
        for (CRequest* request : pending)
            request->Release();
    }
    int OnCommitRequest(CRequest* request) override
    {
        if (request->m_kind != QUOTE_REQUEST_KIND)
            return 0;
        request->AddRef();
        pending.push_back(request);
        if (CRequestDelegate* delegate = request->GetDelegate())
            delegate->OnReply(request);
        return 1;
    }
    using CRequestProcessor::OnCancelRequest;
    void OnCancelRequest(CRequestDelegate* delegate) override
    {
        Drop([delegate](CRequest* r) { return r->GetDelegate() == delegate; });
    }
    void OnCancelRequest(int id) override
    {
        Drop([id](CRequest* r) { return r->GetID() == id; });
    }
    int Create() override { return 1; }
    // Tells every subscriber that its stocks changed.
    void Notify()
    {
        const std::vector<CRequest*> now = pending;
        for (CRequest* request : now)
            if (CRequestDelegate* delegate = request->GetDelegate())
                delegate->OnReply(request);
    }
    std::vector<CRequest*> pending;

private:
    template <class Pred>
    void Drop(Pred pred)
    {
        for (auto it = pending.begin(); it != pending.end();) {
            if (pred(*it)) {
                (*it)->Release();
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// The ticket's parent: notes every command sent up.
class CommandSink : public CWnd {
public:
    struct Note {
        std::string name;
        std::string value;
        std::string route;
    };
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIEW_COMMAND) {
            auto* command = reinterpret_cast<CCommand*>(lParam);
            notes.push_back({command->m_name, command->m_value.GetText(), command->m_route});
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    size_t Count(const std::string& name) const
    {
        return size_t(std::count_if(notes.begin(), notes.end(), [&](const Note& n) { return n.name == name; }));
    }
    std::vector<Note> notes;
};

class TicketFixture : public ParamFixture {
protected:
    void SetUp() override
    {
        ParamFixture::SetUp();
        scope.Loop().SetAutoAdvance(false);
        BuildTicketMarket();
        ASSERT_TRUE(sink.CreateEx(0, nullptr, "sink", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 380), &frame, 0));
        futures::CTradeConfig config;
        config.Save();
    }
    void TearDown() override
    {
        sink.DestroyWindow();
        ParamFixture::TearDown();
    }

    void BuildTicketMarket()
    {
        const std::pair<uint8_t, std::vector<std::pair<std::string, uint8_t>>> markets[] = {
            {100, {{"HSI06", 0}, {"MHI06", 0}, {"CN06", 1}}},
            {103, {{"CL01", 3}, {"CL06", 3}}},
            {107, {{"CN06", 1}, {"CNH06", 4}}}};
        for (const auto& [id, codes] : markets) {
            MarketInitAnswer answer;
            answer.market = id;
            answer.name = "期货" + std::to_string(id);
            answer.AddStockExchangeDay();
            for (const auto& [code, decimals] : codes)
                answer.stocks.push_back({code, code, 0x0600, decimals, 0, 1, 0, 0});
            std::string bytes = answer.Build();
            CQuoteStore::GetInstance().ApplyInitAnswer(bytes.data(), bytes.size());
        }
    }

    // Puts a live report on the stock and tells the subscribers.
    void Quote(int market, const std::string& code, float last, float bid, float ask, float tick = 1,
               int yearMonth = 20)
    {
        CStock stock(market, code);
        ASSERT_TRUE(stock.GetImpl());
        SStockReport report {};
        report.last = last;
        report.bidPrice[0] = bid;
        report.askPrice[0] = ask;
        report.minStep = tick;
        report.futuresYearMonth = yearMonth;
        stock.GetImpl()->ApplyReport(report);
        quotes.Notify();
    }

    static void SaveConfig(const futures::CTradeConfig& config) { config.Save(); }

    // The newest pending request of that class; null when none.
    template <class T>
    T* Pending() const
    {
        for (auto it = server.pending.rbegin(); it != server.pending.rend(); ++it)
            if (auto* r = dynamic_cast<T*>(*it))
                return r;
        return nullptr;
    }
    template <class T>
    size_t PendingCount() const
    {
        return size_t(std::count_if(server.pending.begin(), server.pending.end(),
                                    [](CTradeRequest* r) { return dynamic_cast<T*>(r) != nullptr; }));
    }
    // The contract list answer the container asked for.
    void AnswerContracts(const std::string& body = "{\"CL2001\":1,\"CL2006\":1,\"MHI1906\":1,\"HSI1906\":1,\"CN1906\":1}")
    {
        auto* request = Pending<futures::CContractListInfoRequest>();
        ASSERT_TRUE(request);
        server.Answer(request, FakeFuturesServer::Ok(body));
    }
    // Hands the contract list to a ticket directly.
    template <class Ticket>
    void GiveContracts(Ticket& ticket)
    {
        auto* request = new futures::CContractListInfoRequest(futures::TFlavour::Futures().family);
        std::string text = FakeFuturesServer::Ok(
            "{\"CL2001\":1,\"CL2006\":1,\"MHI1906\":1,\"HSI1906\":1,\"CN1906\":1,\"CNH1906\":1}");
        request->_OnResponse(text.data(), int(text.size()));
        ticket.OnResponse(request);
        request->Release();
    }
    // Hands a ticket the answer to a question about `code`'s openable
    // quantities: 9 each side, and these lots to close by a buy and by a sell.
    static void MaxQty(CTradeView& ticket, const std::string& code, int buy, int sell)
    {
        futures::CQueryMaxQtyRequest answer;
        answer.code = code;
        std::string text = FakeFuturesServer::Ok("{\"open_buy_qty\":9,\"open_sell_qty\":9,\"buy_qty\":" +
                                                 std::to_string(buy) + ",\"sell_qty\":" + std::to_string(sell) + "}");
        answer.AddRef();
        answer._OnResponse(text.data(), int(text.size()));
        ticket.OnResponse(&answer);
    }
    // A ticket's control by its futures id, in either build.
    static CWnd* Control(CWnd* window, UINT id)
    {
        if (CWnd* control = CTestHooks::FindControl(window, id))
            return control;
        return CTestHooks::FindControl(window, futures::COrderTicketTemplates::Id(futures::TFlavour::Cfd(), id));
    }
    static bool Focused(CWnd* control)
    {
        CWnd* focus = CWnd::GetFocus();
        if (!focus || !control)
            return false;
        return focus->GetSafeHwnd() == control->GetSafeHwnd() ||
               ::GetParent(focus->GetSafeHwnd()) == control->GetSafeHwnd();
    }
    static std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : CTestHooks::MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    FakeQuoteServer quotes;
    CommandSink sink;
};
