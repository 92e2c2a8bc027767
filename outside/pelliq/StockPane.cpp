/*
 * Holds one security and the requests that feed it, as a base for panes that show a single
 * security. A new security clears the old data and goes through Reload to RequestData, whose
 * AskData lets the derived pane issue requests through Hold or Ask. Hiding or destroying the
 * window drops them.
 */
#include "outside/pelliq/StockPane.h"

#include "engine/Command.h"
#include "engine/Request.h"
#include "platform/core/Rect.h"

#include <algorithm>

namespace {

const char* const kSetStock = "设置品种";

}

CStockPane::~CStockPane()
{
    DropRequests();
}

int CStockPane::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    const bool took = command->m_stock.IsAvailable();
    if (took)
        SetStock(command->m_stock);
    const bool own = IsOwnCommand(command->m_name);
    if (command->m_route.empty())
        return took || own ? 1 : 0;
    if (own)
        return 1;
    return CQuoteView::OnCommandEx(sender, command);
}

bool CStockPane::IsOwnCommand(const std::string& name) const
{
    return name == kSetStock;
}

void CStockPane::SetStock(const CStock& stock)
{
    // With no request held, the same security is loaded again, for instance after StopData.
    if (stock == m_stock && m_request)
        return;
    m_stock = stock;
    ClearData();
    Reload();
}

void CStockPane::Reload()
{
    DropRequests();
    if (IsWindowVisible())
        RequestData();
    Redraw();
}

void CStockPane::Redraw()
{
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CStockPane::RequestData()
{
    DropRequests();
    if (m_stock.IsAvailable())
        AskData();
}

void CStockPane::StopData()
{
    DropRequests();
}

void CStockPane::Hold(CRequest* request)
{
    // This reference is given back in DropRequests. m_request is set before the commit, so an
    // answer arriving inside it already finds the held request.
    request->AddRef();
    m_request = request;
    m_requestId = CommitRequest(request);
}

int CStockPane::Ask(CRequest* request)
{
    // The id before committing: an answer may come inside the commit.
    const int id = request->GetID();
    m_sideIds.push_back(id);
    CommitRequest(request);
    return id;
}

bool CStockPane::TakeSideAnswer(const CRequest* request)
{
    // An id is removed once matched, so a second answer to the same request returns false.
    const auto it = std::find(m_sideIds.begin(), m_sideIds.end(), request->GetID());
    if (it == m_sideIds.end())
        return false;
    m_sideIds.erase(it);
    return true;
}

void CStockPane::DropRequests()
{
    if (m_requestId)
        CancelRequest(m_requestId);
    for (int id : m_sideIds)
        CancelRequest(id);
    // Resetting the fields lets this run repeatedly, as in OnDestroy and then the destructor,
    // without a second Release.
    m_requestId = 0;
    m_sideIds.clear();
    if (m_request)
        m_request->Release();
    m_request = nullptr;
}

void CStockPane::OnShowWindow(BOOL show, UINT status)
{
    CQuoteView::OnShowWindow(show, status);
    if (show)
        RequestData();
    else
        DropRequests();
}

void CStockPane::OnDestroy()
{
    DropRequests();
    CQuoteView::OnDestroy();
}

void CStockPane::OnSize(UINT type, int cx, int cy)
{
    CQuoteView::OnSize(type, cx, cy);
    Layout(CRect(0, 0, cx, cy));
}
