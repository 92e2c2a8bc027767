/*
 * Turns clicks and account choices into commands for the parent window, and shows the title that
 * reaches it as a command. OnCreate makes the controls, asks for the current account topic and
 * fills the account box; a reply on that topic fills it again. m_accounts and the box's entries
 * share their index, which is how a choice becomes an account. At each paint the title is measured
 * against the room left of the box and shortened by whole parts.
 */
#include "outside/lumeth/TradeToolbar.h"

#include "engine/AlterRequest.h"
#include "engine/Command.h"
#include "engine/Style.h"
#include "engine/TradeComm.h"
#include "platform/core/Gbk.h"
#include "platform/core/Rect.h"
#include "platform/core/WindowStyles.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DC.h"

#include <algorithm>

namespace {

const char* const kTitleCommand = "标题";
const char* const kWindowState = "窗口状态";
const char* const kSwitchAccount = "切换当前账号";
const char* const kCurrentAccountTopic = "当前帐号";
const char* const kButtonClick = "onbuttonclick";
const char* const kRefreshValue = "刷新";
const char* const kFloatCommand = "浮动";
const char* const kDockCommand = "停靠";
const char* const kRestoreCommand = "还原";
// 还原's face: the trade area shares the frame (grow to all of it), or has
// it alone (back to sharing).
const char* const kGrowFace = "放大";
const char* const kShareFace = "还原";

// The table is read at id - kLogin, so its rows must follow the enum: kRefresh is 2004, which is
// row 3, 刷新.
struct ButtonSpec {
    const char* face;
    const char* command;
};
// In control-id order.
const ButtonSpec kButtonSpecs[] = {
    {"登入", "登入新账号"},
    {"退出", "退出当前账号"},
    {"锁定", "锁定"},
    {"刷新", kButtonClick},
    {"浮动", kFloatCommand},
    {"最小化", "最小化"},
    {kGrowFace, kRestoreCommand},
    {"关闭", "关闭"},
};

const char* const kToolbarGroup = "默认";
const char* const kTextItem = "文本";
const char* const kLineItem = "边框";

constexpr int kButtonWidth = 44;
constexpr int kAccountWidth = 140;
constexpr int kGap = 2;
// The drop-down's list hangs below the bar.
constexpr int kDroppedHeight = 200;
constexpr int kTitleIndent = 6;
// The banners part their pieces (greeting, funds, profits) with runs of
// blanks; a title with no run is parted at single blanks. A figure's other
// currencies, in brackets after a blank, are a part of their own, and no
// part ends inside brackets.
const char* const kPartGap = "  ";
const char* const kWordGap = " ";
// A banner's greeting holds this word; the figures after it matter more.
const char* const kGreetingWord = "您好";

struct TPart {
    size_t begin;
    size_t end;
};

// The parts of a title, in order, without the blanks between them.
std::vector<TPart> PartsOf(const std::string& title)
{
    // One double blank anywhere makes single blanks part of the text: "A 1  B 2" gives "A 1" and
    // "B 2", while "A 1 B" gives three parts.
    const std::string gap = title.find(kPartGap) != std::string::npos ? kPartGap : kWordGap;
    std::vector<TPart> parts;
    size_t begin = std::string::npos;
    // Blanks part the title only at depth 0, so a bracket that is never closed keeps all after it
    // in one part.
    int depth = 0;
    for (size_t at = 0; at < title.size();) {
        if (title[at] == ' ') {
            // Blanks at the end of the title find no next character; the minimum turns that into
            // the title's size, which ends the loop.
            const size_t next = std::min(title.size(), title.find_first_not_of(' ', at));
            // A single blank is enough before a bracket: "Funds 100 (USD 20)  Profit 5" gives
            // "Funds 100", "(USD 20)" and "Profit 5".
            const bool bracket = next < title.size() && title[next] == '(';
            if (begin != std::string::npos && depth == 0 && (next - at >= gap.size() || bracket)) {
                parts.push_back({begin, at});
                begin = std::string::npos;
            }
            at = next;
            continue;
        }
        if (begin == std::string::npos)
            begin = at;
        // Brackets and blanks are never a GBK trail byte.
        if (title[at] == '(')
            ++depth;
        else if (title[at] == ')' && depth > 0)
            --depth;
        at += core::gbk::CharLength(title, at);
    }
    if (begin != std::string::npos)
        parts.push_back({begin, title.size()});
    return parts;
}

}

