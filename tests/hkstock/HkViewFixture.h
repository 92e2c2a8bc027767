#pragma once

#include "engine/Command.h"
#include "tests/support/AreaStandIn.h"
#include "tests/hkstock/HkServerFixture.h"
#include "trade/hkstock/SablonView.h"

#include <memory>
#include <string>
#include <vector>

// The trade area as the securities view sees it.
class HkParent : public CAreaStandIn {
public:
    HkParent() : CAreaStandIn(RECT {0, 0, 1100, 330}) {}
};

// A securities view made as the trade area makes it, for the logged-in
// sample accounts, over a market database that knows the Hong Kong
// security 00700 (precision 3).
class HkViewFixture : public HkServerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the view and starts it with "账号" for the account.
    sablon::CSablonView* MakeView(const CTradeAccount& account);
    // Sends the view a command from its parent; its result.
    int FromParent(const std::string& word, const std::string& value, const CTradeAccount& account,
                   const CStock& stock = CStock());
    // A command from the current page.
    int FromPage(const std::string& word, const std::string& value, const std::string& route = {});
    // The commands the current page (a plain page) was handed.
    std::vector<std::string> PageReceived() const;
    // Waits for the answers to the queries of a buy page just built.
    void SettleBuyPage();
    // Handles posted messages until the condition holds.
    bool Settle(const std::function<bool()>& done);

    std::unique_ptr<HkParent> parent;
    sablon::CSablonView* view = nullptr;
    std::string welcomeCash, welcomeCredit;
};
