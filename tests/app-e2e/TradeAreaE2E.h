#pragma once

// The trade area of the program against the test trade servers, on the
// virtual clock: a frame with the area docked in it, the real trade manager
// and the four plug-in views, logins answered as a person does.

#include "app/TradeMainView.h"
#include "engine/Command.h"
#include "engine/AlterRequestProcessor.h"
#include "engine/ServerSetting.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/TradeServer.h"
#include "engine/TradeView.h"
#include "engine/XMLFile.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Rect.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/TestHooks.h"
#include "outside/brennic/Brennic.h"
#include "outside/brennic/JyDict.h"
#include "outside/brennic/TradeLoginDlg.h"
#include "outside/lumeth/TradeHomePage.h"
#include "outside/lumeth/TradeToolbar.h"
#include "tests/peers/FuturesBook.h"
#include "tests/peers/FuturesContracts.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/Pump.h"
#include "tests/support/TradeSites.h"
#include "tests/support/VirtualLoopScope.h"
#include "trade/cfd/Corvex.h"
#include "trade/cfd/CorvexView.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/Halvane.h"
#include "trade/futures/HalvaneView.h"
#include "trade/futures/JyFuturesOrderWnd.h"
#include "trade/futures/JyFuturesSdOrderWnd.h"
#include "trade/futures/JyHalvaneFrame.h"
#include "trade/hkstock/Sablon.h"
#include "trade/hkstock/SablonView.h"
#include "trade/stock/Mirrel.h"
#include "trade/stock/MirrelView.h"
#include "platform/qt/ControlMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace areae2e {


using peers::TestTradeServer;
using Lines = std::vector<std::string>;

inline CTradeAccount Account(int type, const std::string& id)
{
    return CTradeAccount(CTradeAccount::EType(type), CTradeAccount::ECashType(0), id);
}