IMPLEMENT_DYNCREATE(CTradeToolbar, CQuoteView)

CTradeToolbar::CTradeToolbar() = default;

int CTradeToolbar::OnCreate(CREATESTRUCT* cs)
{
    if (CQuoteView::OnCreate(cs) == -1)
        return -1;
    for (UINT id = kLogin; id <= kClose; ++id)
        GetButton(id).Create(kButtonSpecs[id - kLogin].face, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0),
                             this, id);
    m_accountBox.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(0, 0, 0, 0), this, kAccounts);
    CommitRequest(new CAlterRequest(kCurrentAccountTopic));
    // The box must have been created by now, as RefreshAccounts adds no entries without its
    // window.
    RefreshAccounts();
    RefreshWindowState();
    return 0;
}

// An id outside the buttons gives the login button, so the array is never read beyond its ends.
CButton& CTradeToolbar::GetButton(UINT id)
{
    if (id < kLogin || id > kClose)
        id = kLogin;
    return m_buttons[id - kLogin];
}

void CTradeToolbar::OnSize(UINT type, int cx, int cy)
{
    CQuoteView::OnSize(type, cx, cy);
    const int gap = kGap;
    const int width = CStyle::_DpiAdj(kButtonWidth);
    int x = cx - gap;
    // Laid out from the right edge. With unscaled widths and cx 800, 关闭 starts at 754, the next at
    // 708 and 登入 at 432, which leaves the account box at 290. The unsigned id can count down past
    // the last button because kLogin is well above 0.
    for (UINT id = kClose; id >= kLogin; --id) {
        x -= width;
        GetButton(id).MoveWindow(x, gap, width, cy - 2 * gap);
        x -= gap;
    }
    const int accountWidth = CStyle::_DpiAdj(kAccountWidth);
    x -= accountWidth;
    m_accountBox.MoveWindow(x, gap, accountWidth, CStyle::_DpiAdj(kDroppedHeight));
}

int CTradeToolbar::Send(const char* name, const CCmdVal& value)
{
    CCommand command(name, value, "");
    return CCommand::SendTo(GetParent(), this, &command);
}

int CTradeToolbar::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    if (command->m_name == kTitleCommand) {
        // The title is kept even before there is a window; a later paint shows it.
        m_title = command->m_value.GetText();
        if (GetSafeHwnd())
            Invalidate(FALSE);
        return 1;
    }
    return CQuoteView::OnCommandEx(sender, command);
}

BOOL CTradeToolbar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (id == kAccounts && code == CBN_SELCHANGE) {
        // The index finds the account because RefreshAccounts adds one entry for each account in
        // the order of m_accounts. Sorting the box would break this. A negative index means no
        // choice.
        const int index = m_accountBox.GetCurSel();
        if (index >= 0 && size_t(index) < m_accounts.size()) {
            CCommand command(kSwitchAccount, CCmdVal(), "");
            command.m_account = m_accounts[size_t(index)];
            CCommand::SendTo(GetParent(), this, &command);
        }
        return TRUE;
    }
    if (code != BN_CLICKED || id < kLogin || id > kClose)
        return CQuoteView::OnCommand(wParam, lParam);
    switch (id) {
    case kRefresh:
        Send(kButtonClick, kRefreshValue);
        break;
    case kFloat:
        // One button floats and docks in turn.
        Send(m_floating ? kDockCommand : kFloatCommand);
        // The command went out by the state before the flip and the face is set by the state after
        // it, so the face names what the next click will send.
        m_floating = !m_floating;
        GetButton(kFloat).SetWindowText(m_floating ? kDockCommand : kFloatCommand);
        break;
    case kRestore:
        Send(kRestoreCommand);
        // Asked again after the command, so that the face follows the state the parent reports and
        // not a guess.
        RefreshWindowState();
        break;
    default:
        Send(kButtonSpecs[id - kLogin].command);
        break;
    }
    return TRUE;
}

