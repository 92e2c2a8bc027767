#pragma once

// Stand-ins for what the trade area is built from: a frame that records the
// commands it gets, the outside modules' toolbar and home page, and account
// views that record what they are told, registered under the names the area
// asks for. Every stand-in writes into one journal, so the order across
// windows shows.

#include "app/FloatView.h"
#include "app/TradeMainView.h"
#include "engine/Command.h"
#include "engine/QuoteView.h"
#include "engine/TradeView.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tradearea {

struct Journal {
    static std::vector<std::string>& Lines();
    static void Clear() { Lines().clear(); }
    static void Add(const std::string& line) { Lines().push_back(line); }
    // Lines starting with the prefix, in order.
    static std::vector<std::string> With(const std::string& prefix);
};

// The main frame: a top-level window that answers commands and notes them
// as "frame:<command>", and its key-downs as "frame:key<vk>".
class Frame : public CWnd {
public:
    Frame();
    ~Frame() override;
    std::vector<std::string> commands;
    std::vector<CWnd*> senders;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// "交易工具栏": notes "toolbar:<command>=<value>" and sends commands with
// itself as sender.
class Toolbar : public CQuoteView {
    DECLARE_DYNCREATE(Toolbar)
public:
    Toolbar();
    ~Toolbar() override;
    int OnCommandEx(void* sender, CCommand* command) override;
    // Sends a command to the parent as the toolbar's buttons do; the value
    // as it came back.
    CCmdVal Press(const std::string& name, const CTradeAccount& account = CTradeAccount());
    static Toolbar* Last();
    std::string title;
};

// "交易主页".
class HomePage : public CQuoteView {
    DECLARE_DYNCREATE(HomePage)
public:
    HomePage();
    ~HomePage() override;
    static HomePage* Last();
};

// An account view under every account view name: notes
// "<id>:<command>", "<id>:key<vk>" and "<id>:gone"; a futures account's
// view (type 6) takes F8. The private message
// 1124 makes it ask for a new login from its own handler, and it still uses
// itself after the answer, as the plug-in views do. "提问" from the parent
// opens a message box and notes "<id>:box=<answer>" after it, with the
// view's own account.
class AccountView : public CTradeView {
    DECLARE_DYNCREATE(AccountView)
public:
    static constexpr UINT WM_RELOGIN = 1124;
    AccountView();
    ~AccountView() override;
    int CreateView(CWnd* parent) override;
    int OnCommandEx(void* sender, CCommand* command) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Live views by account id; null when none.
    static AccountView* Of(const std::string& id);
    static void RegisterAll();

    int answersSeen = 0;
};

// Answers the next trade login: it notes "login:<preset id>", runs
// `during` while the dialog is open (it may destroy the frame), and ends
// with the account as logged in, or cancelled.
void QueueLogin(bool ok, const CTradeAccount& account = CTradeAccount(), std::function<void()> during = {});

CTradeAccount Account(int type, const std::string& id);

// Registers the stand-ins and makes a frame of 1200 x 900 at (40, 30) with
// the area docked in its lower part.
class TradeAreaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs what the area posted.
    static void Flush();

    Frame* frame = nullptr;
    CTradeMainView* area = nullptr;
};

} // namespace tradearea
