// The neighbours the frame holds: the title bar, the status bar and the
// trade area, with the system commands that belong to them. Kept apart so
// that the frame itself depends only on what it routes to.
#include "app/MainFrame.h"

#include "app/AboutDlg.h"
#include "app/ProgramIcon.h"
#include "app/RestoreDefaultSettings.h"
#include "app/StatusView.h"
#include "app/TitleView.h"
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
    return nullptr;
}

CMainFrame::TTradeFlags CMainFrame::GetTradeFlags() const
{
    return TTradeFlags();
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

