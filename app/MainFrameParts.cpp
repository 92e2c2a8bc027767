// The neighbours the frame holds: the title bar, the status bar and the
// trade area, with the system commands that belong to them. Kept apart so
// that the frame itself depends only on what it routes to.
#include "app/MainFrame.h"

#include "app/AboutDlg.h"
#include "app/ProgramIcon.h"
#include "app/RestoreDefaultSettings.h"
#include "app/StatusView.h"
#include "app/TitleView.h"
#include "app/TradeMainView.h"
#include "engine/QuoteView.h"

CQuoteView* CMainFrame::NewTitleView()
{
    return new CTitleView;
}

CQuoteView* CMainFrame::NewStatusView()
{
    return new CStatusView;
}

CQuoteView* CMainFrame::NewTradeView()
{
    return new CTradeMainView;
}

CMainFrame::TTradeFlags CMainFrame::GetTradeFlags() const
{
    TTradeFlags flags;
    if (auto* trade = dynamic_cast<const CTradeMainView*>(m_tradeView)) {
        flags.visible = trade->IsVisible();
        flags.split = trade->IsSplit();
        flags.floating = trade->IsFloating();
    }
    return flags;
}

void CMainFrame::RestoreDefaults()
{
    RestoreDefaultSettings();
}

void CMainFrame::ShowAbout()
{
    CAboutDlg about(this);
    about.DoModal();
}

HICON CMainFrame::ProgramIcon() const
{
    return LoadProgramIcon();
}

