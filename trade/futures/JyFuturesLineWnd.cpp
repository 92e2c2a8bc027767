/*
 * Turns clicks on a single button into commands for the parent window, and fits that button to the
 * bar. OnClicked alone changes m_shown, and it keeps the flag, the caption and the value sent in
 * step.
 */
#include "trade/futures/JyFuturesLineWnd.h"

#include "engine/Command.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/futures/ListTemplates.h"
#include "trade/common/ResourceScope.h"

#include <cstdio>

namespace futures {

namespace {
const char* const kHideCommand = "隐藏窗体";
} // namespace

CJyFuturesLineWnd::CJyFuturesLineWnd(const TFlavour& flavour)
    : CTradeView(flavour.lists.lineBar)
    , m_flavour(flavour)
{
}

int CJyFuturesLineWnd::CreateView(CWnd* parent)
{
    // The scope is held until Create returns, so the registered template can be found while the
    // window is made.
    tradecommon::CResourceScope scope(CListTemplates::Register(m_flavour));
    return Create(m_flavour.lists.lineBar, parent);
}

void CJyFuturesLineWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, int(IDC_LINE_BUTTON), m_button);
}

void CJyFuturesLineWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    m_button.SetFrameColor(kFrameColour);
    m_button.SetHoverFrameColor(kHoverFrameColour);
    m_button.SetHoverTextColor(kHoverTextColour);
}

// The flag starts at 1, so the first click stores 0 and sends "0", the second stores 1 and sends
// "1".
void CJyFuturesLineWnd::OnClicked()
{
    int value = 0;
    if (m_shown) {
        m_shown = 0;
        m_button.SetWindowText(">");
        value = 0;
    } else {
        m_shown = 1;
        m_button.SetWindowText("<");
        value = 1;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    // Sent last, so a handler that calls IsShown already reads the new state.
    CCommand command(kHideCommand, CCmdVal(std::string(text)), "");
    SendCommand(GetParent(), &command);
}

BOOL CJyFuturesLineWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_LINE_BUTTON) {
        OnClicked();
        return TRUE;
    }
    return CTradeView::OnCommand(wParam, lParam);
}

void CJyFuturesLineWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    // A size message can come before the button is bound.
    if (m_button.GetSafeHwnd())
        m_button.MoveWindow(0, 0, cx, cy, TRUE);
}

} // namespace futures
