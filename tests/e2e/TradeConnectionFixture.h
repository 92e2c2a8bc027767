#pragma once

#include "engine/JsonAnswer.h"
#include "engine/JsonBody.h"
#include "engine/MD5_CTX.h"
#include "engine/RequestDelegate.h"
#include "engine/ServerSetting.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/TradeLogoutRequest.h"
#include "engine/TradeServer.h"
#include "engine/TradeSession.h"
#include "engine/XMLFile.h"
#include "platform/core/Process.h"
#include "platform/core/WinApi.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/support/Pump.h"
#include "tests/support/TradeSites.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

// The trade connection against the test trade servers on loopback, on the
// virtual clock: what the connection tests share.

using peers::TestTradeServer;
using EType = CTradeAccount::EType;
using ECashType = CTradeAccount::ECashType;

inline CTradeAccount Account(int type, const std::string& id)
{
    return CTradeAccount(EType(type), ECashType(1), id);
}

struct Answer {
    std::string name;
    int errNo;
    std::string message;
    std::string text; // what the request's own parser saw
};

// A window that commits trade requests and records what comes back.
class Recorder : public CRequestDelegate {
public:
    void OnResponse(CRequest* request) override;
    void OnResponseEx(const int& kind, char* text, int length) override
    {
        pushes.push_back({kind, std::string(text, size_t(length))});
    }
    std::vector<Answer> answers;
    std::vector<std::pair<int, std::string>> pushes;
};

// A command of the futures or stock server; its answer text is kept. Its
// name is the command word unless given.
class CommandRequest : public CTradeRequest {
public:
    CommandRequest(const CTradeAccount& account, const std::string& word, const std::string& body,
                   const std::string& name = std::string())
        : m_word(word), m_body(body)
    {
        m_account = account;
        m_name = name.empty() ? word : name;
        m_kind = CTradeServer::ServerNameOf(account.m_type);
    }
    void OnRequest() override { Request(m_word, m_body); }
    void OnResponse(char* text, int length) override { m_text.assign(text, size_t(length)); }
    std::string m_word;
    std::string m_body;
    std::string m_text;
};

// A packet as it goes on the wire: the 32-bit little-endian length, then
// the body.
inline std::string Framed(const std::string& body)
{
    const uint32_t length = uint32_t(body.size());
    std::string frame(4, '\0');
    for (int i = 0; i < 4; ++i)
        frame[size_t(i)] = char(length >> (8 * i) & 0xFF);
    return frame + body;
}

inline void Recorder::OnResponse(CRequest* request)
{
    auto* trade = static_cast<CTradeRequest*>(request);
    auto* command = dynamic_cast<CommandRequest*>(request);
    answers.push_back({trade->m_name, trade->m_errno, trade->m_message, command ? command->m_text : ""});
}

class TradeConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.Loop().SetAutoAdvance(false);
        setenv(core::process::kHomeVariable, home.Path().c_str(), 1);
        setenv("XDG_DATA_HOME", home.File("userdata").c_str(), 1);
        std::filesystem::create_directories(home.File("config"));
        for (TestTradeServer* server : {&futures, &cfd, &stock})
            ASSERT_TRUE(server->Start());
        ASSERT_TRUE(PointTradeSites(home.File("config"), {{CServerSetting::kFuturesSection, int(futures.Port())},
                                                          {CServerSetting::kCfdSection, int(cfd.Port())},
                                                          {CServerSetting::kStockSection, int(stock.Port())}}));
        comm->Create();
    }
    void TearDown() override
    {
        comm->Delete();
        comm->SetCurAccount(CTradeAccount());
        for (TestTradeServer* server : {&futures, &cfd, &stock}) {
            EXPECT_TRUE(server->Errors().empty()) << server->Errors().front();
            server->Stop();
        }
        unsetenv(core::process::kHomeVariable);
        unsetenv("XDG_DATA_HOME");
    }

    // Runs the trade tick (100 ms of virtual time a step) and the sockets
    // until the condition holds or a real deadline passes.
    bool RunUntil(const std::function<bool()>& done, int realMs = 5000)
    {
        return scope.RunUntil(done, CTradeComm::kTickMs, realMs);
    }

    // Commits a login of the account without waiting for it.
    void CommitLogin(const CTradeAccount& account, const std::string& password)
    {
        auto* login = new CTradeLoginRequest;
        login->m_account = account;
        login->m_password = password;
        logins.CommitRequest(login);
    }

    // Logs the account in and waits for the outcome; the login's last errno.
    int LogIn(const CTradeAccount& account, const std::string& password = "secret")
    {
        size_t before = logins.answers.size();
        CommitLogin(account, password);
        RunUntil([&] {
            return logins.answers.size() > before && logins.answers.back().errNo != 1;
        });
        return logins.answers.size() > before ? logins.answers.back().errNo : -100;
    }

    // Sends the frame to every connection in the parts its cuts make, the
    // clock moved by `gap` before each; the session reads each part before
    // the next goes. False when a part was not read in time.
    bool SendInParts(const CTradeSession& session, const std::string& frame, const std::vector<size_t>& cuts,
                     uint32_t gap)
    {
        size_t from = 0;
        for (size_t i = 0; i <= cuts.size(); ++i) {
            const size_t to = i < cuts.size() ? cuts[i] : frame.size();
            scope.Advance(gap);
            futures.SendRawToAll(frame.substr(from, to - from));
            from = to;
            if (!PumpUntil([&] { return session.m_lastReceiveTick == GetTickCount(); }))
                return false;
        }
        return true;
    }

    TestTradeServer& ServerFor(int type)
    {
        if (type == 1 || type == 4)
            return cfd;
        if (type == 2 || type == 5)
            return stock;
        return futures;
    }

    VirtualLoopScope scope;
    TempFolder home;
    TestTradeServer futures, cfd, stock;
    CTradeComm* comm = CTradeComm::GetInstance();
    Recorder logins;
};
