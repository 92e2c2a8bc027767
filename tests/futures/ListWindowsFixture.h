/*
 * Gives tests of the list windows their data, a place to live and a record of what they do.
 * `SetUp` loads the two markets into the quote store and makes the sink window and one account for
 * each build. A test then fills the account's cache with rows wrapped by `List`, builds a window
 * with `Make`, and moves prices with `Quote`, which writes the stock and then has the quote server
 * answer its subscribers again. What the window did is read back from the sink's notes, the orders
 * held by the trade server and the message boxes.
 */
#pragma once

// The positions, today's orders and today's deals windows on an account
// cache the test fills, a market database that knows HSI06 and CN06
// (港交所期货, 0 and 1 decimals) and NG01 and CL01 (纽约期货, 2 and 3
// decimals), a fake futures server that keeps the orders and cancels, and a
// fake quote server that answers a subscription at once, as the real one does.

#include "engine/Command.h"
#include "engine/QuoteRequest.h"
#include "engine/Stock.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"
#include "tests/futures/ParamFixture.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/HalvaneCache.h"
#include "trade/futures/ListTemplates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Keeps the quote subscriptions while they live; the first notice comes
// straight from the commit.
class ReplyingQuoteServer : public CRequestProcessor {
public:
    // Gives back the references taken at commit for subscriptions nobody cancelled.
    ~ReplyingQuoteServer() override
    {
        for (CRequest* request : pending)
            request->Release();
    }
    int OnCommitRequest(CRequest* request) override
    {
        // Returning 0 declines requests of other kinds; they are neither kept nor counted.
        if (request->m_kind != QUOTE_REQUEST_KIND)
            return 0;
        // The reference is taken and the request listed before the delegate is called, so a
        // delegate that cancels from inside `OnReply` finds its request in the list and `Drop`
        // releases a reference that exists.
        request->AddRef();
        pending.push_back(request);
        ++commits;
        if (CRequestDelegate* delegate = request->GetDelegate())
            delegate->OnReply(request);
        return 1;
    }
    using CRequestProcessor::OnCancelRequest;
    // Cancelling by delegate drops each subscription that delegate holds; the overload below drops
    // by request id.
    void OnCancelRequest(CRequestDelegate* delegate) override
    {
        Drop([delegate](CRequest* r) { return r->GetDelegate() == delegate; });
    }
    void OnCancelRequest(int id) override
    {
        Drop([id](CRequest* r) { return r->GetID() == id; });
    }
    int Create() override { return 1; }
    void Notify()
    {
        // Works on a copy, because a delegate may subscribe or cancel while it is being told,
        // which would invalidate iterators into `pending`.
        const std::vector<CRequest*> now = pending;
        for (CRequest* request : now)
            if (CRequestDelegate* delegate = request->GetDelegate())
                delegate->OnReply(request);
    }
    std::vector<CRequest*> pending;
    // Counts accepted subscriptions and is not lowered by a cancel, so a test can tell a new
    // subscription from one that was simply kept.
    int commits = 0;

private:
    template <class Pred>
    void Drop(Pred pred)
    {
        for (auto it = pending.begin(); it != pending.end();) {
            if (pred(*it)) {
                (*it)->Release();
                // `erase` returns the element after the removed one, so `it` moves on by itself in
                // this branch.
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// The windows' parent: notes every command sent up, with its parameters.
class ListSink : public CWnd {
public:
    // Holds copies, because the command arrives as a pointer in the message and belongs to its
    // sender.
    struct Note {
        std::string name;
        std::string value;
        std::vector<std::string> params;
    };
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIEW_COMMAND) {
            auto* command = reinterpret_cast<CCommand*>(lParam);
            notes.push_back({command->m_name, command->m_value.GetText(), command->m_params});
            // Answers 1 without passing the message on, so the sender sees its command as handled.
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<Note> notes;
};

class ListWindowsFixture : public ParamFixture {
protected:
    void SetUp() override
    {
        ParamFixture::SetUp();
        // The virtual clock no longer moves on by itself, so timers wait until a test advances it.
        scope.Loop().SetAutoAdvance(false);
        const std::pair<uint8_t, std::vector<std::pair<std::string, uint8_t>>> markets[] = {
            {100, {{"CN06", 1}, {"HSI06", 0}}}, {103, {{"CL01", 3}, {"NG01", 2}}}};
        for (const auto& [id, codes] : markets) {
            MarketInitAnswer answer;
            answer.market = id;
            answer.name = "期货" + std::to_string(id);
            answer.AddStockExchangeDay();
            for (const auto& [code, decimals] : codes)
                answer.stocks.push_back({code, code, 0x0600, decimals, 0, 1, 0, 0});
            // The markets go in through the binary answer a server would send, and the buffer
            // stays alive for the whole of the call that reads it.
            std::string bytes = answer.Build();
            CQuoteStore::GetInstance().ApplyInitAnswer(bytes.data(), bytes.size());
        }
        // Needs the base `SetUp` to have run, because `frame` is the sink's parent.
        ASSERT_TRUE(sink.CreateEx(0, nullptr, "sink", WS_CHILD | WS_VISIBLE, CRect(0, 0, 620, 390), &frame, 0));
        static int run = 0;
        ++run;
        // Type 6 is the futures account and type 4 the CFD one. The run number keeps them apart
        // from those of earlier tests.
        account = CTradeAccount(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "LW" + std::to_string(run));
        cfdAccount = CTradeAccount(CTradeAccount::EType(4), CTradeAccount::ECashType(1), "LC" + std::to_string(run));
    }
    void TearDown() override
    {
        sink.DestroyWindow();
        ParamFixture::TearDown();
    }

    const CTradeAccount& AccountOf(const futures::TFlavour& flavour) const
    {
        return flavour.build == futures::TFlavour::eCfd ? cfdAccount : account;
    }
    // The flavour's account's cache, emptied.
    futures::CHalvaneCache& Cache(const futures::TFlavour& flavour = futures::TFlavour::Futures())
    {
        futures::CHalvaneCache* cache = futures::CHalvaneCache::GetCache(futures::CHalvaneCache::GetCacheList(),
                                                                         AccountOf(flavour), nullptr, flavour);
        return *cache;
    }
    static std::string List(const std::vector<std::string>& rows)
    {
        std::string list;
        for (const std::string& row : rows)
            list += (list.empty() ? "" : ",") + row;
        // Wraps the rows, each already a JSON object, in a successful server answer. Rows a and b
        // give the list [a,b], and no rows give [].
        return "{\"errno\":0,\"message\":\"\",\"body\":{\"list\":[" + list + "]}}";
    }
    // A window of the flavour, made as a page makes it, shown in the sink.
    template <class Window>
    std::unique_ptr<Window> Make(const futures::TFlavour& flavour = futures::TFlavour::Futures(), int startChecked = 0)
    {
        auto window = std::make_unique<Window>(flavour);
        // The account has to be in place before `CreateView`.
        window->m_account = AccountOf(flavour);
        // Compiled in just for window types that have `m_startChecked`; for the others the
        // argument has no effect.
        if constexpr (requires { window->m_startChecked; })
            window->m_startChecked = startChecked;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(window->CreateView(&sink));
        window->MoveWindow(0, 0, 600, 380, TRUE);
        window->ShowWindow(SW_SHOW);
        return window;
    }
    // Puts a last price on the stock and tells the subscribers.
    void Quote(int market, const std::string& code, float last)
    {
        CStock stock(market, code);
        ASSERT_TRUE(stock.GetImpl());
        SStockReport report {};
        report.last = last;
        // Best bid and best ask follow the last price, so a window gets the same number whichever
        // of the three it reads.
        report.bidPrice[0] = last;
        report.askPrice[0] = last;
        report.minStep = 1;
        report.futuresYearMonth = 20;
        stock.GetImpl()->ApplyReport(report);
        // Comes after `ApplyReport`, so that subscribers who read the stock when told find the new
        // price.
        quotes.Notify();
    }
    // Entrust requests the server holds, oldest first.
    std::vector<futures::CEntrustRequest*> Orders() const
    {
        std::vector<futures::CEntrustRequest*> out;
        // The server also keeps other trade requests, such as cancels of other kinds or queries;
        // the cast picks out the entrust requests and leaves their order as it was.
        for (CTradeRequest* request : server.pending)
            if (auto* order = dynamic_cast<futures::CEntrustRequest*>(request))
                out.push_back(order);
        return out;
    }
    static std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : CTestHooks::MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }
    static CWnd* Control(CWnd* window, UINT id) { return CTestHooks::FindControl(window, id); }
    static void Click(CWnd* window, UINT id) { CTestHooks::Click(Control(window, id)); }

    ReplyingQuoteServer quotes;
    ListSink sink;
    CTradeAccount cfdAccount;
};
