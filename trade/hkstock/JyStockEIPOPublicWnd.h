#pragma once

#include "engine/TimeEx.h"
#include "platform/qt/DateTimeCtrl.h"
#include "trade/hkstock/JyStockListPage.h"

namespace sablon {

// 公开招股: the public IPO offers of a period of at most 90 days (preset to
// the last 30). Applying is not offered: 申购 does nothing.
class CJyStockEIPOPublicWnd : public CJyStockListPage {
public:
    static constexpr UINT IDD = 3020;
    enum : UINT {
        IDC_BEGIN = 3016,
        IDC_END = 3017,
        IDC_APPLY = 3054,
    };

    CJyStockEIPOPublicWnd();
    void OnInitialUpdate() override;

    CDateTimeCtrl& BeginPicker() { return m_begin; }
    CDateTimeCtrl& EndPicker() { return m_end; }
    // "不可融资" for a financing ratio of at most 0.00001, else "可融资".
    static std::string FinancingText(const std::string& ratio);

protected:
    std::vector<std::string> Headings() const override;
    bool BeforeQuery() override;
    CHkRequest* MakeQuery() const override;
    std::vector<TRow> TakeRows(CHkRequest& answer) const override;
    std::vector<std::string> ListRow(const TRow& row) const override;
    int ShowRows(const std::vector<TRow>& rows) override;
    const char* CountFormat() const override { return "查询结果：共 %d 条记录"; }
    const char* ExportName() const override { return "公开招股查询"; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    CDateTimeCtrl m_begin;
    CDateTimeCtrl m_end;
    CButtonEx m_apply;
    // The dates of the accepted query.
    CTimeEx m_from, m_to;
};

} // namespace sablon
