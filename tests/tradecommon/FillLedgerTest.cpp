// The fill ledger's rule for asking the positions again: an answer a push
// changed the positions after is doubtful, and is asked again once no change
// heard of is open.

#include "trade/common/FillLedger.h"

#include <gtest/gtest.h>

using tradecommon::CFillLedger;
using tradecommon::CPushPlace;

namespace {

// Heard once every answer was given; heard before the positions answer.
const CPushPlace kAfter;
const CPushPlace kBeforeHolds(CPushPlace::eHolds);

CFillLedger::TDeal Deal(const char* id, const char* order, int quantity)
{
    return {id, order, "09:31:00", 60, quantity};
}

TEST(FillLedgerTest, APositionsAnswerDoubtedIsAskedAgainOnceNoChangeIsOpen)
{
    CFillLedger ledger;
    ledger.Clear();
    // Heard before the answer: it holds what the push did.
    ledger.MovedPositions(kBeforeHolds);
    EXPECT_FALSE(ledger.TakeQuestion());

    // A deal heard after it, its order's push still to come: open.
    EXPECT_EQ(ledger.HeardDeal(Deal("M1", "O1", 3), kAfter).move, 3);
    ledger.MovedPositions(kAfter);
    EXPECT_EQ(ledger.OpenChanges(), 1u);
    EXPECT_FALSE(ledger.TakeQuestion());
    // Its push tells 5 matched: a deal of 2 still to come.
    ledger.HeardMatched("O1", 5, kAfter);
    EXPECT_FALSE(ledger.TakeQuestion());
    EXPECT_EQ(ledger.HeardDeal(Deal("M2", "O1", 2), kAfter).move, 2);
    EXPECT_EQ(ledger.OpenChanges(), 0u);
    EXPECT_TRUE(ledger.TakeQuestion());
    EXPECT_FALSE(ledger.TakeQuestion());

    // Answered again: it holds every fill heard; a push of one changes
    // nothing, a new one doubts it again.
    ledger.MovedPositions(kAfter);
    ledger.PositionsAnsweredAgain();
    EXPECT_FALSE(ledger.TakeQuestion());
    ledger.HeardMatched("O1", 5, kAfter);
    EXPECT_FALSE(ledger.TakeQuestion());
    EXPECT_EQ(ledger.HeardDeal(Deal("M3", "O2", 1), kAfter).move, 1);
    ledger.MovedPositions(kAfter);
    ledger.HeardMatched("O2", 1, kAfter);
    EXPECT_TRUE(ledger.TakeQuestion());
}

TEST(FillLedgerTest, WhatTheAnswersAloneListOpensNoChange)
{
    // A deal listed of an order the orders answer does not list: no push of
    // it is to come.
    CFillLedger ledger;
    ledger.Clear();
    ledger.AnsweredDeal(Deal("", "B7", 200));
    ledger.AnsweredOrder("O1", 4);
    EXPECT_EQ(ledger.OpenChanges(), 0u);
    ledger.MovedPositions(kAfter);
    EXPECT_TRUE(ledger.TakeQuestion());

    // Without a positions answer nothing is doubted.
    ledger.Clear(false);
    ledger.MovedPositions(kAfter);
    EXPECT_FALSE(ledger.TakeQuestion());
}

} // namespace
