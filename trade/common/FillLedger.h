#pragma once

#include "trade/common/PushPlace.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tradecommon {

// What the answers an account cache was rebuilt from hold of each order's
// fills, so that a deal push moves the positions (holdings) only by what
// the positions answer lacks, and adds a deal row only when the deals
// answer lacks it; and when the positions are to be asked again.
//
// A fill is reported twice: by its order's matched quantity and by its
// deal. It is in the positions answer when either report was heard before
// that answer, or when the orders or deals answer lists it (both are asked
// before the positions). The fills of an order come in order, so a deal
// covers the order's matched quantity from what its earlier deals filled to
// that plus its own quantity; the part the positions answer already covers
// does not move them again.
//
// A deal is known by its id; one without an id by its order, time, price
// and quantity, each row of the deals answer standing for one such deal.
//
// What a push heard after the positions answer did to the positions, the
// ids and answers cannot always place: a server may give the answer before
// the pushes of a change it holds (its pushes leave through a queue of their
// own), or between two pushes of one change (a close booked as a close and
// an open deal; one order matched against two resting orders). The rule:
// - A change is open while what was heard of its order does not add up: a
//   push of the order was heard, and the quantity of its deals known so far
//   is not its matched quantity (a deal is still to come, or the push
//   telling the order's fill), a deal of an order not known yet included.
//   It closes when they add up. (What the answers alone list is no change.)
// - The positions answer is trusted only for the changes closed before it.
//   A push heard after it that changes the positions (a deal moves them, a
//   close order freezes lots or gives them back) makes it doubtful: that
//   change may have been open across it, its pushes still on their way.
// - Once the answer is doubtful and no change is open, the positions are
//   asked again; the new answer, given after every push heard so far, holds
//   all of them, and is judged by the same rule.
// An ask needs a push that changed the positions after the answer before
// it, so asks never outnumber such pushes and stop when the pushes do; once
// the server is quiet every change closes, the last doubtful answer is asked
// again, nothing follows the new one, and the positions are the book's.
class CFillLedger {
public:
    // A deal as a push or the deals answer gives it, its texts read in
    // place; the price counts only for a deal without an id.
    struct TDeal {
        std::string_view id;
        std::string_view order;
        std::string_view time;
        double price = 0;
        int quantity = 0;
    };
    // What a deal push does.
    struct TEffect {
        bool addRow = false; // the deals list lacks it
        int move = 0;        // of its quantity, what the positions lack
    };

    // Forgets every fill; without `positionsAnswered` (the positions answer
    // was not taken) no answer stands for the positions.
    void Clear(bool positionsAnswered = true);
    // The answers' rows, before any push: an order's matched quantity as
    // the orders answer lists it, and a row of the deals answer.
    void AnsweredOrder(const std::string& order, int matched);
    void AnsweredDeal(const TDeal& deal);

    // An order push telling the order's matched quantity, heard at `place`.
    void HeardMatched(const std::string& order, int matched, CPushPlace place);
    // A deal push heard at `place`. A deal listed already (by the deals
    // answer or an earlier push) does nothing; one heard before the deals
    // answer that the answer lacks adds no row: the answer is newer.
    TEffect HeardDeal(const TDeal& deal, CPushPlace place);
    // What a closing order (a futures close, a stock sell) first heard of
    // freezes of the positions: while it works, what it has still to fill,
    // and what it filled beyond the quantity of its deals known so far
    // (listed or heard), whose deals take their lots off the frozen ones
    // when they come. Deals heard before the order took none.
    int HeldByNewOrder(std::string_view order, int ordered, int matched, bool working) const;

    // A push heard at `place` changed the positions (a deal moved them, an
    // order froze lots or gave them back). Heard after their answer, it
    // makes the answer doubtful; heard before it, the answer holds it and
    // the push must not have changed them.
    void MovedPositions(CPushPlace place);
    // True when the positions are to be asked again: their answer is
    // doubtful and no change is open. The doubt is taken with it.
    bool TakeQuestion();
    // The positions were answered again, after every push heard so far:
    // they hold every fill known, and nothing heard since doubts them.
    void PositionsAnsweredAgain();
    // The changes open: orders heard of whose deals known do not add up to
    // their matched quantity.
    size_t OpenChanges() const { return m_open; }

private:
    struct TOrderFills {
        int inPositions = 0; // matched quantity the positions answer holds
        int dealt = 0;       // quantity of the order's deals known so far
        int matched = 0;     // the most its order was heard or listed to have matched
        bool heard = false;  // a push of the order was heard
    };
    // Texts looked up without a copy.
    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    static std::string Signature(const TDeal& deal);
    bool Listed(const TDeal& deal);
    TOrderFills& FillsOf(std::string_view order);
    static bool Open(const TOrderFills& fills) { return fills.heard && fills.dealt != fills.matched; }
    // Counts `fills` open or closed again once its figures changed.
    void Recount(bool wasOpen, const TOrderFills& fills);

    bool m_positionsAnswered = true;
    bool m_doubtful = false;
    size_t m_open = 0;
    std::unordered_map<std::string, TOrderFills, THash, std::equal_to<>> m_orders;
    std::unordered_set<std::string, THash, std::equal_to<>> m_ids;
    // Rows of the deals answer without an id, by signature, that no push
    // has been taken for yet.
    std::unordered_map<std::string, int> m_unclaimed;
};

} // namespace tradecommon
