/*
 * Checks that a config store turns the quote-connected notice into one pending file request for
 * the server list. The store subscribes on Start, a notice makes it post a request, and the fake
 * processor keeps that request so that the test can inspect it.
 */
#include "engine/ConfigStore.h"

#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "engine/FileRequest.h"
#include "tests/engine/RequestFakes.h"

#include <gtest/gtest.h>

TEST(ConfigStoreTest, EachQuoteConnectionLeavesExactlyOneServerListRequest)
{
    CAlterRequestProcessor::GetInstance();
    KeepingProcessor quote("QUOTE");
    {
        // The inner scope ends the store while the fake processor still lives, so the cancelling
        // can be observed.
        CConfigStore store;
        store.Start("/cfg/");
        store.Start("/cfg/");   // a second start does not subscribe twice
        CAlterRequest::Notify("自选更改", nullptr);
        EXPECT_TRUE(quote.m_kept.empty());

        CAlterRequest::Notify(CConfigStore::kQuoteConnectedTopic, nullptr);
        ASSERT_EQ(quote.m_kept.size(), 1u);
        // The ID is copied because the next notice replaces the request it belongs to.
        int first = quote.m_kept[0]->GetID();
        CAlterRequest::Notify(CConfigStore::kQuoteConnectedTopic, nullptr);
        ASSERT_EQ(quote.m_kept.size(), 1u);
        EXPECT_NE(quote.m_kept[0]->GetID(), first);   // the new one replaced the old
        auto* request = dynamic_cast<QuoteRequest::CFileRequest*>(quote.m_kept[0]);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->m_name, "取文件");
        EXPECT_EQ(request->GetLocalPath(), "/cfg/Server.xml");
    }
    EXPECT_TRUE(quote.m_kept.empty());   // the store's end cancels it
}
