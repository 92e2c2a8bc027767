#include "outside/formula/FormulaPane.h"

#include "engine/Command.h"
#include "engine/Style.h"
#include "platform/core/Rect.h"
#include "platform/qt/DC.h"

namespace {

const char* const kStyleGroup = "默认";
const char* const kTitleItem = "文本";
const char* const kCodeItem = "品种代码";
const char* const kNoStock = "未选择品种";
// Room above and between the two lines.
constexpr int kMargin = 8;

}

int CFormulaPane::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    if (command->m_stock.IsAvailable()) {
        m_stock = command->m_stock;
        Invalidate(FALSE);
    }
    if (command->m_route.empty())
        return 1;
    return CQuoteView::OnCommandEx(sender, command);
}

void CFormulaPane::OnDraw(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    const int margin = CStyle::_DpiAdj(kMargin);
    const int line = CStyle::GetCellHeight() + margin;
    CRect title(client.left, client.top + margin, client.right, client.top + margin + line);
    dc.SetTextColor(CStyle::GetColor(kStyleGroup, kTitleItem));
    dc.DrawText(GetTitle(), &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CRect stock(client.left, title.bottom, client.right, title.bottom + line);
    std::string text = m_stock.IsAvailable() ? m_stock.GetCode() + " " + m_stock.GetName() : kNoStock;
    dc.SetTextColor(CStyle::GetColor(kStyleGroup, kCodeItem));
    dc.DrawText(text, &stock, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
