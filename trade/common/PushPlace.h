#pragma once

namespace tradecommon {

// Where a push was heard among the answers an account cache is rebuilt
// from: which kinds of record were answered after it. A push often changes
// records of two kinds that two answers load (an order push changes the
// order and the frozen lots of its position; a deal its deal row and the
// positions), so each effect of a push is judged on its own against the
// answer that loads its kind: an answer given after the push is newer and
// holds that effect already, or lacks the record because it is gone (a
// deleted conditional order). Such an effect neither changes nor adds a
// record of that kind. Effects on records answered before the push, or not
// answered at all, apply as usual. Fills, which two pushes report, are
// judged by CFillLedger.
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

    // The place with the kinds of `records` left out: kinds whose answer
    // was not taken, which hold nothing newer.
    CPushPlace Without(unsigned records) const { return CPushPlace(m_answeredAfter & ~records); }

    // Whether records of the kind were answered after the push.
    bool AnsweredAfter(ERecords records) const { return (m_answeredAfter & records) != 0; }
    // Whether the push may change or add a record of the kind: not when an
    // answer of that kind was given after it.
    bool MayChange(ERecords records) const { return !AnsweredAfter(records); }

private:
    unsigned m_answeredAfter = eNone;
};

} // namespace tradecommon
