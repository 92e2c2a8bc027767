#pragma once

#include "engine/QuoteView.h"
#include "engine/Stock.h"

#include <memory>
#include <string>
#include <vector>

// The upper part of the main frame's middle: it shows the quote views of the
// outside modules, made by name, one at a time, with a back stack. It keeps
// the current security and the set of securities the views page through,
// routes commands between the views and answers the terminal's main keys.
class CQuoteMainView : public CQuoteView {
    DECLARE_DYNCREATE(CQuoteMainView)
public:
    // One named sub-view; the window is a quote pane or a modeless dialog.
    struct TEntry {
        std::string name;
        CWnd* window = nullptr;
    };

    CQuoteMainView();
    ~CQuoteMainView() override;

    int OnCommandEx(void* sender, CCommand* command) override;
    // The key table; the frame calls it directly with its key-downs.
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // Back to the view that was in front before the current one; nothing in
    // the quote list or with an empty back stack.
    void GoBack();

    // A route and a view name match when their first two dotted words do.
    static bool RouteMatches(const std::string& route, const std::string& viewName);

    const TEntry* GetCurrentEntry() const { return m_current; }
    CWnd* GetCurrentWindow() const { return m_current ? m_current->window : nullptr; }
    // The first entry of the name; null when none.
    const TEntry* FindEntry(const std::string& name) const;
    size_t GetEntryCount() const { return m_entries.size(); }
    size_t GetBackStackSize() const { return m_backStack.size(); }
    const CStock& GetCurrentStock() const { return m_stock; }
    const std::vector<CStock>& GetStockSet() const { return m_stocks; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnPaint() override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;

private:
    // The command's security and set against the area's own.
    void ExchangeSecurity(CCommand* command);
    // Brings the entry's pane to the front (or shows its dialog), unless the
    // command asks for the view to stay hidden.
    void ShowStep(TEntry* entry, const CCommand* command);
    // Moves the pane over the whole area, shows and focuses it.
    void BringToFront(CWnd* window);
    TEntry* MatchEntry(const std::string& route) const;
    // A dialog whose window has gone (another of its kind closed it) is
    // deleted and forgotten, so that asking for it again makes a new one.
    void DropClosedDialogs();
    TEntry* AddEntry(const std::string& name, CWnd* window);
    // The answer "the sender" as a command result.
    static int SenderResult(void* sender) { return sender ? 1 : 0; }
    int RouteByFirstWord(void* sender, CCommand* command);
    int SendToSelf(CCommand& command) { return SendCommand(this, &command); }
    void SetUpStart();

    TEntry* m_current = nullptr;
    std::vector<std::unique_ptr<TEntry>> m_entries;
    std::vector<TEntry*> m_backStack;
    CStock m_stock;
    std::vector<CStock> m_stocks;
};
