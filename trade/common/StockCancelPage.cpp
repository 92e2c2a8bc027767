#include "trade/common/StockCancelPage.h"

#include "engine/TradeView.h"
#include "platform/qt/ListCtrl.h"

#include <memory>
#include <utility>

namespace tradecommon {

namespace {
const char* const kPromptCaption = "提示";
const char* const kNothingTicked = "请先选择需要撤单的委托";
const char* const kCancelCaption = "撤单提示";
} // namespace

void CStockCancelPage::CancelTicked()
{
    Run(CCancelRows(OrderList(), m_columns).Outstanding(true));
}

void CStockCancelPage::CancelAll()
{
    std::vector<CStockCancelItem> cancels;
    if (CCancelRows(OrderList(), m_columns).AskAll(Page(), cancels))
        Run(std::move(cancels));
}

void CStockCancelPage::Run(std::vector<CStockCancelItem> cancels)
{
    if (cancels.empty()) {
        CTradeView& page = Page();
        const std::shared_ptr<const bool> alive = page.AliveToken();
        page.MessageBox(kNothingTicked, kPromptCaption, MB_OK);
        if (*alive)
            RunEnded();
        return;
    }
    EnableButtons(FALSE);
    if (m_runner.Start(std::move(cancels)) == CCancelRunner::EStep::Done)
        RunEnded();
}

void CStockCancelPage::OnCancelAnswer(int errorNumber, const std::string& message)
{
    switch (m_runner.OnAnswer(errorNumber)) {
    case CCancelRunner::EStep::Done: RunEnded(); break;
    case CCancelRunner::EStep::Failed:
        // The rest is dropped; the header box keeps its state.
        Page().PopMessage(kCancelCaption, message, MB_OK | MB_ICONEXCLAMATION);
        EnableButtons(TRUE);
        break;
    default: break;
    }
}

} // namespace tradecommon
