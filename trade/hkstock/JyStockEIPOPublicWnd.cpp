/*
 * Queries public offers between two picked dates and shows each as a list row. BeforeQuery reads
 * and checks the dates and keeps them in members, from which MakeQuery builds the request, so it
 * has to run first. TakeRows then pulls the records out of the answer, and ListRow reorders their
 * fields to match Headings.
 */
#include "trade/hkstock/JyStockEIPOPublicWnd.h"

#include "engine/Style.h"
#include "outside/brennic/JyDict.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "trade/common/HisDateRange.h"
#include "trade/common/ListCells.h"
#include "trade/hkstock/QueryEipoListRequest.h"

namespace sablon {

namespace {
// The fields of an offer row (records::kEipoList).
enum EOffer {
    // The values index the fields of a record, so their order must follow the record's; the last
    // one is the field count, 12, which ListRow checks against.
    eOfferCode, eOfferName, eOfferPrice, eOfferFeeFinance, eOfferInterest, eOfferFeeCash, eOfferFinancing,
    eOfferAppDate, eOfferTradeDate, eOfferDeadline, eOfferDeadlineSf, eOfferCurrency, eOfferFields
};
// A financing ratio at or below this counts as none.
constexpr double kNoFinancing = 0.00001;
} // namespace

CJyStockEIPOPublicWnd::CJyStockEIPOPublicWnd()
    : CJyStockListPage(IDD)
{
}

void CJyStockEIPOPublicWnd::DoDataExchange(CDataExchange* dx)
{
    CJyStockListPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_BEGIN, m_begin);
    DDX_Control(dx, IDC_END, m_end);
    DDX_Control(dx, IDC_APPLY, m_apply);
}

void CJyStockEIPOPublicWnd::OnInitialUpdate()
{
    CJyStockListPage::OnInitialUpdate();
    m_apply.SetHoverTextColor(CStyle::GetColor("下单输入框", "买入文本"));
    if (m_begin.GetSafeHwnd() && m_end.GetSafeHwnd())
        tradecommon::CHisDateRange::Preset(m_begin, m_end);
}

std::string CJyStockEIPOPublicWnd::FinancingText(const std::string& ratio)
{
    // The limit itself still counts as none: 0.00001 gives "不可融资", 60 gives "可融资".
    return tradecommon::LeadingAmount(ratio) <= kNoFinancing ? "不可融资" : "可融资";
}

std::vector<std::string> CJyStockEIPOPublicWnd::Headings() const
{
    return {"市场",     "证券代码", "证券名称",   "申购类别", "招股价格", "融资申购手续费", "融资利率",
            "现金申购手续费", "融资比率(%)", "申购日期", "交易日期", "申购最后期限",   "最后融资申请"};
}

bool CJyStockEIPOPublicWnd::BeforeQuery()
{
    using tradecommon::CHisDateRange;
    m_from = CHisDateRange::ReadPicker(m_begin);
    m_to = CHisDateRange::ReadPicker(m_end);
    // A null message means the period is accepted; otherwise the text goes to the status line and
    // false reports the refusal.
    if (const char* refusal = CHisDateRange::Message(CHisDateRange::Check(m_from, m_to))) {
        SetStatus(refusal);
        return false;
    }
    return true;
}

CHkRequest* CJyStockEIPOPublicWnd::MakeQuery() const
{
    return new CQueryEipoListRequest(m_from, m_to);
}

std::vector<TRow> CJyStockEIPOPublicWnd::TakeRows(CHkRequest& answer) const
{
    auto* offers = dynamic_cast<CQueryEipoListRequest*>(&answer);
    // Moves the rows out, so the answer should not be read for them again; an answer of another
    // type gives an empty list.
    return offers ? std::move(offers->m_rows) : std::vector<TRow>();
}

std::vector<std::string> CJyStockEIPOPublicWnd::ListRow(const TRow& row) const
{
    if (row.size() < eOfferFields)
        return {};
    // Thirteen cells come from twelve fields, since the financing ratio is used twice: as the yes
    // or no text in the fourth column and as the figure in the ninth. The order must stay that of
    // Headings.
    return {CJyDict::GetCcyName(row[eOfferCurrency]),
            row[eOfferCode],
            row[eOfferName],
            FinancingText(row[eOfferFinancing]),
            row[eOfferPrice],
            row[eOfferFeeFinance],
            row[eOfferInterest],
            row[eOfferFeeCash],
            row[eOfferFinancing],
            row[eOfferAppDate],
            row[eOfferTradeDate],
            row[eOfferDeadline],
            row[eOfferDeadlineSf]};
}

int CJyStockEIPOPublicWnd::ShowRows(const std::vector<TRow>& rows)
{
    const int added = CJyStockListPage::ShowRows(rows);
    // Rows are added in the order of the answer, so the list's sorting is applied again
    // afterwards; the count returned is unaffected.
    if (m_list.GetSafeHwnd())
        m_list.ReSort();
    return added;
}

BOOL CJyStockEIPOPublicWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Applying is not offered.
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_APPLY)
        return TRUE;
    return CJyStockListPage::OnCommand(wParam, lParam);
}

void CJyStockEIPOPublicWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    LayoutBelowStatus(cx, cy);
}

} // namespace sablon
