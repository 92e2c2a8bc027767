#pragma once

#include "engine/QuoteView.h"

class CTradeMainView;

// The window the trade area floats in: a captioned, sizeable pop-up of the
// frame whose client area the trade area fills. Its caption buttons speak
// to the trade area instead of acting on the window: minimise hides the
// area, maximise and restore switch the area's split, close logs out.
class CFloatView : public CQuoteView {
    DECLARE_DYNCREATE(CFloatView)
public:
    // Pop-up, visible, caption, system menu, sizing border, minimise and
    // maximise boxes.
    static constexpr DWORD kStyle = 0x90CF0000;

    CFloatView();

    void SetHost(CTradeMainView* host) { m_host = host; }
    CTradeMainView* GetHost() const { return m_host; }

    // Every command goes on to the frame as it came.
    int OnCommandEx(void* sender, CCommand* command) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;

private:
    void SendToHost(const char* name);

    CTradeMainView* m_host = nullptr;
};