// A window that notes the commands it gets: "<command>=<value>@<account>".
class Recorder : public CWnd {
public:
    explicit Recorder(DWORD style = WS_POPUP | WS_VISIBLE)
    {
        CreateEx(0, nullptr, "recorder", style, RECT{40, 30, 1240, 930}, nullptr, 0);
    }
    ~Recorder() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    Lines commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIEW_COMMAND && lParam) {
            auto* command = reinterpret_cast<CCommand*>(lParam);
            commands.push_back(command->m_name + "=" + command->m_value.GetText() + "@"
                               + command->m_account.m_id);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class TradeAreaE2E : public ::testing::Test {
protected:
    static constexpr int32_t kTradeDate = 20261217;

protected:
    void SetUp() override
    {
        CTestHooks::Reset();
        scope.Loop().SetAutoAdvance(false);
        AddBooks();
        for (TestTradeServer* server : {&futures, &cfd, &stock})
            ASSERT_TRUE(server->Start());
        ASSERT_TRUE(PointTradeSites(home.File("config"), {{CServerSetting::kFuturesSection, int(futures.Port())},
                                                          {CServerSetting::kCfdSection, int(cfd.Port())},
                                                          {CServerSetting::kStockSection, int(stock.Port())}}));
        comm->Create();
        CAlterRequestProcessor::GetInstance();
        CViewFactory::RegisterView(CTradeToolbar::kViewName, RUNTIME_CLASS(CTradeToolbar), 0);
        CViewFactory::RegisterView(CTradeHomePage::kViewName, RUNTIME_CLASS(CTradeHomePage), 0);
        halvane::CHalvane::Initial();
        corvex::CCorvex::Initial();
        mirrel::CMirrel::Initial();
        sablon::CSablon::Initial();
        CBrennic::Initial();
    }
    void TearDown() override
    {
        frame.reset();
        core::MessageQueue::Instance().DispatchPending();
        comm->Delete();
        comm->SetCurAccount(CTradeAccount());
        for (TestTradeServer* server : {&futures, &cfd, &stock}) {
            EXPECT_TRUE(server->Errors().empty()) << server->Errors().front();
            server->Stop();
        }
        CTestHooks::Reset();
    }

    // The servers' books; by default the futures sample accounts, without
    // quotes.
    virtual void AddBooks()
    {
        auto book = std::make_unique<peers::FuturesBook>(
            peers::FuturesContracts::Sample(kTradeDate),
            [](const peers::FuturesContract&, peers::PeerQuote&) { return false; });
        for (const peers::FuturesBook::AccountSetup& setup : peers::FuturesBook::SampleAccounts())
            book->AddAccount(setup);
        futures.AddBook(std::move(book));
    }

    // Runs the trade tick (100 ms of virtual time a step), the sockets and
    // the posted messages until the condition holds or a real deadline.
    bool RunUntil(const std::function<bool()>& done, int realMs = 5000)
    {
        return scope.RunUntil(done, CTradeComm::kTickMs, realMs);
    }

    // Logs an account in as the login does; its last errno.
    int LogIn(const CTradeAccount& account, const std::string& password)
    {
        struct Waiter : CRequestDelegate {
            void OnResponse(CRequest* request) override { errnos.push_back(static_cast<CTradeRequest*>(request)->m_errno); }
            std::vector<int> errnos;
        } waiter;
        auto* login = new CTradeLoginRequest;
        login->m_account = account;
        login->m_password = password;
        waiter.CommitRequest(login);
        RunUntil([&] { return !waiter.errnos.empty() && waiter.errnos.back() != 1; });
        return waiter.errnos.empty() ? -100 : waiter.errnos.back();
    }

    TestTradeServer& ServerFor(int type)
    {
        if (type == 1 || type == 4)
            return cfd;
        if (type == 2 || type == 5)
            return stock;
        return futures;
    }

    // What a login dialog showed as it opened: the account preset, its
    // state line and the toolbar's text beside it.
    void NoteOpened(CDialog& dialog)
    {
        presets.push_back(static_cast<CTradeLoginDlg&>(dialog).m_account.m_id);
        stateLines.push_back(CTestHooks::GetText(CTestHooks::FindControl(&dialog, CTradeLoginDlg::IDC_STATE)));
        titles.push_back(Bar() ? Bar()->GetTitle() : std::string());
    }

    // The next trade login, answered as a person does: the type picked, id
    // and password typed, OK pressed, and the dialog left to end itself once
    // the account has logged in; or Cancel. Each notes what it opened with.
    void QueueLogin(const CTradeAccount& account, const std::string& password)
    {
        CTestHooks::QueueModalAnswer(IDCANCEL, [=, this](CDialog& dialog) {
            NoteOpened(dialog);
            const int rows[] = {0, 0, 3, 0, 1, 2, 0}; // dialog rows of types 2, 4, 5 and 6
            CTestHooks::ChooseItem(CTestHooks::FindControl(&dialog, CTradeLoginDlg::IDC_TYPE), rows[account.m_type]);
            CTestHooks::SetText(CTestHooks::FindControl(&dialog, CTradeLoginDlg::IDC_ACCOUNT), account.m_id);
            CTestHooks::SetText(CTestHooks::FindControl(&dialog, CTradeLoginDlg::IDC_PASSWORD), password);
            // OK as its key does: the toolbar button that opened the dialog
            // still holds the mouse.
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            CWnd* state = CTestHooks::FindControl(&dialog, CTradeLoginDlg::IDC_STATE);
            EXPECT_TRUE(RunUntil([&] { return CTestHooks::GetText(state) == "登入成功"; }));
        });
    }
    void QueueCancel()
    {
        CTestHooks::QueueModalAnswer(IDCANCEL, [this](CDialog& dialog) { NoteOpened(dialog); });
    }

    // A frame with the trade area docked in its lower part.
    CTradeMainView* MakeArea()
    {
        frame = std::make_unique<Recorder>();
        area = new CTradeMainView;
        EXPECT_TRUE(area->Create(WS_CHILD, frame.get()));
        area->MoveWindow(0, 500, 1200, 400);
        area->ShowWindow(SW_SHOW);
        return area;
    }

    // The toolbar, used as a person uses it.
    CTradeToolbar* Bar() const { return dynamic_cast<CTradeToolbar*>(area->GetToolbar()); }
    void Press(UINT button) { CTestHooks::Click(&Bar()->GetButton(button)); }
    void Choose(const CTradeAccount& account)
    {
        const auto& accounts = Bar()->GetAccounts();
        for (size_t i = 0; i < accounts.size(); ++i)
            if (accounts[i] == account)
                CTestHooks::ChooseItem(CTestHooks::FindControl(Bar(), CTradeToolbar::kAccounts), int(i));
    }

    CTradeMainView* area = nullptr;
    Lines presets, stateLines, titles;

    VirtualLoopScope scope;
    ProgramHome home;
    TestTradeServer futures, cfd, stock;
    CTradeComm* comm = CTradeComm::GetInstance();
    std::unique_ptr<Recorder> frame;
};

} // namespace areae2e
