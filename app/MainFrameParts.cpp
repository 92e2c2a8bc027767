// The neighbours the frame holds: the title bar, the status bar and the
// trade area, with the system commands that belong to them. Kept apart so
// that the frame itself depends only on what it routes to.
#include "app/MainFrame.h"

#include "engine/AXUI.h"
#include "engine/QuoteView.h"

CQuoteView* CMainFrame::NewTitleView()
{
    return nullptr;
}

CQuoteView* CMainFrame::NewStatusView()
{
    return nullptr;
}

CQuoteView* CMainFrame::NewTradeView()
{
    return nullptr;
}

CMainFrame::TTradeFlags CMainFrame::GetTradeFlags() const
{
    return TTradeFlags();
}

void CMainFrame::RestoreDefaults()
{
}

void CMainFrame::ShowAbout()
{
}

HICON CMainFrame::ProgramIcon() const
{
    return nullptr;
}

int CMainFrame::MaximizedHeight()
{
    return CAXUI::WorkArea().Height();
}
