#pragma once

#include "engine/Command.h"
#include "tests/hkstock/HkViewFixture.h"
#include "trade/hkstock/JyStockListPage.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A page that embeds the securities lists, standing in for the buy, sell
// and change-order pages: it keeps every command a list sends it.
class HkHolder : public CWnd {
public:
    struct Sent {
        std::string name, value, code;
        char market = 0;
    };
    HkHolder();
    ~HkHolder() override;
    std::vector<Sent> sent;
    std::vector<std::string> Names() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Today's orders and deals of the cash account on the test trade server,
// with a view (the pages) and a holder (the embedded lists).
class HkTodayFixture : public HkViewFixture {
protected:
    using Lines = std::vector<std::string>;

    void SetUp() override;
    void TearDown() override;

    // Books a buy of 00700 that rests (no quote crosses it); its order id.
    std::string Rest(int qty, double price = 300);
    // A list made as a holder makes it: account, mode, dialog, shown,
    // started; its first answer awaited.
    template <class T>
    T* Embed(int mode = 0)
    {
        auto list = std::make_unique<T>();
        T* raw = list.get();
        if constexpr (requires { raw->m_mode; })
            raw->m_mode = mode;
        (void)mode;
        Create(*raw, T::IDD);
        embedded.push_back(std::move(list));
        return raw;
    }
    // Opens a page of the view by its id; its first answer awaited.
    template <class T>
    T* Open(int pageId)
    {
        FromPage("跳转菜单", std::to_string(pageId));
        auto* page = dynamic_cast<T*>(view->GetCurrentPage());
        EXPECT_NE(page, nullptr);
        return page;
    }
    bool Answered(sablon::CJyStockListPage* page);
    // Each row of the list, its cells joined by "|"; or only the columns
    // named.
    static Lines Shown(CListCtrl& list, const std::vector<int>& columns = {});
    // The OrderDelete bodies the server received, in order.
    std::vector<std::string> Deletes() const;
    size_t Queries(const std::string& word) const;
    // Lets the server's answers go (one at a time when it holds them), the
    // clock standing still, until done() holds.
    bool Release(const std::function<bool()>& done);
    // Every answer already on its way for the account has been handled
    // (a probe query queued behind them is answered); the clock stands
    // still.
    bool Settle();

    // An answer of rows.
    static std::string Ok(const std::string& rows);
    // An order row of the Order/Match answer: a resting buy of 100 00700
    // at 10.500, with the fields given changed.
    static std::string OrderRow(const std::map<std::string, std::string>& changed);

    std::unique_ptr<HkHolder> holder;
    std::vector<std::unique_ptr<CTradeView>> embedded;

private:
    void Create(CTradeView& list, UINT id);
};
