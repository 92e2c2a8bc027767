/*
 * Turns typed characters into a short list of securities and sends the chosen one to the owner
 * window. Text comes in through Append or straight through the edit, and both ways end in
 * UpdateMatches, which refills m_matches and the list box together, so an index in the one is an
 * index in the other. Choose relies on that, announces the security, sends the command and hides
 * the window. Hide empties the text, so the next opening starts afresh.
 */
#include "outside/ostrand/HotKeyDialog.h"

#include "engine/AlterRequest.h"
#include "engine/Command.h"
#include "engine/Market.h"
#include "outside/ostrand/OstrandTemplates.h"
#include "platform/core/Str.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/Edit.h"
#include "platform/qt/ListBox.h"

#include <algorithm>
#include <cctype>

using namespace ostrand;

namespace {

const char* const kPickedTopic = "键盘切换品种";
const char* const kPickCommand = "键盘精灵切换品种";
const char* const kPickRoute = "行情.键盘精灵切换品种";
// The longest text worth typing: codes, initials and names are short.
constexpr size_t kMaxInput = 32;

std::string Upper(std::string text)
{
    // Only ASCII letters change, character by character: a trail byte of a
    // double-byte character is never taken for a letter.
    return core::str::MakeUpper(text);
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Text with a double-byte character is a name's, as an input method
// composes it; letters and digits alone are a code's or initials'.
bool IsNameText(const std::string& text)
{
    // The cast matters where char is signed: the byte 0xD5 would be -43 there and fail the
    // comparison.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// A name holds the text from one of its characters on: 招商 finds 招商银行,
// and a character whose bytes straddle two of the name's never does.
bool NameHolds(const std::string& name, const std::string& wanted)
{
    // Only the name is converted here; the wanted text must already be in upper case, as
    // FindStocks passes it.
    return core::str::Find(Upper(name), wanted) >= 0;
}

}

CHotKeyDialog::CHotKeyDialog()
    : CDialog(kHotKeyTemplate, nullptr)
{
}

BOOL CHotKeyDialog::Create(CWnd* frame)
{
    m_owner = frame;
    HINSTANCE previous = AfxGetResourceHandle();
    // The template is registered under this module's handle, so that handle is current while the
    // window is created and the previous one is put back afterwards.
    AfxSetResourceHandle(ModuleHandle());
    BOOL created = CDialog::Create(kHotKeyTemplate, frame);
    AfxSetResourceHandle(previous);
    return created;
}

BOOL CHotKeyDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kHotKeyEdit)))
        edit->LimitText(int(kMaxInput));
    return TRUE;
}

std::string CHotKeyDialog::GetInputText() const
{
    return GetDlgItemText(kHotKeyEdit);
}

void CHotKeyDialog::SetInputText(const char* text)
{
    if (text)
        Append(text);
}

void CHotKeyDialog::Append(const std::string& text)
{
    if (!GetSafeHwnd())
        return;
    std::string typed = GetInputText() + text;
    // The edit's limit holds back typing, not text set by the program, so the length is checked
    // again. With 30 bytes present, a text of 4 is dropped whole rather than cut, which could
    // split a double-byte character.
    if (typed.size() > kMaxInput)
        return;
    SetDlgItemText(kHotKeyEdit, typed.c_str());
    if (CWnd* edit = GetDlgItem(kHotKeyEdit)) {
        // The caret goes behind the last byte, so that the next key continues the text instead of
        // landing in front of it.
        edit->SendMessage(EM_SETSEL, WPARAM(typed.size()), LPARAM(typed.size()));
        edit->SetFocus();
    }
    UpdateMatches();
}

std::vector<CStock> CHotKeyDialog::FindStocks(const std::string& text, size_t limit)
{
    std::vector<CStock> found;
    const std::string wanted = Upper(text);
    // Every code begins with the empty text, so without this an empty edit would list the first
    // securities found.
    if (wanted.empty())
        return found;
    const bool byName = IsNameText(wanted);
    std::vector<CMarket> markets;
    CMarket::GetMarketList(markets);
    std::vector<CStock> stocks;
    for (const CMarket& market : markets) {
        stocks.clear();
        market.GetStockList(stocks);
        for (const CStock& stock : stocks) {
            // Checked before each comparison, so a limit of 0 gives an empty result. The matches
            // come in market order and are not ranked.
            if (found.size() >= limit)
                return found;
            // "60" finds the code 600036. Names are searched only for text with a double-byte
            // character, so plain letters never match inside a name.
            if (StartsWith(Upper(stock.GetCode()), wanted) || StartsWith(Upper(stock.GetPyjc()), wanted)
                || (byName && NameHolds(stock.GetName(), wanted)))
                found.push_back(stock);
        }
    }
    return found;
}

