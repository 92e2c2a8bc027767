#include "tests/app/QuoteAreaStubs.h"

#include "engine/ViewFactory.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DialogTemplates.h"

std::vector<StubEvent>& StubLog()
{
    static std::vector<StubEvent> log;
    return log;
}

// Returns copies in the order of arrival, so a result stays usable after the log is cleared.
std::vector<StubEvent> StubEvents(const std::string& view, const std::string& name)
{
    std::vector<StubEvent> found;
    for (const StubEvent& e : StubLog()) {
        if (e.view == view && e.name == name)
            found.push_back(e);
    }
    return found;
}

// One answer for all panes, set by assigning through the reference; RegisterQuoteStubs puts it
// back to 0.
int& StubPane::LookAnswer()
{
    static int answer = 0;
    return answer;
}

int StubPane::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    StubEvent e;
    e.view = Kind();
    e.name = command->m_name;
    e.route = command->m_route;
    e.value = command->m_value.GetText();
    e.params = command->m_params;
    if (command->m_stock.IsAvailable())
        e.stock = command->m_stock.ToString();
    e.window = this;
    // Logged before the answer is chosen, so a command answered with 0 is on record too.
    StubLog().push_back(e);
    if (command->m_name == "外观设置")
        return LookAnswer();
    (void)sender;
    return 1;
}

LRESULT StubPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A key that comes back while the pane still handles it only climbs.
    if ((message == WM_KEYDOWN && !IsKeyDownProced()) || message == WM_MOUSEWHEEL) {
        StubEvent e;
        e.view = Kind();
        e.name = message == WM_KEYDOWN ? "key" : "wheel";
        // For the wheel this is the packed wParam, not a key code.
        e.key = wParam;
        e.window = this;
        StubLog().push_back(e);
    }
    // Logged or not, the message goes on to the base class, which lets it climb to the parent.
    return CQuoteView::WindowProc(message, wParam, lParam);
}

// StubPane declares no runtime class, so the panes name CQuoteView as their base.
IMPLEMENT_DYNCREATE(StubList, CQuoteView)
IMPLEMENT_DYNCREATE(StubChart, CQuoteView)
IMPLEMENT_DYNCREATE(StubOther, CQuoteView)
IMPLEMENT_DYNCREATE(StubDialog, CDialogView)

namespace {

std::vector<StubDialog*>& Dialogs()
{
    static std::vector<StubDialog*> dialogs;
    return dialogs;
}

}

StubDialog::StubDialog()
    : CDialogView(IDD, nullptr)
{
    ++Made();
    ++Alive();
    Dialogs().push_back(this);
}

StubDialog::~StubDialog()
{
    --Alive();
    std::erase(Dialogs(), this);
}

void StubDialog::DeleteAll()
{
    // Each delete shortens the list through the destructor, so the loop takes the last entry anew
    // instead of holding an iterator.
    while (!Dialogs().empty()) {
        StubDialog* dialog = Dialogs().back();
        if (dialog->GetSafeHwnd())
            dialog->DestroyWindow();
        delete dialog;
    }
}

int& StubDialog::Made()
{
    static int made = 0;
    return made;
}

int& StubDialog::Alive()
{
    static int alive = 0;
    return alive;
}

void StubDialog::RegisterTemplate()
{
    CDialogTemplate dialog(IDD, 120, 60, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU, "stub");
    dialog.Add(TDialogItem::PushButton(IDOK, "确定", 40, 40, 40, 12));
    CDialogTemplates::Register(CDialogTemplates::MainModule(), dialog);
}

namespace {

void NoWindow(std::string&, CWnd*, CCommand*) {}

}

void RegisterQuoteStubs()
{
    StubDialog::RegisterTemplate();
    CViewFactory::RegisterView("行情报价", RUNTIME_CLASS(StubList), 0);
    CViewFactory::RegisterView("分析", RUNTIME_CLASS(StubChart), 0);
    // Shares its class with 条件选股, so both log under the kind 其他.
    CViewFactory::RegisterView("多股同列", RUNTIME_CLASS(StubOther), 0);
    CViewFactory::RegisterView("条件选股", RUNTIME_CLASS(StubOther), 0);
    CViewFactory::RegisterView("外观设置", RUNTIME_CLASS(StubDialog), StubDialog::IDD);
    CViewFactory::RegisterView("自选设置", RUNTIME_CLASS(StubDialog), StubDialog::IDD);
    // The views are registered on every call, the callback once per process.
    static bool callbackRegistered = false;
    if (!callbackRegistered) {
        CViewFactory::RegisterMsgDelegateFunc(kNoWindowView, NoWindow);
        callbackRegistered = true;
    }
    StubLog().clear();
    StubPane::LookAnswer() = 0;
}
