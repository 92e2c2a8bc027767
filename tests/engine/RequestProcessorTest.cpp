/*
 * Checks the registry of processors and how a commit walks it. Construction appends a processor
 * and destruction takes it out, moving later ones down a place. A commit that names no processor
 * offers the request in registry order until one returns nonzero.
 */
#include "engine/RequestProcessor.h"

#include "tests/engine/RequestFakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(RequestProcessorTest, RegistersInConstructionOrderAndLeavesInPlace)
{
    auto a = std::make_unique<KeepingProcessor>("A");
    auto b = std::make_unique<KeepingProcessor>("B");
    auto c = std::make_unique<KeepingProcessor>("C");
    const int count = CRequestProcessor::GetProcessorCount();
    const int first = RegistryIndexOf(a.get());
    ASSERT_GE(first, 0);
    EXPECT_EQ(RegistryIndexOf(b.get()), first + 1);
    EXPECT_EQ(RegistryIndexOf(c.get()), first + 2);

    // If a, b and c stood at 4, 5 and 6, c is now at 5. The old last index, count - 1, lies one
    // past the end and must give null.
    b.reset();
    EXPECT_EQ(CRequestProcessor::GetProcessorCount(), count - 1);
    EXPECT_EQ(RegistryIndexOf(a.get()), first);
    EXPECT_EQ(RegistryIndexOf(c.get()), first + 1);
    EXPECT_EQ(CRequestProcessor::GetProcessor(count - 1), nullptr);
}

TEST(RequestProcessorTest, FirstRegisteredProcessorOfAKindTakesTheRequest)
{
    KeepingProcessor other("OTHER-KIND");
    KeepingProcessor first("SHARED-KIND");
    KeepingProcessor second("SHARED-KIND");
    CRequestDelegate delegate;

    auto* request = new CRequest;
    request->m_kind = "SHARED-KIND";
    const int id = delegate.CommitRequest(request, nullptr);
    EXPECT_TRUE(first.Keeps(id));
    // The walk ends at the first acceptance, so second is not even asked, while other, registered
    // earlier, was asked once and refused.
    EXPECT_EQ(second.m_offers, 0);
    EXPECT_EQ(other.m_offers, 1);
}

TEST(RequestProcessorTest, DestroyedProcessorNoLongerReceivesCommits)
{
    auto first = std::make_unique<KeepingProcessor>("GONE-KIND");
    KeepingProcessor second("GONE-KIND");
    CRequestDelegate delegate;
    int destroyed = 0;

    const int kept = delegate.CommitRequest(new TracedRequest("GONE-KIND", &destroyed));
    ASSERT_TRUE(first->Keeps(kept));
    // After the commit this processor holds the only reference, so its destruction destroys the
    // request too. The delegate lives on and its next commit must reach second.
    first.reset(); // releases what it kept
    EXPECT_EQ(destroyed, 1);

    const int id = delegate.CommitRequest(new TracedRequest("GONE-KIND", &destroyed));
    EXPECT_TRUE(second.Keeps(id));
}

// A processor built while a commit is being offered around (the trade
// manager makes trade servers as logins answer) is offered the same request
// when it comes after the current position.
class SpawningProcessor : public CRequestProcessor {
public:
    int OnCommitRequest(CRequest* request) override
    {
        if (request->m_kind == "SPAWN-KIND" && !m_spawned)
            m_spawned = std::make_unique<KeepingProcessor>("SPAWN-KIND");
        // Refusing lets the walk go on to the processor just appended. A walk that fixed the
        // processor count before starting would miss it.
        return 0;
    }
    int Create() override { return 1; }
    std::unique_ptr<KeepingProcessor> m_spawned;
};

TEST(RequestProcessorTest, ProcessorRegisteredDuringAnOfferIsOfferedToo)
{
    SpawningProcessor spawner;
    CRequestDelegate delegate;
    auto* request = new CRequest;
    request->m_kind = "SPAWN-KIND";
    const int id = delegate.CommitRequest(request);
    ASSERT_TRUE(spawner.m_spawned);
    EXPECT_TRUE(spawner.m_spawned->Keeps(id));
}

}
