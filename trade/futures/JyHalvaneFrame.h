#pragma once

#include "engine/Split.h"
#include "engine/TradeView.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/JyFuturesLineWnd.h"
#include "trade/futures/JyFuturesOrderWnd.h"

#include <memory>
#include <string>

namespace futures {

// The frame of the trade page and the list pages: the order tickets on the
// left, the toggle bar beside them and one or two list windows on the
// right. It holds no logic of its own beyond routing commands between its
// children, the view and each other (each page says where in `Route`) and
// hiding the ticket area on the bar's "隐藏窗体".
class CJyHalvaneFrame : public CTradeView {
public:
    static const char* const kHideCommand;    // "隐藏窗体"
    static const char* const kRefreshNotice;  // "刷新通知"

    // `first` (and `second` on the trade page) are the list windows, made by
    // their own CreateView with the frame as parent.
    CJyHalvaneFrame(const TFlavour& flavour, std::unique_ptr<CTradeView> first,
                    std::unique_ptr<CTradeView> second = nullptr);
    ~CJyHalvaneFrame() override;

    void OnInitialUpdate() override;
    void StartUp() override;
    int OnCommandEx(void* sender, CCommand* command) override;

    CJyFuturesOrderWnd& Container() { return *m_container; }
    CJyFuturesLineWnd& Bar() { return m_bar; }
    CTradeView* First() const { return m_first.get(); }
    CTradeView* Second() const { return m_second.get(); }
    // The ticket area is in the layout.
    bool TicketsShown() const { return GetSplit() == &m_root; }

protected:
    // Where a command goes; -1 for the base handling.
    virtual int Route(void* sender, CCommand* command) = 0;
    // Sends the command to a child or the view (a missing window gets none).
    void To(CWnd* target, CCommand* command);
    CWnd* View() const { return GetParent(); }
    // The refresh flags of a "刷新通知".
    static int Flags(const CCommand* command);

    const TFlavour& m_flavour;

private:
    void Layout(bool tickets);
    static CWnd* Made(CWnd* window);

    CSplit m_root;
    CSplit m_inner;
    CSplit m_lists;
    std::unique_ptr<CJyFuturesOrderWnd> m_container;
    CJyFuturesLineWnd m_bar;
    std::unique_ptr<CTradeView> m_first;
    std::unique_ptr<CTradeView> m_second;
    void* m_sender = nullptr; // of the command being routed
};

} // namespace futures
