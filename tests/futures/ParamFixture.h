#pragma once

#include "platform/core/MessageQueue.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/TestHooks.h"
#include "tests/engine/BlockFixture.h"
#include "tests/futures/FakeFuturesServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/VirtualLoopScope.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/ParamTemplates.h"

#include <fstream>
#include <memory>
#include <utility>
#include <vector>
#include <string>

// 港交所 (HSI, MHI) directly under 期货; under 外盘 the groups CME能源 (CL in
// two months, NG, QM) and CME金属 (GC, and CL again), and a block of another
// type; an index block of another type directly. The quote and block stores
// must already point at the data folder.
inline void BuildFuturesMarket(const std::string& dataDir)
{
    std::ofstream(dataDir + "market.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
           "<R><港交所 MarketClass=\"100-0X0600\" ClassType=\"0X0600\"/>"
           "<外盘><CME能源 MarketClass=\"103-0X0600\" ClassType=\"0X0600\"/>"
           "<CME金属 MarketClass=\"106-0X0600\" ClassType=\"0X0600\"/>"
           "<外汇指数 MarketClass=\"109-0X0600\" ClassType=\"0X0700\"/></外盘>"
           "<指数 MarketClass=\"109-0X0600\" ClassType=\"0X0100\"/></R>";
    CBlockStore::GetInstance().ReadMarketFile();
    const std::pair<uint8_t, std::vector<std::string>> markets[] = {
        {100, {"HSI06", "MHI06"}}, {103, {"CL06", "CL07", "NG06", "QM06"}}, {106, {"GC06", "CL08"}}, {109, {"DX06"}}};
    for (const auto& [id, codes] : markets) {
        MarketInitAnswer answer;
        answer.market = id;
        answer.name = "期货" + std::to_string(id);
        answer.AddStockExchangeDay();
        for (const std::string& code : codes)
            answer.stocks.push_back({code, code, 0x0600, 2, 0, 1, 0, 0});
        std::string bytes = answer.Build();
        CQuoteStore::GetInstance().ApplyInitAnswer(bytes.data(), bytes.size());
    }
}

// The settings tabs on a market database whose "期货" block holds groups
// directly and one level down, with a fake futures server that keeps what
// they send. The build's templates are registered and current.
class ParamFixture : public BlockFixture {
protected:
    void SetUp() override
    {
        BlockFixture::SetUp();
        CTestHooks::Reset();
        m_before = AfxGetResourceHandle();
        AfxSetResourceHandle(futures::CParamTemplates::Register(futures::TFlavour::Futures()));
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 640, 400), nullptr, 0));
        frame.ShowWindow(SW_SHOW);
        account = CTradeAccount(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "F80001");
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        AfxSetResourceHandle(m_before);
        CTestHooks::Reset();
        BlockFixture::TearDown();
    }

    void BuildMarket() { BuildFuturesMarket(m_dataDir); }

    // Makes a page of the tab as the dialog does, shown in a frame.
    template <class Tab>
    std::unique_ptr<Tab> MakeTab(const futures::TFlavour& flavour = futures::TFlavour::Futures())
    {
        auto tab = std::make_unique<Tab>(flavour);
        tab->m_account = account;
        EXPECT_TRUE(tab->CreateView(&frame));
        tab->ShowWindow(SW_SHOW);
        return tab;
    }
    static std::string Text(CWnd* window, UINT id) { return CTestHooks::GetText(CTestHooks::FindControl(window, id)); }
    static void SetText(CWnd* window, UINT id, const std::string& text)
    {
        CTestHooks::SetText(CTestHooks::FindControl(window, id), text);
    }
    static int ComboSel(CWnd* window, UINT id)
    {
        return int(CTestHooks::FindControl(window, id)->SendMessage(CB_GETCURSEL));
    }
    // The up-down notification a spin sends its parent.
    static void Spin(CWnd* window, UINT id, int delta)
    {
        NMUPDOWN info;
        info.hdr.hwndFrom = CTestHooks::FindControl(window, id)->GetSafeHwnd();
        info.hdr.idFrom = id;
        info.hdr.code = UDN_DELTAPOS;
        info.iDelta = delta;
        window->SendMessage(WM_NOTIFY, WPARAM(id), reinterpret_cast<LPARAM>(&info));
    }
    static void Flush() { core::MessageQueue::Instance().DispatchPending(); }

    VirtualLoopScope scope;
    CWnd frame;
    ProgramHome home;
    FakeFuturesServer server;
    CTradeAccount account;
    HINSTANCE m_before = nullptr;
};
