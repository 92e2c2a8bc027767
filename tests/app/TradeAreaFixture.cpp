/*
 * Implements the recording windows around a CTradeMainView and the set-up that puts them together.
 * The view classes are registered by name before the area is created, so that it can build them
 * through the view factory. Constructors and destructors keep file-wide, non-owning pointers up to
 * date, through which tests reach views they did not create themselves. Tear-down deletes the
 * frame, drains the message queue and only then checks that no account view is left.
 */
#include "tests/app/TradeAreaFixture.h"

#include "engine/TradeComm.h"
#include "outside/brennic/Brennic.h"
#include "outside/brennic/TradeLoginDlg.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/TestHooks.h"

#include <algorithm>

namespace tradearea {

namespace {

const char* const kModule = "TradeAreaTest.dll";
constexpr UINT kViewTemplate = 13500;

// Holds the account views in order of construction without owning them; each adds itself when
// built and removes itself when destroyed.
std::vector<AccountView*>& LiveViews()
{
    static std::vector<AccountView*> views;
    return views;
}

Toolbar* g_toolbar = nullptr;
HomePage* g_homePage = nullptr;

}

std::vector<std::string>& Journal::Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

std::vector<std::string> Journal::With(const std::string& prefix)
{
    std::vector<std::string> out;
    // A line shorter than the prefix does not match, and an empty prefix returns the whole
    // journal.
    for (const std::string& line : Lines())
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    return out;
}

CTradeAccount Account(int type, const std::string& id)
{
    return CTradeAccount(CTradeAccount::EType(type), CTradeAccount::ECashType(1), id);
}

Frame::Frame()
{
    // RECT holds edges, not sizes: 1240 - 40 gives a width of 1200 and 930 - 30 a height of 900.
    CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, RECT{40, 30, 1240, 930}, nullptr, 0);
}

Frame::~Frame()
{
    // A test may already have destroyed the window, for example from inside a login.
    if (m_hWnd)
        DestroyWindow();
}

