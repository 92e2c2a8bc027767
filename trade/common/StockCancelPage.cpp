/*
 * Turns ticked or listed orders into delete requests, starts them as one run and follows their
 * answers to its end. Run notes which order each request is for; OnCancelAnswer uses that to
 * remember accepted cancels, which CancelAll then treats as gone.
 */
#include "trade/common/StockCancelPage.h"

#include "engine/TradeRequest.h"
#include "engine/TradeView.h"
#include "platform/qt/ListCtrl.h"

#include <memory>

namespace tradecommon {

namespace {
const char* const kPromptCaption = "提示";
const char* const kNothingTicked = "请先选择需要撤单的委托";
} // namespace

void CStockCancelPage::CancelTicked()
{
    Run(CCancelRows(OrderList(), m_columns).Outstanding(true));
}

void CStockCancelPage::CancelAll()
{
    std::vector<CStockCancelItem> cancels;
    const CCancelRows::TGone heard = GoneSince();
    const CCancelRows::TGone gone = [this, heard](const std::string& orderId) {
        return m_cancelled.count(orderId) != 0 || (heard && heard(orderId));
    };
    if (CCancelRows(OrderList(), m_columns).AskAll(Page(), gone, cancels))
        Run(cancels);
}

void CStockCancelPage::Run(const std::vector<CStockCancelItem>& cancels)
{
    if (cancels.empty()) {
        CTradeView& page = Page();
        // Taken before the box, as the page may go while it is open; the token is then tested
        // first, so no member of a dead page is read.
        const std::shared_ptr<const bool> alive = page.AliveToken();
        page.MessageBox(kNothingTicked, kPromptCaption, MB_OK);
        if (*alive && !m_run.Running())
            RunEnded();
        return;
    }
    EnableButtons(FALSE);
    std::vector<CTradeRequest*> requests;
    for (const CStockCancelItem& item : cancels) {
        CTradeRequest* request = MakeCancel(item);
        // Noted before the run starts, so an answer finds its order however early it comes.
        m_orderOf[request->GetID()] = item.orderId;
        requests.push_back(request);
    }
    // A batch added to a run still going keeps the refusal already heard, so that run still ends
    // as refused.
    if (!m_run.Running())
        m_refused = false;
    m_run.Start(Page(), requests, CConfirmedRun::eStopsAtRefusal);
}

bool CStockCancelPage::OnCancelAnswer(const CTradeRequest& answer)
{
    if (!m_run.Answered(answer))
        return false;
    if (auto it = m_orderOf.find(answer.GetID()); it != m_orderOf.end()) {
        // A refused order is not remembered, so a later CancelAll may take it again.
        if (answer.m_errno == 0)
            m_cancelled.insert(it->second);
        m_orderOf.erase(it);
    }
    // A refusal names the cancels the link did not send after it; a lost
    // link's word names its cancel.
    std::string caption, text;
    if (answer.AnswerBox(caption, text, false))
        Page().PopMessage(caption, text, MB_OK | MB_ICONEXCLAMATION);
    if (answer.m_errno != 0)
        m_refused = true;
    if (m_run.Running())
        return true;
    if (m_refused)
        EnableButtons(TRUE); // the header box keeps its state; no re-read
    else
        RunEnded();
    return true;
}

} // namespace tradecommon
