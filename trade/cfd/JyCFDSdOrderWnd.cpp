#include "trade/cfd/JyCFDSdOrderWnd.h"

#include "engine/Block.h"
#include "engine/Command.h"
#include "engine/Market.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/FuturesTables.h"
#include "trade/futures/JyFuturesOrderWnd.h"
#include "trade/futures/OrderTicketTemplates.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace corvex {

using futures::COrderTicketTemplates;
using futures::TFlavour;

namespace {

// The instrument of no market: bound to this with an empty code until one
// is chosen.
constexpr int kNoMarket = 255;
// Between an item's name and its code.
const char kItemGap[] = "    ";
// The message-box icon of a warning.
constexpr UINT kWarnIcon = 48;
// The list's text names no instrument it lists.
const char* const kNoContract = "请输入有效合约代码！";

// The list's text names the instrument: its code, its name (a choice in the
// list shows that) or its item (a quote view's click shows that).
bool Names(const std::string& text, const CStock& stock)
{
    return !stock.GetCode().empty()
        && (text == stock.GetCode() || text == stock.GetName() || text == CJyCFDSdOrderWnd::ItemText(stock));
}

std::unique_ptr<futures::CJyFuturesSdOrderWnd> MakeTicket(const TFlavour& flavour)
{
    return std::make_unique<CJyCFDSdOrderWnd>(flavour);
}

} // namespace

const char* const CJyCFDSdOrderWnd::kContractBlock = "期货";

std::string CJyCFDSdOrderWnd::ItemText(const CStock& stock)
{
    return stock.GetName() + kItemGap + stock.GetCode();
}

CJyCFDSdOrderWnd::CJyCFDSdOrderWnd(const TFlavour& flavour)
    : CJyFuturesSdOrderWnd(flavour)
{
}

CJyCFDSdOrderWnd::~CJyCFDSdOrderWnd() = default;

void CJyCFDSdOrderWnd::Install()
{
    futures::CJyFuturesOrderWnd::SetQuickMaker(TFlavour::Cfd(), &MakeTicket);
}

void CJyCFDSdOrderWnd::BindContractControl(CDataExchange* dx)
{
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, futures::IDC_TICKET_PICKER)), m_contractList);
}

void CJyCFDSdOrderWnd::StartUp()
{
    CJyFuturesSdOrderWnd::StartUp();
    FillContracts();
}

void CJyCFDSdOrderWnd::FillContracts()
{
    m_contractList.ResetContent();
    m_contracts.clear();
    m_instrument.SetCode(kNoMarket, std::string());
    std::vector<CBlock> blocks;
    CBlock(kContractBlock).GetBlockList(blocks);
    for (const CBlock& named : blocks) {
        const CBlock block(named.GetName());
        if (!block.IsAvailable())
            continue;
        std::vector<CStock> stocks;
        block.GetStockList(stocks, 0);
        for (const CStock& stock : stocks) {
            m_contracts.push_back(stock);
            m_contractList.AddString(ItemText(stock).c_str());
        }
    }
}

void CJyCFDSdOrderWnd::OnContractSelected()
{
    const int index = m_contractList.GetCurSel();
    if (index < 0 || size_t(index) >= m_contracts.size())
        return;
    const CStock& chosen = m_contracts[size_t(index)];
    m_contractList.SetWindowText(chosen.GetName());
    FollowInstrument(chosen);
    SendChartFollow();
}

void CJyCFDSdOrderWnd::OnQuoteSideChange(const CStock& stock)
{
    ShowInstrument(stock);
}

bool CJyCFDSdOrderWnd::ChoosePositionContract(const std::string& code)
{
    for (const CStock& stock : m_contracts)
        if (ContractOfQuote(stock) == code) {
            ShowInstrument(stock);
            return true;
        }
    // Not in the list: the quote database may still have it, under the
    // code itself or under its quote code (the contract less its year).
    const int market = CMarket::GetMarketID(futures::CFuturesTables::GetExchangeByCommodity(code).c_str());
    std::vector<std::string> names = {code};
    if (std::string quoteCode = QuoteCodeOfContract(code); !quoteCode.empty())
        names.push_back(std::move(quoteCode));
    for (const std::string& name : names) {
        const CStock stock(market, name);
        if (stock.GetImpl() && (name == code || ContractOfQuote(stock) == code)) {
            ShowInstrument(stock);
            return true;
        }
    }
    PopMessage("提示", "行情中没有合约" + code + "，请在合约列表中选择。", kWarnIcon);
    return false;
}

void CJyCFDSdOrderWnd::ShowInstrument(const CStock& stock)
{
    // The list shows the contract the orders go for.
    m_contractList.SetWindowText(ItemText(stock));
    FollowInstrument(stock);
}

void CJyCFDSdOrderWnd::FollowInstrument(const CStock& stock)
{
    m_instrument = stock;
    // The previous contract's quantities say nothing of this one: cleared
    // until the answer to the question below.
    m_buyClosable = 0;
    m_sellClosable = 0;
    SetItemText(futures::IDC_TICKET_BUY_QTY, "");
    SetItemText(futures::IDC_TICKET_SELL_QTY, "");
    UpdateCaptions();
    // The prices shown so far were the previous instrument's.
    ShowPrices();
    // Asked here, so the first quote need not ask again.
    m_firstQuote = 1;
    RequestMaxQty();
    SubscribeQuote();
}

void CJyCFDSdOrderWnd::OnContractChosen(WPARAM)
{
    LoadSettings();
    SelectDefaultMode();
    m_follow = true;
    m_firstQuote = 0;
    ClearContract();
}

int CJyCFDSdOrderWnd::OnCommandEx(void* sender, CCommand* command)
{
    // "显示合约" is for the futures picker: the list stays as it is.
    if (command && command->m_name == "显示合约")
        return CTradeView::OnCommandEx(sender, command);
    return CJyFuturesSdOrderWnd::OnCommandEx(sender, command);
}

BOOL CJyCFDSdOrderWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = COrderTicketTemplates::FuturesId(m_flavour, LOWORD(wParam));
    if (id == futures::IDC_TICKET_PICKER && HIWORD(wParam) == CBN_SELENDOK) {
        OnContractSelected();
        return TRUE;
    }
    return CJyFuturesSdOrderWnd::OnCommand(wParam, lParam);
}

bool CJyCFDSdOrderWnd::FillContract(futures::CEntrustRequest& request, std::string& shown)
{
    // The order is for the instrument the list shows. Text typed over it
    // that names another listed contract makes that one the ticket's, and
    // nothing goes until the trader has seen its prices; text that names
    // none is refused.
    std::string text;
    m_contractList.GetWindowText(text);
    if (!Names(text, m_instrument)) {
        const auto named = std::find_if(m_contracts.begin(), m_contracts.end(),
                                        [&](const CStock& stock) { return Names(text, stock); });
        if (named == m_contracts.end()) {
            Refuse(kNoContract, &m_contractList);
            return false;
        }
        const CStock chosen = *named;
        ShowInstrument(chosen);
        SendChartFollow();
        Refuse(("合约已改为" + ItemText(chosen) + "，请核对价格后再下单").c_str(), &m_contractList);
        return false;
    }
    shown = m_instrument.GetCode();
    request.commodity_no = m_instrument.GetCode();
    char year[32];
    std::snprintf(year, sizeof year, "%d", int(m_instrument.GetQHYear()));
    request.contract_no = year;
    return true;
}

} // namespace corvex
