/*
 * Drives an order entry window the way its page would and lets a test check what reaches the
 * server. SetUp adds markets to the quote store on top of the base fixture, and Make builds the
 * entry under the recording parent. Set, Click and ToEntry act on that entry, so Make has to come
 * first; Received and Idle then run the loop.
 */
#include "tests/hkstock/HkEntryFixture.h"

#include "engine/AlterRequestProcessor.h"
#include "engine/Command.h"
#include "platform/core/MessageQueue.h"

using namespace sablon;

void HkEntryFixture::SetUp()
{
    HkViewFixture::SetUp();
    // A fatal failure in the base leaves only the base's own SetUp, so it has to be checked for
    // here.
    if (HasFatalFailure())
        return;
    HkQuotes::AddMarket(1, "深股通", {{"200001", "深B股", 0x0200, 2, 0, 100, 0, 0},
                                    {"000001", "平安银行", 0x0200, 2, 0, 100, 0, 0}});
    HkQuotes::AddMarket(0, "沪股通", {{"600000", "浦发银行", 0x0200, 2, 0, 100, 0, 0}});
    HkQuotes::AddMarket('9', "美国股", {{"AAPL", "苹果", 0x0200, 2, 0, 1, 0, 0}});
    // The notice bus, for the quote area's notices.
    CAlterRequestProcessor::GetInstance();
    CTestHooks::Reset();
}

void HkEntryFixture::TearDown()
{
    if (entry && entry->GetSafeHwnd())
        entry->DestroyWindow();
    entry.reset();
    HkViewFixture::TearDown();
}

CJyStockOrderWnd* HkEntryFixture::Make(int mode)
{
    if (entry && entry->GetSafeHwnd())
        entry->DestroyWindow();
    entry = std::make_unique<CJyStockOrderWnd>();
    entry->m_mode = mode;
    EXPECT_TRUE(entry->Create(parent.get()));
    entry->m_account = cash;
    entry->ShowWindow(SW_SHOW);
    // Commands sent while the entry was being made are dropped, so a test sees only those that
    // come later.
    parent->commands.clear();
    return entry.get();
}

void HkEntryFixture::Set(UINT id, const std::string& text)
{
    CTestHooks::SetText(CTestHooks::FindControl(entry.get(), id), text);
}

void HkEntryFixture::Click(UINT id)
{
    CTestHooks::Click(CTestHooks::FindControl(entry.get(), id));
}

int HkEntryFixture::ToEntry(const std::string& word, const std::string& value, const CStock& stock,
                             const std::vector<std::string>& params)
{
    CCommand command(word, CCmdVal(value), "");
    command.m_stock = stock;
    command.m_params = params;
    return CCommand::SendTo(entry.get(), parent.get(), &command);
}

bool HkEntryFixture::Received(size_t before, size_t count)
{
    return RunUntil([&] { return ReceivedCount() >= before + count; });
}

void HkEntryFixture::Idle()
{
    // The condition never holds, so the loop runs for its whole time limit and the result is of no
    // interest.
    RunUntil([] { return false; }, 200);
}

std::string HkEntryFixture::Expected(const char* word, const std::string& members) const
{
    // The members go in right behind the session id, so unless empty they have to start with their
    // own comma.
    return std::string("DXR/") + word + "\n\n{\"account_id\":\"" + cash.m_id + "\",\"session_id\":\""
        + server.SessionIdOf(cash.m_id) + "\"" + members + "}";
}
