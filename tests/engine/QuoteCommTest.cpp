/*
 * Takes the shared quote connection through its whole life: Connect without a server, Create,
 * ticks on a virtual clock, and Delete. A delegate subscribed to the state topic counts the
 * notices, which shows how many rounds were run.
 */
#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "engine/QuoteComm.h"
#include "engine/RequestDelegate.h"
#include "engine/QuoteServer.h"
#include "engine/ServerSite.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {
// Counts the quote connection's state notices.
class StateCounter : public CRequestDelegate {
public:
    StateCounter() { CommitRequest(new CAlterRequest(QUOTE_STATE_TOPIC), CAlterRequestProcessor::GetInstance()); }
    void OnReply(CRequest*) override { ++count; }
    int count = 0;
};
} // namespace

TEST(QuoteCommTest, TickRunsTheServerAndNothingWorksWithoutOne)
{
    VirtualLoopScope scope;
    ProgramHome home;
    CQuoteComm* comm = CQuoteComm::GetInstance();
    CServerSite site("kept", "10.0.0.1", 1, false);

    comm->Connect();   // no server yet: nothing happens
    EXPECT_EQ(comm->GetConnectedStateMsg(), "");

    comm->Create();
    ASSERT_NE(comm->GetServer(), nullptr);
    // Made before Connect, because it has to be subscribed by the time the first round gives its
    // notice.
    StateCounter notices;
    comm->Connect();
    // No quote site configured: every tick starts a round that finds none.
    EXPECT_EQ(comm->GetConnectedStateMsg(), "连接中..");
    EXPECT_EQ(notices.count, 1);
    scope.Advance(3 * CQuoteComm::kTickMs);
    // One notice from Connect and one from each of the three ticks: 1 + 3 = 4.
    EXPECT_EQ(notices.count, 4);
    EXPECT_EQ(comm->GetServer()->m_state, CServerState::eClosed);
    EXPECT_FALSE(comm->GetConnectedSite(site));
    // A failed lookup must leave the caller's site as it was.
    EXPECT_EQ(site.m_name, "kept");

    // The instance outlives this test, so its server has to be taken down here.
    comm->Delete();
    EXPECT_EQ(comm->GetServer(), nullptr);
    EXPECT_EQ(comm->GetConnectedStateMsg(), "");
}
