#include "outside/brennic/JyDispHQWnd.h"

#include "outside/brennic/Brennic.h"

#include "engine/Command.h"
#include "engine/StockNowRequestEx.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/PaintDC.h"
#include "platform/qt/Pen.h"

#include <cmath>
#include <cstdio>

namespace {

// Prices below this are "no price" (a level without orders).
constexpr float kNoPrice = 1e-6f;
// Left and right margins of the rows, in pixels.
constexpr int kMargin = 6;
// Places of every price and change the panel shows, and of its rate.
constexpr int kPriceDecimals = 3;
constexpr int kRateDecimals = 2;
constexpr double kPercent = 100.0;

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", kPriceDecimals, double(value));
    return text;
}

std::string Price(float value)
{
    return value < kNoPrice ? "-" : Number(value);
}

std::string Volume(float value)
{
    if (value < kNoPrice)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", double(value));
    return text;
}

const char* const kAskNames[] = {"卖一", "卖二", "卖三", "卖四", "卖五"};
const char* const kBidNames[] = {"买一", "买二", "买三", "买四", "买五"};

} // namespace

CJyDispHQWnd::CJyDispHQWnd() : CTradeView(IDD) {}

CJyDispHQWnd::~CJyDispHQWnd()
{
    Stop();
}

CDialogTemplate CJyDispHQWnd::Template()
{
    // 2 header rows, 5 asks, 5 bids, in 宋体 9 dialog units (12 px = 8 units).
    return CDialogTemplate(IDD, 120, (kHeaderRows + 2 * kLevels) * kRowHeight * 2 / 3 + 8, "宋体", 9, WS_CHILD, "");
}

BOOL CJyDispHQWnd::Create(CWnd* parent)
{
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(CBrennic::Module());
    const BOOL created = CDialog::Create(IDD, parent);
    AfxSetResourceHandle(previous);
    if (created)
        ShowWindow(SW_SHOW);
    return created;
}

int CJyDispHQWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    if (command->m_name == "切换股票") {
        Follow(command->m_stock);
        return 1;
    }
    if (command->m_name == "清除股票") {
        Stop();
        m_stock = CStock();
        if (GetSafeHwnd())
            Invalidate();
        return 1;
    }
    return CTradeView::OnCommandEx(sender, command);
}

void CJyDispHQWnd::Follow(const CStock& stock)
{
    const TStockKey& now = m_stock;
    const TStockKey& next = stock;
    if (m_requestId && now == next) {
        // Shown already: the page hears its quote again at once. An order
        // entry that picked the same security again has emptied its price
        // and waits for a quote, which a quiet market may not push for long.
        Report();
        return;
    }
    Stop();
    m_stock = stock;
    auto* request = new QuoteRequest::CStockNowRequestEx;
    request->m_stocks.push_back(stock);
    // The quote server answers a new subscription with what it knows at
    // once, inside the commit: that first answer must find its id.
    m_requestId = request->GetID();
    CommitRequest(request);
    if (GetSafeHwnd())
        Invalidate();
}

void CJyDispHQWnd::Stop()
{
    if (m_requestId)
        CancelRequest(m_requestId);
    m_requestId = 0;
}

void CJyDispHQWnd::OnReply(CRequest* request)
{
    if (!request || request->GetID() != m_requestId)
        return;
    if (GetSafeHwnd())
        Invalidate();
    Report();
}

void CJyDispHQWnd::Report()
{
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    if (!parent || m_stock.NewPrice() < kNoPrice)
        return;
    CCommand command("个股行情", CCmdVal(m_stock.GetCode()), "");
    command.m_stock = m_stock;
    command.m_params = {Number(m_stock.NewPrice()), Number(m_stock.BuyPrice(0)), Number(m_stock.SellPrice(0)),
                       Number(m_stock.PrevClose()), std::to_string(m_stock.GetHand())};
    CCommand::SendTo(parent, this, &command);
}

float CJyDispHQWnd::PriceAtRow(int row) const
{
    const int level = row - kHeaderRows;
    if (row == 1)
        return m_stock.NewPrice();
    if (level >= 0 && level < kLevels)
        return m_stock.SellPrice(kLevels - 1 - level); // 卖五 at the top
    if (level >= kLevels && level < 2 * kLevels)
        return m_stock.BuyPrice(level - kLevels);
    return 0;
}

