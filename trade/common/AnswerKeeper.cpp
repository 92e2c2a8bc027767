/*
 * Turns the answers heard on an account's trade link into message boxes. OnResponse shows a box at
 * once while the view is visible and otherwise queues it until ShowHeld; requests that yield no
 * box are dropped.
 */
#include "trade/common/AnswerKeeper.h"

#include "engine/TradeComm.h"
#include "engine/TradeRequest.h"
#include "engine/TradeServer.h"
#include "engine/TradeView.h"

namespace tradecommon {

namespace {
// A refusal's box shows the warning icon, a success's the information one.
constexpr UINT kRefusedIcon = MB_ICONEXCLAMATION;
constexpr UINT kDoneIcon = MB_ICONINFORMATION;
} // namespace

CAnswerKeeper::~CAnswerKeeper()
{
    CancelAllRequest();
}

bool CAnswerKeeper::Keep(const CTradeAccount& account)
{
    CTradeServer* server = CTradeComm::GetInstance()->FindServer(account);
    if (!server)
        return false;
    server->SetKeeper(this);
    return true;
}

void CAnswerKeeper::OnResponse(CRequest* request)
{
    auto* answer = dynamic_cast<CTradeRequest*>(request);
    TBox box;
    if (!answer || !answer->AnswerBox(box.caption, box.text, true))
        return;
    box.icon = answer->m_errno != 0 ? kRefusedIcon : kDoneIcon;
    if (m_view.IsWindowVisible())
        Show(box);
    else
        m_held.push_back(std::move(box));
}

void CAnswerKeeper::ShowHeld()
{
    std::vector<TBox> held;
    // Emptied before the first box opens, so an answer queued while a box is up joins a fresh list
    // and cannot disturb this loop.
    held.swap(m_held);
    for (const TBox& box : held)
        Show(box);
}

void CAnswerKeeper::Show(const TBox& box)
{
    m_view.PopMessage(box.caption, box.text, box.icon);
}

} // namespace tradecommon
