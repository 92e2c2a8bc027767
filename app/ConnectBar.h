#pragma once

#include "engine/QuoteView.h"
#include "engine/ServerSite.h"

// The left end of the status bar: a signal icon and the quote connection's
// state (the connected site's name, else the state text). It follows the
// notice 连接状态; a click opens the connection view 通讯.
class CConnectBar : public CQuoteView {
public:
    CConnectBar();

    const std::string& GetText() const { return m_site.m_name; }

    void OnReply(CRequest* request) override;
    void OnDraw(CDC& dc) override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;

private:
    // The site shown; only its name is used as the text.
    CServerSite m_site;
};
