#pragma once

#include "engine/Block.h"
#include "outside/brennic/SortListCtrl.h"
#include "platform/qt/ComboBox.h"
#include "platform/qt/Edit.h"
#include "platform/qt/Font.h"
#include "platform/qt/ListBox.h"
#include "trade/futures/ParamTab.h"

#include <string>
#include <vector>

namespace futures {

class COverpricedSetRequest;

// "超价参数": per futures commodity, how many price steps an over-priced buy
// goes above and a sell below its base price, and which base price is used
// (COverpricedSetRequest: "0" reads, "1" sets, "2" resets). Commodities come
// from the "期货" block's groups. The steps change only by their spins.
class CJyFuturesOverpricedWnd : public CParamTab {
public:
    struct TRecord {
        std::string group, code, buy, sell;
    };
    static const char* const kDefaultBuy;  // "1"
    static const char* const kDefaultSell; // "-1"

    explicit CJyFuturesOverpricedWnd(const TFlavour& flavour = TFlavour::Current());

    void OnInitialUpdate() override;
    void StartUp() override;
    void Reset() override;
    // "修改": sends the base price and, with a commodity row chosen, its steps.
    void Commit() override;
    // Nothing changed since the last answer or group choice.
    bool IsClean() const override { return m_clean; }
    void OnResponse(CRequest* request) override;

    const std::vector<TRecord>& GetRecords() const { return m_records; }
    const std::vector<CBlock>& GetGroups() const { return m_groups; }

    // The record a read answer's entry goes to: the one whose code equals
    // the commodity, else the first whose code contains it; -1 for none.
    static int FindRecord(const std::vector<TRecord>& records, const std::string& commodity);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void ShowGroup();
    void ClearChoice();
    void OnGroupChosen();
    void OnRowClicked();
    void Step(bool buy, int delta);

    CComboBox m_base;
    CListBox m_groupList;
    CSortListCtrl m_list;
    CEdit m_buy, m_sell;
    CFont m_groupFont;

    std::vector<CBlock> m_groups;
    std::vector<TRecord> m_records;
    std::string m_basePrice;
    std::string m_currentGroup;
    bool m_clean = true;
    int m_applyTop = -1; // where the button goes, from its template place
};

} // namespace futures