LRESULT Frame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The command belongs to the sender, so its name is copied. Names and senders are added
    // together, and the same index in both lists means the same command.
    if (message == WM_VIEW_COMMAND && lParam) {
        auto* command = reinterpret_cast<CCommand*>(lParam);
        commands.push_back(command->m_name);
        senders.push_back(reinterpret_cast<CWnd*>(wParam));
        Journal::Add("frame:" + command->m_name);
        return 1;
    }
    if (message == WM_KEYDOWN)
        Journal::Add("frame:key" + std::to_string(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
}

IMPLEMENT_DYNCREATE(Toolbar, CQuoteView)

Toolbar::Toolbar()
{
    g_toolbar = this;
}

Toolbar::~Toolbar()
{
    // If a newer toolbar was built before this one goes, the pointer already names the newer one
    // and must stay.
    if (g_toolbar == this)
        g_toolbar = nullptr;
}

Toolbar* Toolbar::Last()
{
    return g_toolbar;
}

int Toolbar::OnCommandEx(void* sender, CCommand* command)
{
    Journal::Add("toolbar:" + command->m_name + "=" + command->m_value.GetText());
    if (command->m_name == "标题")
        title = command->m_value.GetText();
    return CQuoteView::OnCommandEx(sender, command);
}

// The command lives on this stack frame; the parent answers by writing into m_value before
// SendCommand returns.
CCmdVal Toolbar::Press(const std::string& name, const CTradeAccount& account)
{
    CCommand command(name, CCmdVal(), "");
    command.m_account = account;
    SendCommand(GetParent(), &command);
    return command.m_value;
}

IMPLEMENT_DYNCREATE(HomePage, CQuoteView)

HomePage::HomePage()
{
    g_homePage = this;
}

HomePage::~HomePage()
{
    if (g_homePage == this)
        g_homePage = nullptr;
}

HomePage* HomePage::Last()
{
    return g_homePage;
}

IMPLEMENT_DYNCREATE(AccountView, CTradeView)

AccountView::AccountView()
    : CTradeView(kViewTemplate)
{
    LiveViews().push_back(this);
}

AccountView::~AccountView()
{
    Journal::Add(m_account.m_id + ":gone");
    std::erase(LiveViews(), this);
}

// Finds a view only after its parent has sent it 账号, since that is what sets the id. With equal
// ids the oldest view wins.
AccountView* AccountView::Of(const std::string& id)
{
    for (AccountView* view : LiveViews())
        if (view->m_account.m_id == id)
            return view;
    return nullptr;
}

int AccountView::CreateView(CWnd* parent)
{
    // Create looks the template up through the current resource handle, so the test module's is
    // put in place for the call and the old one restored even when creation fails.
    HINSTANCE before = AfxGetResourceHandle();
    AfxSetResourceHandle(CDialogTemplates::RegisterModule(kModule));
    const BOOL made = Create(kViewTemplate, parent);
    AfxSetResourceHandle(before);
    return made;
}

int AccountView::OnCommandEx(void* sender, CCommand* command)
{
    // Commands from anyone but the parent go to the base class and leave no line in the journal.
    if (sender != GetParent())
        return CTradeView::OnCommandEx(sender, command);
    // The account is taken over before the line is written, so the 账号 command is already noted
    // under the new id.
    if (command->m_name == "账号")
        m_account = command->m_account;
    Journal::Add(m_account.m_id + ":" + command->m_name);
    if (command->m_name == "提问") {
        const int answer = ::MessageBox(m_hWnd, "继续?", "提示", MB_OKCANCEL);
        Journal::Add(m_account.m_id + ":box=" + std::to_string(answer));
    }
    return 1;
}

BOOL AccountView::PreTranslateMessage(MSG* msg)
{
    // The window is compared as well, because messages for other windows, such as child controls,
    // can pass through here too.
    if (msg->message == WM_RELOGIN && msg->hwnd == m_hWnd) {
        CCommand command("重新登入账号", CCmdVal(), "");
        command.m_account = m_account;
        SendCommand(GetParent(), &command);
        ++answersSeen; // the view is still in use after its parent answered
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN && msg->wParam >= VK_F1 && msg->wParam <= VK_F12) {
        // F1 to F12 are codes 112 to 123, so F8 is noted as key119, whether or not the view then
        // takes it.
        Journal::Add(m_account.m_id + ":key" + std::to_string(msg->wParam));
        // A futures view takes F8 (its settings).
        if (msg->wParam == VK_F8 && m_account.m_type == CTradeAccount::EType(6))
            return TRUE;
    }
    return CTradeView::PreTranslateMessage(msg);
}

void AccountView::RegisterAll()
{
    CDialogTemplate page(kViewTemplate, 200, 100, "宋体", 9, WS_CHILD);
    CDialogTemplates::Register(CDialogTemplates::RegisterModule(kModule), page);
    for (const char* name : {"期货交易", "CFD交易", "证券子账户", "证券账户"})
        CViewFactory::RegisterView(name, RUNTIME_CLASS(AccountView), 0);
    CViewFactory::RegisterView("交易工具栏", RUNTIME_CLASS(Toolbar), 0);
    CViewFactory::RegisterView("交易主页", RUNTIME_CLASS(HomePage), 0);
}

void QueueLogin(bool ok, const CTradeAccount& account, std::function<void()> during)
{
    CTestHooks::QueueModalAnswer(IDCANCEL, [=](CDialog& dialog) {
        auto* login = dynamic_cast<CTradeLoginDlg*>(&dialog);
        ASSERT_NE(login, nullptr);
        Journal::Add("login:" + login->m_account.m_id);
        // A given `during` takes precedence: ok and account are then ignored and EndDialog is not
        // called. Nothing touches the dialog afterwards, as the callback may have destroyed its
        // owner.
        if (during) {
            during();
            return;
        }
        if (!ok)
            return;
        // As the dialog leaves it once the account has logged in.
        login->m_account = account;
        dialog.EndDialog(IDOK);
    });
}

void TradeAreaTest::SetUp()
{
    CTestHooks::Reset();
    Journal::Clear();
    // Must come before the area is created, which asks for its views by these names.
    AccountView::RegisterAll();
    CBrennic::Initial();
    frame = new Frame;
    area = new CTradeMainView;
    ASSERT_TRUE(area->Create(WS_CHILD, frame));
    area->MoveWindow(0, 500, 1200, 400);
    area->ShowWindow(SW_SHOW);
}

void TradeAreaTest::TearDown()
{
    // The area goes with the frame, and its views with it.
    delete frame;
    // Runs what was still posted when the frame went, so that views released late are gone before
    // the check below.
    Flush();
    EXPECT_TRUE(LiveViews().empty());
    // The trade communication object is shared by all tests in the process, so an account left
    // current would carry over into the next one.
    CTradeComm::GetInstance()->SetCurAccount(CTradeAccount());
    CTestHooks::Reset();
}

void TradeAreaTest::Flush()
{
    // A handler may post further messages while it runs, so this repeats until a pass dispatches
    // nothing.
    while (core::MessageQueue::Instance().DispatchPending() > 0) {
    }
}

} // namespace tradearea