void CTradeToolbar::RefreshWindowState()
{
    CCommand ask(kWindowState, CCmdVal(), "");
    // The empty text marks the question as unanswered, which tells silence from an answer of 0.
    ask.m_value = std::string();
    CCommand::SendTo(GetParent(), this, &ask);
    const std::string& state = ask.m_value.GetText();
    if (state.empty())
        return;   // nobody answered
    // A non-zero answer shows 放大, 0 shows 还原.
    GetButton(kRestore).SetWindowText(int(ask.m_value) ? kGrowFace : kShareFace);
}

void CTradeToolbar::RefreshAccounts()
{
    CTradeComm::GetInstance()->GetLoginTradeAccount(m_accounts);
    CTradeAccount current;
    CTradeComm::GetInstance()->GetCurAccount(current);
    // The account list is already up to date here, so GetAccounts works without the box.
    if (!m_accountBox.GetSafeHwnd())
        return;
    m_accountBox.ResetContent();
    for (const CTradeAccount& account : m_accounts) {
        std::string text = account.m_id + " " + CTradeAccount::GetTypeName(account.m_type);
        const int index = m_accountBox.AddString(text.c_str());
        if (account == current)
            m_accountBox.SetCurSel(index);
    }
}

void CTradeToolbar::OnReply(CRequest* request)
{
    if (request && request->m_name == kCurrentAccountTopic)
        RefreshAccounts();
}

CRect CTradeToolbar::TitleRect() const
{
    CRect client;
    GetClientRect(&client);
    CRect text(client.left + CStyle::_DpiAdj(kTitleIndent), client.top, client.right, client.bottom);
    if (m_accountBox.GetSafeHwnd()) {
        CRect box;
        m_accountBox.GetWindowRect(&box);
        ScreenToClient(&box);
        // The box's edge was turned from screen to client coordinates for this. On a narrow bar
        // the box can reach past the title's left edge; the room is then 0 wide, never negative.
        text.right = std::max(text.left, box.left - CStyle::_DpiAdj(kTitleIndent));
    }
    return text;
}

std::string CTradeToolbar::ShownTitle()
{
    const int room = TitleRect().Width();
    CFont* font = CStyle::GetFont(kToolbarGroup, kTextItem);
    auto fits = [&](const std::string& text) { return GetFontSize(font, text).cx <= room; };
    if (m_title.empty() || fits(m_title))
        return m_title;
    const std::vector<TPart> parts = PartsOf(m_title);
    if (parts.empty())
        return m_title;
    // Cuts the run out of the title itself, so the blanks between its parts stay as they were.
    auto run = [&](size_t first, size_t last) {
        return m_title.substr(parts[first].begin, parts[last].end - parts[first].begin);
    };
    // A greeting goes before any figure does: the figures from the first
    // on, as many as fit.
    const bool greeted = parts.size() > 1
        && core::gbk::Find(std::string_view(m_title).substr(0, parts[0].end), kGreetingWord) != std::string::npos;
    // A title that is a greeting and nothing else keeps it, as there is no figure to show instead.
    const size_t first = greeted ? 1 : 0;
    // The longest run is tried first. With a greeting and figures A, B, C these are A to C, A to
    // B, then A. The test comes before the decrement, so with first at 0 the loop still ends after
    // part 0.
    for (size_t last = parts.size(); last-- > first;)
        if (fits(run(first, last)))
            return run(first, last);
    // Not even the first figure: the first part alone (any run with it and a
    // figure is wider still), which ends in "…" where the room ends when it
    // is too long itself.
    return run(0, 0);
}

void CTradeToolbar::OnDraw(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    CRect text = TitleRect();
    dc.SetTextColor(CStyle::GetColor(kToolbarGroup, kTextItem));
    dc.DrawText(ShownTitle(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    CPen pen(PS_SOLID, 1, CStyle::GetColor(kToolbarGroup, kLineItem));
    CPen* old = dc.SelectObject(&pen);
    // The rectangle's bottom lies just outside the client area, so the line goes one pixel higher.
    dc.MoveTo(client.left, client.bottom - 1);
    dc.LineTo(client.right, client.bottom - 1);
    // The old pen goes back before the local one is destroyed, so the context is not left holding
    // a pen that is gone.
    dc.SelectObject(old);
}
