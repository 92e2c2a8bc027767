#pragma once

#include "engine/TradeView.h"
#include "outside/brennic/ButtonEx.h"
#include "outside/brennic/SortListCtrl.h"
#include "platform/qt/Static.h"

#include <string>
#include <utility>
#include <vector>

namespace mirrel {

class CStockCache;

// What the stock plug-in's list pages share: the list 2012 (a virtual list
// whose cells the page makes on demand, or a plain one), the export button
// 2014, the summary switch 2015 with its groupings (menu commands 1000 and
// 1001), the count line 2019, the layout, and "刷新通知", whose bits each
// page maps to its refills. Pages copy what they show out of the account's
// cache and never keep a reference into it.
class CJyStockListPage : public CTradeView {
public:
    enum : UINT {
        IDC_LIST = 2012,
        IDC_EXPORT = 2014,
        IDC_SUMMARY = 2015,
        IDC_COUNT = 2019,
    };
    // The summary menu's commands.
    enum : UINT { ID_GROUP_FIRST = 1000, ID_GROUP_SECOND = 1001 };

    explicit CJyStockListPage(UINT templateId);

    // The templates of the orders (2004), deals (2005), currency (2008) and
    // cancel (2009) pages, in the plug-in's module.
    static void RegisterTemplates(HINSTANCE module);

    void OnInitialUpdate() override;
    void StartUp() override;
    // "刷新通知": the refills of the bits set; 1 whether or not one matched.
    int OnCommandEx(void* sender, CCommand* command) override;

    // 1 when a buy or sell page holds the list (set before the window is
    // made): the count line instead of the summary button.
    int m_embedded = 0;

    int GetMode() const { return m_mode; }
    CSortListCtrl& GetList() { return m_list; }
    // The account's cache, or null.
    CStockCache* FindCache() const;

protected:
    // The page's refills for the change flags (1 funds, 2 orders, 4 deals,
    // 8 holdings); StartUp runs them with every bit.
    virtual void Refresh(int flags) = 0;
    virtual std::vector<std::string> Headings(int mode) const = 0;
    // A virtual list's rows and cells.
    virtual int ShownRows() const { return 0; }
    virtual std::string CellText(int row, int column) const { return {}; }
    virtual bool IsVirtual() const { return true; }
    // The export's default file name; null: no export.
    virtual const char* ExportName() const { return nullptr; }
    // The summary's groupings (command, menu text); the page regroups its
    // shown rows for m_mode (0: all rows).
    virtual std::vector<std::pair<UINT, std::string>> Groupings() const { return {}; }
    virtual void ApplyMode() {}
    // The count line's format ("...%d..."), written after a refill when
    // embedded; null: none.
    virtual const char* CountFormat() const { return nullptr; }
    // Double-click on a row (NM_DBLCLK).
    virtual void OnDblclkList() {}

    // After a virtual list's refill: item count, redraw, columns sized,
    // count line.
    void FinishRefill();
    void WriteCount(const char* format, int count);
    void SetHeadings(int mode);

    void OnBnClickedExport();
    void OnBnClickedSummary();
    void OnGroup(UINT command);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;

    CSortListCtrl m_list;
    CButtonEx m_export;
    CButtonEx m_summary;
    CStatic m_count;
    int m_mode = 0;
};

} // namespace mirrel
