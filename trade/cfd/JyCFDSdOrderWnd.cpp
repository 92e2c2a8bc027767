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

#include <cstdio>
#include <memory>

namespace corvex {

using futures::COrderTicketTemplates;
using futures::TFlavour;

namespace {

// The instrument of no market: bound to this with an empty code until one
// is chosen.
constexpr int kNoMarket = 255;
// Between an item's name and its code.
const char kItemGap[] = "    ";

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
    m_instrument = chosen;
    SendChartFollow();
    SubscribeQuote();
}

void CJyCFDSdOrderWnd::OnQuoteSideChange(const CStock& stock)
{
    m_instrument = stock;
    m_contractList.SetWindowText(ItemText(stock));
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
    if (!command)
        return 0;
    if (command->m_name == "双击持仓") {
        const auto& params = command->m_params;
        const std::string code = params.empty() ? std::string() : params[0];
        const std::string exchange = futures::CFuturesTables::GetExchangeByCommodity(code);
        m_instrument.SetCode(CMarket::GetMarketID(exchange.c_str()), code);
        m_buyClosable = 0;
        m_sellClosable = 0;
        if (params.size() > 2)
            m_qty.SetWindowText(params[2]);
        if (m_auto.GetCheck() != BST_CHECKED) {
            m_close.SetCheck(BST_CHECKED);
            m_open.SetCheck(BST_UNCHECKED);
            const bool longPosition = params.size() > 1 && params[1] == "买";
            m_buy.EnableWindow(!longPosition);
            m_sell.EnableWindow(longPosition);
        }
        UpdateCaptions();
        SendChartFollow();
        return 1;
    }
    if (command->m_name == "快捷刷新" || command->m_name == "平仓刷新")
        return CJyFuturesSdOrderWnd::OnCommandEx(sender, command);
    // "显示合约" among the rest: the list stays as it is.
    return CTradeView::OnCommandEx(sender, command);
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

void CJyCFDSdOrderWnd::SendOrder(bool buy)
{
    UpdateData(TRUE);
    LoadSettings();
    std::string price;
    if (!CheckPrice(price))
        return;
    price = ResolvePrice(price, buy);
    int quantity = 0;
    if (!CheckQuantity(quantity))
        return;
    if (!CheckInstrument())
        return;
    bool closing = false;
    if (m_auto.GetCheck() == BST_CHECKED)
        closing = buy ? m_buyClosable > 0 : m_sellClosable > 0;
    else
        closing = m_open.GetCheck() != BST_CHECKED && m_close.GetCheck() == BST_CHECKED;
    const std::string code = m_instrument.GetCode();
    if (m_settings.twiceConfirm) {
        const std::vector<std::string> lines = {
            "合 约 代 码：" + code,
            std::string("买       卖：") + (buy ? "买入" : "卖出"),
            std::string(closing ? "平       仓：" : "开       仓：") + Text(m_qty),
            "委 托 价 格：" + price,
            "\r\n",
        };
        if (!ConfirmOrder(lines, buy ? 1 : 2))
            return;
    }
    auto* request = new futures::CEntrustRequest(m_flavour);
    request->commodity_no = code;
    char year[32];
    std::snprintf(year, sizeof year, "%d", int(m_instrument.GetQHYear()));
    request->contract_no = year;
    request->order_side = buy ? "B" : "S";
    request->order_qty = quantity;
    request->order_offset = closing ? "C" : "O";
    if (!FillPrice(*request, price, buy)) {
        request->Release();
        return;
    }
    CommitOrder(request);
}

} // namespace corvex