COLORREF CJyDispHQWnd::ColourOf(float price) const
{
    // Measured as the quote list measures: a contract against its previous
    // settlement, anything else against its previous close.
    const float reference = m_stock.ReferencePrice();
    if (price < kNoPrice || reference < kNoPrice)
        return kFlat;
    // A price that shows as the reference is flat, whatever float hair is left.
    const int sign = CStock::ShownSign(double(price) - double(reference), kPriceDecimals);
    return sign > 0 ? kUp : (sign < 0 ? kDown : kFlat);
}

CJyDispHQWnd::THeadline CJyDispHQWnd::Headline() const
{
    const float last = m_stock.NewPrice(), reference = m_stock.ReferencePrice();
    THeadline line {std::string(), std::string(), ColourOf(last)};
    if (last >= kNoPrice && reference >= kNoPrice) {
        const double change = double(last) - double(reference);
        line.change = CStock::SignedText(change, kPriceDecimals, true);
        line.rate = CStock::SignedText(change / double(reference) * kPercent, kRateDecimals, true) + "%";
    }
    return line;
}

BOOL CJyDispHQWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CJyDispHQWnd::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(client, kBack);
    dc.SetBkMode(TRANSPARENT);
    CFont* font = CFont::FromHandle(GetFont());
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    const int width = client.right - client.left;
    auto cell = [&](int row, int left, int right, const std::string& text, COLORREF colour, UINT align) {
        RECT r{left, client.top + row * kRowHeight, right, client.top + (row + 1) * kRowHeight};
        dc.SetTextColor(colour);
        dc.DrawText(text, &r, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    };

    // Header: name and code; then the last price with its change.
    const bool known = !m_stock.GetCode().empty();
    cell(0, kMargin, width - kMargin, known ? m_stock.GetName() + "  " + m_stock.GetCode() : "", kFlat, DT_LEFT);
    const THeadline line = Headline();
    cell(1, kMargin, width / 3, Price(m_stock.NewPrice()), line.colour, DT_LEFT);
    cell(1, width / 3, 2 * width / 3, line.change, line.colour, DT_RIGHT);
    cell(1, 2 * width / 3, width - kMargin, line.rate, line.colour, DT_RIGHT);

    CPen rule(PS_SOLID, 1, kRule);
    CPen* oldPen = dc.SelectObject(&rule);
    for (int block = 0; block < 2; ++block) {
        const int y = client.top + (kHeaderRows + block * kLevels) * kRowHeight;
        dc.MoveTo(client.left, y);
        dc.LineTo(client.right, y);
    }
    dc.SelectObject(oldPen);

    for (int i = 0; i < kLevels; ++i) {
        const int askRow = kHeaderRows + i, bidRow = kHeaderRows + kLevels + i;
        const int askLevel = kLevels - 1 - i;
        cell(askRow, kMargin, width / 3, kAskNames[askLevel], kFlat, DT_LEFT);
        cell(askRow, width / 3, 2 * width / 3, Price(m_stock.SellPrice(askLevel)), ColourOf(m_stock.SellPrice(askLevel)), DT_RIGHT);
        cell(askRow, 2 * width / 3, width - kMargin, Volume(m_stock.SellCount(askLevel)), kFlat, DT_RIGHT);
        cell(bidRow, kMargin, width / 3, kBidNames[i], kFlat, DT_LEFT);
        cell(bidRow, width / 3, 2 * width / 3, Price(m_stock.BuyPrice(i)), ColourOf(m_stock.BuyPrice(i)), DT_RIGHT);
        cell(bidRow, 2 * width / 3, width - kMargin, Volume(m_stock.BuyCount(i)), kFlat, DT_RIGHT);
    }
    if (oldFont)
        dc.SelectObject(oldFont);
}

void CJyDispHQWnd::OnLButtonDown(UINT flags, CPoint point)
{
    CTradeView::OnLButtonDown(flags, point);
    const float price = PriceAtRow(point.y / kRowHeight);
    CWnd* parent = GetParent();
    if (price < kNoPrice || !parent)
        return;
    CCommand command("点击价格", CCmdVal(Number(price)), "");
    command.m_stock = m_stock;
    CCommand::SendTo(parent, this, &command);
}