void CHotKeyDialog::UpdateMatches()
{
    // Set before the list box is looked up, so Choose has its matches even without that control.
    m_matches = FindStocks(GetInputText(), kMaxMatches);
    auto* list = static_cast<CListBox*>(GetDlgItem(kHotKeyList));
    if (!list)
        return;
    list->ResetContent();
    for (const CStock& stock : m_matches)
        list->AddString((stock.GetCode() + "  " + stock.GetName()).c_str());
    // Enter can pick the first match without an arrow key being pressed.
    if (!m_matches.empty())
        list->SetCurSel(0);
}

void CHotKeyDialog::MoveSelection(int step)
{
    auto* list = static_cast<CListBox*>(GetDlgItem(kHotKeyList));
    if (!list || m_matches.empty())
        return;
    // The selection stops at both ends: with three matches, a step down from index 2 gives 3 and
    // is set back to 2. With nothing selected, -1 plus 1 gives the first.
    int index = list->GetCurSel() + step;
    if (index < 0)
        index = 0;
    if (index >= int(m_matches.size()))
        index = int(m_matches.size()) - 1;
    list->SetCurSel(index);
}

void CHotKeyDialog::Choose()
{
    if (m_matches.empty())
        return;
    auto* list = static_cast<CListBox*>(GetDlgItem(kHotKeyList));
    int index = list ? list->GetCurSel() : 0;
    if (index < 0 || size_t(index) >= m_matches.size())
        index = 0;
    // A copy, because a receiver of the notice or command that changes the text or hides this
    // window makes UpdateMatches replace m_matches.
    CStock stock = m_matches[size_t(index)];
    CAlterRequest::Notify(kPickedTopic, &stock);
    CCommand pick(kPickCommand, CCmdVal(), kPickRoute);
    pick.m_stock = stock;
    CCommand::SendTo(m_owner, this, &pick);
    Hide();
}

void CHotKeyDialog::Hide()
{
    if (!GetSafeHwnd())
        return;
    // Asked before hiding, which can move the focus. The edit or list usually holds it, hence the
    // test for children.
    const bool hadFocus = CWnd::GetFocus() && (CWnd::GetFocus() == this || IsChild(CWnd::GetFocus()));
    ShowWindow(SW_HIDE);
    SetDlgItemText(kHotKeyEdit, "");
    UpdateMatches();
    // The focus goes back to the owner only if it was here, so hiding does not take it from
    // another window.
    if (hadFocus && m_owner && m_owner->GetSafeHwnd())
        m_owner->SetFocus();
}

// Runs before the focused control sees the key, so the arrows move the list selection while typing
// stays in the edit.
BOOL CHotKeyDialog::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
        case VK_RETURN:
            Choose();
            return TRUE;
        case VK_ESCAPE:
            Hide();
            return TRUE;
        case VK_UP:
            MoveSelection(-1);
            return TRUE;
        case VK_DOWN:
            MoveSelection(1);
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CHotKeyDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Letters, digits and '.' the frame hands over start or go on with the
    // text; other characters sent to the window itself are dropped.
    if (message == WM_CHAR) {
        const int ch = int(wParam & 0xFF);
        // Testing for ASCII first keeps the bytes of double-byte characters away from isalnum,
        // whose answer for them depends on the locale.
        if (ch < 0x80 && (std::isalnum(ch) || ch == '.'))
            Append(std::string(1, char(ch)));
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CHotKeyDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    // Typing in the edit does not pass through Append, so the matches are refreshed from its
    // notification.
    if (id == kHotKeyEdit && code == EN_CHANGE) {
        UpdateMatches();
        return TRUE;
    }
    if (id == kHotKeyList && code == LBN_DBLCLK) {
        Choose();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The base class is not called, since Choose hides the window itself and keeps it for the next
// use.
void CHotKeyDialog::OnOK()
{
    Choose();
}

void CHotKeyDialog::OnCancel()
{
    Hide();
}
