#pragma once

#include <string>

namespace tradecommon {

// Where a push was heard among the answers an account cache is rebuilt
// from: which kinds of record were answered after it. A push often changes
// records of two kinds that two answers load (an order push changes the
// order and the frozen lots of its position; a deal its deal row and the
// positions), so each effect of a push is judged on its own: an answer
// given after the push holds that effect already, and the push may then add
// what the answer lacks but never change what it loaded. Effects on records
// answered before the push, or not answered at all, apply as usual.
class CPushPlace {
public:
    // Kinds of record, as the caches' answers load them.
    enum ERecords : unsigned {
        eNone = 0,
        eContracts = 1u << 0,
        eFunds = 1u << 1,
        eOrders = 1u << 2,
        eDeals = 1u << 3,
        eHolds = 1u << 4, // positions, holdings and their frozen quantities
        eConditions = 1u << 5,
        eStopLosses = 1u << 6,
        eAll = ~0u,
    };

    // Heard once no answer was to come: every effect applies.
    CPushPlace() = default;
    explicit CPushPlace(unsigned answeredAfter) : m_answeredAfter(answeredAfter) {}
    // Heard before every answer (kept by the server while nobody listened).
    static CPushPlace BeforeTheAnswers() { return CPushPlace(eAll); }

    // Whether records of the kind were answered after the push.
    bool AnsweredAfter(ERecords records) const { return (m_answeredAfter & records) != 0; }
    // Whether the push may change a record of the kind: not one that an
    // answer given after it loaded (quantities of the answer's rows, such as
    // frozen lots, are loaded too). It may always add a record the answers
    // lack.
    bool MayChange(ERecords records, bool loadedByAnswer = true) const
    {
        return !loadedByAnswer || !AnsweredAfter(records);
    }

    // Whether a deal the push tells of is counted already, and moved its
    // position then: one with a number when `listed(number)` says the number
    // was seen (in the deals answer or an earlier push); one without, which
    // cannot be looked up, when the deals answer came after the push and so
    // lists it.
    template <class Listed>
    bool DealCounted(const std::string& number, Listed listed) const
    {
        return number.empty() ? AnsweredAfter(eDeals) : listed(number);
    }

private:
    unsigned m_answeredAfter = eNone;
};

} // namespace tradecommon
