/*
 * Plays the trade server for one account's futures requests and gives tests the means to drive the
 * query windows. The desk holds a reference of its own on each request it keeps, and gives it back
 * when the request is answered or cancelled or the desk ends. Answers go by position in the kept
 * list, which closes up after each one, so the oldest waiting request is at 0 again. The fixture
 * registers the templates of both flavours and shows the host before a test creates a window in
 * it.
 */
#include "tests/futures/QueryFixture.h"

#include "engine/RequestDelegate.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/WidgetBackend.h"
#include "platform/core/Rect.h"
#include "tests/support/Pump.h"
#include "trade/futures/QueryTemplates.h"

#include <QTabBar>

#include <algorithm>
#include <ctime>

using namespace futures;

SettlementDesk::~SettlementDesk()
{
    for (CTradeRequest* request : m_kept)
        request->Release();
}

int SettlementDesk::OnCommitRequest(CRequest* request)
{
    auto* trade = dynamic_cast<CTradeRequest*>(request);
    if (!trade || trade->m_kind != "期货交易" || trade->m_account.m_id != m_accountId)
        return 0;
    trade->AddRef();
    m_kept.push_back(trade);
    // A missing link wins over texts queued for commits, which then stay queued.
    if (!linked) {
        Answer(m_kept.size() - 1, CTradeRequest::kNotLoggedInAnswer);
    } else if (!m_inCommit.empty()) {
        // The text is taken off the queue before it is delivered, since the delegate may commit
        // again from its callback and must then get the next one.
        const std::string answer = m_inCommit.front();
        m_inCommit.erase(m_inCommit.begin());
        Answer(m_kept.size() - 1, answer);
    }
    return 1;
}

void SettlementDesk::OnCancelRequest(CRequestDelegate* delegate)
{
    std::vector<CTradeRequest*> dropped;
    std::erase_if(m_kept, [&](CTradeRequest* r) {
        if (r->GetDelegate() != delegate)
            return false;
        dropped.push_back(r);
        return true;
    });
    // Released only after the list is complete again, so nothing a release sets off runs in the
    // middle of erase_if.
    for (CTradeRequest* request : dropped)
        request->Release();
}

void SettlementDesk::OnCancelRequest(int id)
{
    auto it = std::find_if(m_kept.begin(), m_kept.end(), [id](CTradeRequest* r) { return r->GetID() == id; });
    if (it == m_kept.end())
        return;
    CTradeRequest* request = *it;
    m_kept.erase(it);
    request->Release();
}

void SettlementDesk::Answer(size_t index, const std::string& json)
{
    CTradeRequest* request = m_kept.at(index);
    // Dropped from the list before the delegate hears, so a commit or cancel from its callback
    // cannot meet this request again. The reference is held until the callback is over.
    m_kept.erase(m_kept.begin() + long(index));
    std::string text = json;
    request->_OnResponse(text.data(), int(text.size()));
    if (CRequestDelegate* delegate = request->GetDelegate())
        delegate->OnResponse(request);
    request->Release();
}

std::string SettlementDesk::List(const std::string& rows)
{
    return "{\"errno\":\"0\",\"message\":\"\",\"body\":{\"list\":[" + rows + "]}}";
}

QueryFixture::QueryFixture()
{
    CTestHooks::Reset();
    CQueryTemplates::Register(TFlavour::Futures());
    CQueryTemplates::Register(TFlavour::Cfd());
    host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 1400, 800), nullptr, 0);
    host.ShowWindow(SW_SHOW);
}

QueryFixture::~QueryFixture()
{
    if (host.GetSafeHwnd())
        host.DestroyWindow();
    CTestHooks::Reset();
}

bool QueryFixture::CreateFrom(const TFlavour& flavour, CDialog& window, unsigned dialog)
{
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(CDialogTemplates::FindModule(std::string(flavour.moduleName) + ".dll"));
    const BOOL created = window.Create(dialog, &host);
    // The resource module is global state, so it is put back whether or not the window was
    // created.
    AfxSetResourceHandle(previous);
    if (created)
        window.ShowWindow(SW_SHOW);
    return created && window.GetSafeHwnd();
}

void QueryFixture::SetDay(int year, int month, int day, int hour)
{
    std::tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    scope.Loop().SetWallClock(int64_t(timegm(&t)));
}

CWnd* QueryFixture::Control(CWnd& window, unsigned id)
{
    return CTestHooks::FindControl(&window, id);
}

std::string QueryFixture::Text(CWnd& window, unsigned id)
{
    CWnd* control = Control(window, id);
    // The marker tells an absent control from one with empty text; Click and Type pass over an
    // absent control silently.
    return control ? CTestHooks::GetText(control) : std::string("<missing>");
}

void QueryFixture::Click(CWnd& window, unsigned id)
{
    if (CWnd* control = Control(window, id))
        CTestHooks::Click(control);
}

void QueryFixture::Type(CWnd& window, unsigned id, const std::string& text)
{
    if (CWnd* control = Control(window, id))
        CTestHooks::SetText(control, text);
}

void QueryFixture::ChooseTab(CWnd& tabs, int index)
{
    auto* bar = qtbridge::WidgetBackend::Of(tabs.GetSafeHwnd())->Widget()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    bar->setCurrentIndex(index);
}

std::vector<std::string> QueryFixture::BoxTexts()
{
    std::vector<std::string> texts;
    for (const auto& box : CTestHooks::MessageBoxes())
        texts.push_back(box.text);
    return texts;
}

void QueryFixture::Settle()
{
    CTestHooks::Pump(0);
    // The condition is never true, so the pump runs for its whole limit of 50.
    PumpUntil([] { return false; }, 50);
}
