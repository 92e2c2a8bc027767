#pragma once

#include "engine/QuoteView.h"
#include "engine/Stock.h"

#include <string>
#include <vector>

// A pane that follows one security and asks the quote server for its data
// only while it is shown: showing it (or RequestData) commits its requests,
// hiding or destroying it, StopData and a new security cancel them. The
// pane keeps one reference to its main request, whose answers and pushes it
// reads while that request runs; side requests (answered once) go with it.
// A command carrying a security moves the pane to it; the pane's own
// commands are answered (1), route-less commands it has no use for go back
// unanswered (0) and routed ones climb.
class CStockPane : public CQuoteView {
public:
    ~CStockPane() override;

    int OnCommandEx(void* sender, CCommand* command) override;
    // Commits the requests for the security again; none without one.
    void RequestData() override;

    // Shows the security: what was drawn for the one before goes, and its
    // data is asked for when the pane is shown.
    void SetStock(const CStock& stock);
    const CStock& GetStock() const { return m_stock; }
    // Cancels the requests until the next RequestData.
    void StopData();

protected:
    // Commands the pane answers with or without a security: 设置品种.
    virtual bool IsOwnCommand(const std::string& name) const;
    // Commits the requests for the security (there is one, and nothing of
    // the pane's runs): the main one through Hold, others through Ask.
    virtual void AskData() = 0;
    // Forgets what was drawn for the security before.
    virtual void ClearData() {}
    // Places the pane's parts in its client area after a size change.
    virtual void Layout(const RECT& area) {}

    // A request of the kind for the security, not yet committed.
    template <class TRequest>
    TRequest* NewRequest() const
    {
        auto* request = new TRequest;
        request->m_stock = m_stock;
        return request;
    }
    // Commits the main request and keeps a reference to it until the
    // requests are dropped; GetHeld is null while none runs, Held is the
    // request as the kind the pane committed.
    void Hold(CRequest* request);
    CRequest* GetHeld() const { return m_request; }
    template <class TRequest>
    TRequest* Held() const
    {
        return static_cast<TRequest*>(m_request);
    }
    // Commits a side request; returns its id.
    int Ask(CRequest* request);
    // True for the answer to a running side request, which is forgotten
    // then (it is not cancelled any more).
    bool TakeSideAnswer(const CRequest* request);
    void DropRequests();
    // Drops the requests and asks again when shown (the pane's data has
    // changed its meaning: a new security or period); redraws.
    void Reload();
    // Paints again when the window exists.
    void Redraw();

    void OnShowWindow(BOOL show, UINT status) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    CStock m_stock;
    CRequest* m_request = nullptr;   // one reference held
    int m_requestId = 0;
    std::vector<int> m_sideIds;
};
