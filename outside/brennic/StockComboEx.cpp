/*
 * Keeps a chosen security in step with an editable combo box. Edit changes reach OnTyped, which
 * refills the list and then looks for an exact code; list choices reach OnPicked, which maps the
 * item back to m_matches. Both report to the parent through Tell, as Choose does for a selection
 * made by code. While m_filling is set OnChildNotify ignores notifications, so the changes Fill
 * and Choose make are not taken for typing.
 */
#include "outside/brennic/StockComboEx.h"

#include "outside/brennic/StockMatch.h"

#include "platform/core/WinApi.h"

namespace {

// Posted to itself after a choice from the list: the code goes into the
// field once the combo box has finished with the choice.
constexpr UINT kShowChoiceMessage = WM_APP + 0x3ACC;

} // namespace

void CStockComboEx::SetRange(char market)
{
    m_market = market;
    // The old choice belongs to the previous market, so it is dropped along with the matches; the
    // parent gets no message.
    m_chosen = false;
    m_stock = CStock();
    m_matches.clear();
    if (GetSafeHwnd()) {
        m_filling = true;
        ResetContent();
        SetWindowText("");
        m_filling = false;
    }
}

void CStockComboEx::SetCurSelStock(const CStock& stock)
{
    if (stock.GetCode().empty())
        return;
    const bool same = m_chosen && TStockKey(m_stock) == TStockKey(stock);
    // The range is set directly, since SetRange would also clear the choice and the list.
    m_market = char(stock.m_market);
    if (same) {
        if (GetSafeHwnd())
            SetWindowText(stock.GetCode());
        return;
    }
    Choose(stock, 0);
}

void CStockComboEx::ClearCurStock()
{
    m_chosen = false;
    m_stock = CStock();
}

char CStockComboEx::GetSelectedMarket() const
{
    return m_chosen ? char(m_stock.m_market) : m_market;
}

std::string CStockComboEx::GetSelectedStockCode() const
{
    return m_chosen ? m_stock.GetCode() : std::string();
}

void CStockComboEx::Fill(const std::string& typed)
{
    if (!GetSafeHwnd())
        return;
    m_matches = CStockMatch::Find(m_market, typed);
    m_filling = true;
    ResetContent();
    for (size_t i = 0; i < m_matches.size(); ++i) {
        const int index = AddString((m_matches[i].GetCode() + " " + m_matches[i].GetName()).c_str());
        // The item carries its index in m_matches, so a choice is still found if the combo box
        // places items in another order.
        if (index >= 0)
            SetItemData(index, DWORD_PTR(i));
    }
    // Resetting the content can clear the edit field, so the typed text is put back with the caret
    // at its end, where typing goes on.
    SetWindowText(typed);
    SetEditSel(int(typed.size()), int(typed.size()));
    m_filling = false;
}

void CStockComboEx::Choose(const CStock& stock, WPARAM byUser)
{
    m_chosen = true;
    m_stock = stock;
    if (GetSafeHwnd()) {
        m_filling = true;
        SetWindowText(stock.GetCode());
        m_filling = false;
    }
    // The parent is told last: SendMessage runs its handler at once, and by then the getters must
    // return the new choice.
    Tell(byUser);
}

void CStockComboEx::Tell(WPARAM byUser)
{
    if (HWND parent = GetSafeHwnd() ? ::GetParent(GetSafeHwnd()) : nullptr)
        ::SendMessage(parent, kStockChosenMessage, byUser, LPARAM(GetSafeHwnd()));
}

void CStockComboEx::OnTyped()
{
    std::string text;
    GetWindowText(text);
    Fill(text);
    const CStock exact = CStockMatch::Exact(m_market, text);
    if (!exact.GetCode().empty()) {
        // The parent hears only of a different security, not of each edit that still resolves to
        // the same one.
        if (!m_chosen || !(TStockKey(m_stock) == TStockKey(exact))) {
            // A whole code typed is a choice.
            m_chosen = true;
            m_stock = exact;
            Tell(1);
        }
    } else if (m_chosen) {
        // Typed away from the chosen code: nothing is chosen any more.
        ClearCurStock();
        Tell(1);
    }
}

void CStockComboEx::OnPicked()
{
    const int index = GetCurSel();
    if (index < 0)
        return;
    const DWORD_PTR entry = GetItemData(index);
    // This also stops a failed GetItemData, whose CB_ERR becomes a huge unsigned value.
    if (entry >= m_matches.size())
        return;
    m_chosen = true;
    m_stock = m_matches[entry];
    // The choice is stored before this call, but the field may still show the "code name" item
    // until the posted message is handled.
    Tell(1);
    if (GetSafeHwnd())
        PostMessage(kShowChoiceMessage);
}

BOOL CStockComboEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT*)
{
    if (message != WM_COMMAND || m_filling)
        return FALSE;
    if (HIWORD(wParam) == CBN_EDITCHANGE)
        OnTyped();
    else if (HIWORD(wParam) == CBN_SELENDOK)
        OnPicked();
    return FALSE; // the parent hears of it as well
}

LRESULT CStockComboEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kShowChoiceMessage) {
        // The message was posted, so the choice may have been cleared in the meantime; the text is
        // then left alone.
        if (m_chosen) {
            m_filling = true;
            SetWindowText(m_stock.GetCode());
            m_filling = false;
        }
        return 0;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}
