#pragma once

// What the account's view keeps for the windows it outlives: registered
// with the account's link as its keeper, it hears the answers of what the
// trader confirmed in a window that has gone since (a page rebuilt, the
// stop-loss dialog closed), the word of a lost link among them, and shows
// each as the window would have, naming what it was for. While the view is
// hidden (another account shown) the boxes wait, and open when it shows.

#include "engine/RequestDelegate.h"

#include <cstddef>
#include <string>
#include <vector>

class CTradeAccount;
class CTradeView;

namespace tradecommon {

class CAnswerKeeper : public CRequestDelegate {
public:
    explicit CAnswerKeeper(CTradeView& view) : m_view(view) {}
    // Its end unsets it at the link.
    ~CAnswerKeeper() override;

    // Becomes the keeper of the account's link; false without a link.
    bool Keep(const CTradeAccount& account);
    void OnResponse(CRequest* request) override;
    // The view shows: the boxes held meanwhile open.
    void ShowHeld();
    size_t HeldCount() const { return m_held.size(); }

private:
    struct TBox {
        std::string caption;
        std::string text;
        unsigned icon = 0;
    };
    void Show(const TBox& box);

    CTradeView& m_view;
    std::vector<TBox> m_held;
};

} // namespace tradecommon
