/*
 * Keeps a drop-down list of contract codes in step with what is typed or picked, and tells the
 * parent window when the choice changes. The choice is held in m_chosen, an index into m_codes, or
 * -1 for none. Typing goes from OnChildNotify to OnTyped, which refilters through Fill. Picking
 * goes to OnPicked, which posts a message so that WindowProc restores the full list later. Fill
 * sets m_filling so that notifications arriving meanwhile are ignored.
 */
#include "outside/brennic/FutureComboEx.h"

#include "platform/core/WinApi.h"

#include <cctype>

namespace {

// Posted to itself after a choice from the list: the full list comes back
// once the combo box has finished with the choice.
constexpr UINT kRefillMessage = WM_APP + 0x3ACB;

// An empty prefix matches every text, which is how Fill("") lists all codes.
bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    // The casts matter: toupper is undefined for negative char values.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

} // namespace

std::string CFutureComboEx::CodeOf(const tagCommodityInfo& info)
{
    return info.commodity + info.contract;
}

void CFutureComboEx::SetRangeForFutures()
{
    InitCodeList({});
}

void CFutureComboEx::InitCodeList(const std::vector<tagCommodityInfo>& codes)
{
    m_codes = codes;
    // The old index would point into the replaced list. The parent is not told of this reset.
    m_chosen = -1;
    if (GetSafeHwnd()) {
        SetWindowText("");
        Fill("");
    }
}

void CFutureComboEx::SetFutureCode(const std::string& code)
{
    Choose(FindCode(code), 0);
}

std::string CFutureComboEx::GetCode() const
{
    return m_chosen >= 0 ? CodeOf(m_codes[size_t(m_chosen)]) : std::string();
}

std::string CFutureComboEx::GetSelectedStockCode() const
{
    if (m_chosen < 0)
        return std::string();
    const tagCommodityInfo& info = m_codes[size_t(m_chosen)];
    const std::string& contract = info.contract;
    // "CL" with "1906" gives "CL06"; a contract of two characters or fewer is used whole.
    return info.commodity + (contract.size() > 2 ? contract.substr(contract.size() - 2) : contract);
}

int CFutureComboEx::FindCode(const std::string& code) const
{
    if (code.empty())
        return -1;
    for (size_t i = 0; i < m_codes.size(); ++i)
        if (CodeOf(m_codes[i]) == code)
            return int(i);
    // Runs only after the exact pass fails, so an exact spelling wins over an earlier entry that
    // differs in case.
    for (size_t i = 0; i < m_codes.size(); ++i)
        if (EqualNoCase(CodeOf(m_codes[i]), code))
            return int(i);
    return -1;
}

void CFutureComboEx::Fill(const std::string& prefix)
{
    if (!GetSafeHwnd())
        return;
    // ResetContent and SetCurSel both change the edit text, so it is saved here and put back at
    // the end.
    std::string text;
    GetWindowText(text);
    m_filling = true;
    ResetContent();
    for (size_t i = 0; i < m_codes.size(); ++i) {
        const std::string code = CodeOf(m_codes[i]);
        if (!StartsWithNoCase(code, prefix))
            continue;
        int index = AddString(code.c_str());
        // The item carries its index in m_codes, since positions in a filtered list differ from
        // it.
        if (index >= 0)
            SetItemData(index, DWORD_PTR(i));
        if (int(i) == m_chosen)
            SetCurSel(index);
    }
    SetWindowText(text);
    SetEditSel(int(text.size()), int(text.size()));
    m_filling = false;
}

void CFutureComboEx::Choose(int entry, WPARAM byUser)
{
    m_chosen = entry;
    if (GetSafeHwnd()) {
        // Must come before Fill, which keeps whatever text the window holds. With entry -1 the
        // text becomes empty, and the parent is still told.
        SetWindowText(GetCode());
        Fill("");
    }
    if (HWND parent = GetSafeHwnd() ? ::GetParent(GetSafeHwnd()) : nullptr)
        ::SendMessage(parent, kContractChosenMessage, byUser, LPARAM(GetSafeHwnd()));
}

void CFutureComboEx::OnTyped()
{
    std::string text;
    GetWindowText(text);
    Fill(text);
    const int typed = FindCode(text);
    if (typed >= 0 && typed != m_chosen) {
        // A whole code typed is a choice; the text takes the code's spelling.
        m_chosen = typed;
        const std::string code = GetCode();
        if (code != text) {
            SetWindowText(code);
            SetEditSel(int(code.size()), int(code.size()));
        }
        if (HWND parent = ::GetParent(GetSafeHwnd()))
            ::SendMessage(parent, kContractChosenMessage, 1, LPARAM(GetSafeHwnd()));
    } else if (typed < 0 && m_chosen >= 0) {
        // Typed away from the chosen code: nothing is chosen any more.
        m_chosen = -1;
        if (HWND parent = ::GetParent(GetSafeHwnd()))
            ::SendMessage(parent, kContractChosenMessage, 1, LPARAM(GetSafeHwnd()));
    }
}

void CFutureComboEx::OnPicked()
{
    const int index = GetCurSel();
    if (index < 0)
        return;
    const DWORD_PTR entry = GetItemData(index);
    // Also catches the error value CB_ERR, which is huge when unsigned.
    if (entry >= m_codes.size())
        return;
    m_chosen = int(entry);
    if (HWND parent = ::GetParent(GetSafeHwnd()))
        ::SendMessage(parent, kContractChosenMessage, 1, LPARAM(GetSafeHwnd()));
    // The parent's handler has already run inside SendMessage and may have destroyed the window.
    if (GetSafeHwnd())
        PostMessage(kRefillMessage);
}

BOOL CFutureComboEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT*)
{
    if (message != WM_COMMAND || m_filling)
        return FALSE;
    if (HIWORD(wParam) == CBN_EDITCHANGE)
        OnTyped();
    else if (HIWORD(wParam) == CBN_SELENDOK)
        OnPicked();
    return FALSE; // the parent hears of it as well
}

LRESULT CFutureComboEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRefillMessage) {
        // The choice may have been cleared between posting and arrival; the typed text then stays.
        if (m_chosen >= 0) {
            SetWindowText(GetCode());
            Fill("");
        }
        return 0;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}
