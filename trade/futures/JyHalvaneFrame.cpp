#include "trade/futures/JyHalvaneFrame.h"

#include "engine/Command.h"
#include "engine/NumberText.h"
#include "trade/futures/HalvaneCache.h"

namespace futures {

const char* const CJyHalvaneFrame::kHideCommand = "隐藏窗体";
const char* const CJyHalvaneFrame::kRefreshNotice = "刷新通知";

namespace {
// Layout flags: the first item left of the second, its width its own.
constexpr int kSideBySide = 66;
// The first item above the second, the height shared by the scale.
constexpr int kStacked = 833;
// The separator between the trade page's two lists (pixels).
constexpr int kListGap = 5;
} // namespace

CJyHalvaneFrame::CJyHalvaneFrame(const TFlavour& flavour, std::unique_ptr<CTradeView> first,
                                 std::unique_ptr<CTradeView> second)
    : CTradeView(flavour.view.listPage)
    , m_flavour(flavour)
    , m_container(std::make_unique<CJyFuturesOrderWnd>(flavour))
    , m_bar(flavour)
    , m_first(std::move(first))
    , m_second(std::move(second))
{
}

CJyHalvaneFrame::~CJyHalvaneFrame()
{
    SetSplit(nullptr);
    // The lists first, then the bar and the tickets.
    for (CWnd* child : {static_cast<CWnd*>(m_second.get()), static_cast<CWnd*>(m_first.get()),
                        static_cast<CWnd*>(&m_bar), static_cast<CWnd*>(m_container.get())})
        if (child && child->GetSafeHwnd())
            child->DestroyWindow();
}

CWnd* CJyHalvaneFrame::Made(CWnd* window)
{
    return window && window->GetSafeHwnd() ? window : nullptr;
}

void CJyHalvaneFrame::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    m_container->m_account = m_account;
    m_bar.m_account = m_account;
    m_first->m_account = m_account;
    if (m_second)
        m_second->m_account = m_account;
    m_container->CreateView(this);
    m_bar.CreateView(this);
    m_first->CreateView(this);
    if (m_second)
        m_second->CreateView(this);
    Layout(true);
}

void CJyHalvaneFrame::Layout(bool tickets)
{
    CSplit* lists = nullptr;
    if (m_second) {
        m_lists.Initial(kStacked);
        m_lists.SetWidth(kListGap);
        m_lists.SetItem(0, Made(m_first.get()));
        m_lists.SetItem(1, Made(m_second.get()));
        lists = &m_lists;
    }
    m_inner.Initial(kSideBySide);
    m_inner.SetWidth(0);
    m_inner.SetItem(0, Made(&m_bar));
    if (lists)
        m_inner.SetItem(1, lists);
    else
        m_inner.SetItem(1, Made(m_first.get()));
    if (tickets) {
        m_root.Initial(kSideBySide);
        m_root.SetWidth(0);
        m_root.SetItem(0, Made(m_container.get()));
        m_root.SetItem(1, &m_inner);
        SetSplit(&m_root);
    } else {
        SetSplit(&m_inner);
    }
}

void CJyHalvaneFrame::StartUp()
{
    if (Made(m_container.get()))
        m_container->StartUp();
    if (Made(m_first.get()))
        m_first->StartUp();
    if (Made(m_second.get()))
        m_second->StartUp();
}

void CJyHalvaneFrame::To(CWnd* target, CCommand* command)
{
    // Never back to the view that sent it: the view hands a new page the
    // command that made it, and a page that sent "跳转菜单" back would
    // switch again without end. A child may get back what it sent (the
    // tickets' "显示合约" on the conditional-order page).
    if (target && target->GetSafeHwnd() && !(target == m_sender && target == View()))
        SendCommand(target, command);
}

int CJyHalvaneFrame::Flags(const CCommand* command)
{
    return IntOr(command->m_value.GetText(), 0); // none for an empty value
}

int CJyHalvaneFrame::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    if (command->m_name == kHideCommand) {
        Layout(Flags(command) != 0);
        if (GetSafeHwnd()) {
            Invalidate();
            UpdateWindow();
        }
        return CTradeView::OnCommandEx(sender, command);
    }
    // The tickets' lots on every page: a fill, an order placed or cancelled
    // (margin taken or freed) and a close order's frozen lots change them.
    constexpr int kLotsChanges = CHalvaneCache::eOrders | CHalvaneCache::eMatches | CHalvaneCache::eHolds;
    if (command->m_name == kRefreshNotice && (Flags(command) & kLotsChanges))
        To(m_container.get(), command);
    void* const outer = m_sender;
    m_sender = sender;
    const int routed = Route(sender, command);
    m_sender = outer;
    if (routed >= 0)
        return routed;
    return CTradeView::OnCommandEx(sender, command);
}

} // namespace futures
