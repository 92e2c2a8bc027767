/*
 * Pairs server answers with the requests a parameter page sent, and holds the number and text
 * helpers for such pages. Requests leave through CommitNewest, with CommitSend adding the commit's
 * own id and flags. Answers come back to TakeAnswer, which compares ids, settles the flags the
 * dialog polls and tells the page whether to update its controls.
 */
#include "trade/futures/ParamTab.h"

#include "engine/TradeRequest.h"
#include "platform/qt/ControlMessages.h"

#include <algorithm>
#include <limits>

namespace futures {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

const char* const CParamTab::kErrorCaption = "提示";

CParamTab::CParamTab(const TFlavour& flavour, TFlavour::ETab tab)
    : CTradeView(flavour.paramDialog.tabs[tab])
    , m_flavour(flavour)
    , m_tab(tab)
{
}

int CParamTab::CreateView(CWnd* parent)
{
    return Create(m_flavour.paramDialog.tabs[m_tab], parent);
}

const char* CParamTab::GetPageClassName() const
{
    return m_flavour.paramDialog.classes[m_tab];
}

int CParamTab::CommitNewest(CTradeRequest* request)
{
    request->m_account = m_account;
    // Known before the commit: the answer may come inside it.
    const int id = request->GetID();
    m_newestId = id;
    CommitRequest(request);
    return id;
}

int CParamTab::CommitSend(CTradeRequest* request)
{
    // The reset has to precede the send: an answer arriving inside CommitRequest sets these flags,
    // and clearing them afterwards would lose it.
    m_commitAnswered = false;
    m_commitSucceeded = false;
    m_commitId = request->GetID();
    return CommitNewest(request);
}

void CParamTab::RefuseCommit()
{
    // With no id left to match, a late answer to an earlier commit cannot overturn the refusal.
    m_commitId = 0;
    m_commitSucceeded = false;
    m_commitAnswered = true;
}

bool CParamTab::TakeAnswer(CTradeRequest* request, bool& apply)
{
    const int id = request->GetID();
    apply = id != 0 && id == m_newestId;
    // With commit 7 followed by reading 8, answer 7 settles the flags but leaves the controls
    // alone, and answer 8 does the reverse.
    const bool commit = id != 0 && id == m_commitId;
    if (!apply && !commit)
        return false;
    const bool ok = request->m_errno == 0;
    if (commit) {
        m_commitId = 0;
        m_commitAnswered = true;
        m_commitSucceeded = ok;
    }
    if (!ok) {
        PopMessage(kErrorCaption, request->m_message, MB_ICONEXCLAMATION);
        apply = false;
    }
    return true;
}

int CParamTab::LeadingInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (IsBlank(text[i]) || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // The magnitude is capped at every digit, so long input cannot overflow: "99999999999" stops
    // at 2147483647, while a minus sign allows one more, 2147483648.
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                     : std::numeric_limits<int>::max();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(limit, value * 10 + (text[i] - '0'));
    return int(negative ? -value : value);
}

int CParamTab::StepUp(int value)
{
    return value < std::numeric_limits<int>::max() ? value + 1 : value;
}

int CParamTab::StepDown(int value)
{
    return value > std::numeric_limits<int>::min() ? value - 1 : value;
}

std::string CParamTab::TrimmedText(UINT id) const
{
    std::string text = GetDlgItemText(int(id));
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace futures
