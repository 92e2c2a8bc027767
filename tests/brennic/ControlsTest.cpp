/*
 * Drives a contract picker, a price box, a list with cells edited in place and a coloured label
 * the way a user or program would, and checks what their parent window hears. Each test makes its
 * own Holder as the parent, then creates the control on it and acts through CTestHooks. In the
 * first three tests the Holder's message log is the main evidence, so the number and order of
 * messages matter. Where an effect arrives through the event loop, PumpUntil waits for it before
 * the checks go on.
 */
#include "outside/brennic/FutureComboEx.h"
#include "outside/brennic/PriceComboEx.h"
#include "outside/brennic/SortListCtrl.h"
#include "outside/brennic/StaticEx.h"

#include "platform/core/WinApi.h"
#include "platform/qt/DC.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/UpDownBackend.h"
#include "platform/qt/WidgetBackend.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr UINT kPicker = 12143;
// This id comes back as the wParam of the price box's message, which is how a parent can tell
// which box was typed in.
constexpr UINT kPrice = 12164;
constexpr UINT kList = 12192;
constexpr UINT kHint = 12026;

// The window holding the controls, as the trade dialogs do: it records the
// library's private messages and steps a spun cell as they do.
class Holder : public CWnd {
public:
    // What wParam holds depends on the message: 0 or 1 for a chosen contract, the control id for a
    // typed price, the edit's window handle for a spin. The combo messages have no cell, so they
    // carry row and column -1.
    struct Message {
        UINT message;
        WPARAM wParam;
        int delta;
        int row;
        int column;
        std::string cell; // the edited cell's text when the message came
    };
    std::vector<Message> messages;
    // Not owned. Must be set before a spin or end-of-edit message can arrive, as the handler reads
    // the row, column and cell text through it.
    CSortListCtrl* list = nullptr;

    Holder() { CreateEx(0, nullptr, "holder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 500, 400}, nullptr, 0); }

    int Count(UINT message) const
    {
        int n = 0;
        for (const Message& m : messages)
            n += m.message == message;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case CFutureComboEx::kContractChosenMessage:
        case CPriceComboEx::kPriceTypedMessage:
            messages.push_back({message, wParam, 0, -1, -1, ""});
            return 0;
        case CSortListCtrl::kSpinMessage:
        case CSortListCtrl::kEndEditMessage: {
            auto* updown = reinterpret_cast<NMUPDOWN*>(lParam);
            Message m{message, wParam, updown ? updown->iDelta : 0, list->GetRow(), list->GetCol(), ""};
            // Read before the step below changes the editor, and at the moment of the message, so
            // a test can prove that the cell was already stored when the parent was told.
            m.cell = list->GetItemText(m.row, m.column);
            messages.push_back(m);
            // An up step has a negative iDelta, so subtracting it raises the number: "3" with -1
            // becomes "4". A message without the NMUPDOWN or the edit handle is only recorded.
            if (updown && wParam) {
                // Counting up adds one.
                char text[32] = {};
                ::GetWindowText(HWND(wParam), text, sizeof text);
                ::SetWindowText(HWND(wParam), std::to_string(std::atoi(text) - updown->iDelta).c_str());
            }
            return 0;
        }
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

// Two contracts share CL and two codes begin with H, so that typing a prefix can leave more than
// one match.
std::vector<tagCommodityInfo> Contracts()
{
    return {{"CL", "1906", 0}, {"CL", "1907", 0}, {"HSI", "1906", 0}, {"HHI", "1906", 0}, {"GC", "1908", 0}};
}

std::vector<std::string> Items(CComboBox& combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo.GetCount(); ++i) {
        std::string text;
        combo.GetLBText(i, text);
        items.push_back(text);
    }
    return items;
}

std::string Text(CWnd& wnd)
{
    std::string text;
    wnd.GetWindowText(text);
    return text;
}

} // namespace

TEST(FutureComboExTest, SetCodeChooseAndTypeToNarrow)
{
    Holder holder;
    CFutureComboEx picker;
    ASSERT_TRUE(picker.Create(WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, RECT{10, 10, 150, 200}, &holder,
                              kPicker));
    picker.SetRangeForFutures();
    picker.InitCodeList(Contracts());
    EXPECT_EQ(Items(picker), (std::vector<std::string>{"CL1906", "CL1907", "HSI1906", "HHI1906", "GC1908"}));
    EXPECT_EQ(picker.GetCode(), "");
    EXPECT_EQ(picker.GetSelectedStockCode(), "");
    EXPECT_TRUE(holder.messages.empty());

    // Set by the program: told once, with 0, and the three texts agree.
    picker.SetFutureCode("CL1906");
    ASSERT_EQ(holder.messages.size(), 1u);
    // The literal pins the message number itself; a comparison with the constant would not notice
    // a changed value.
    EXPECT_EQ(holder.messages[0].message, 0x3ACBu);
    EXPECT_EQ(holder.messages[0].wParam, 0u);
    EXPECT_EQ(picker.GetCode(), "CL1906");
    // The short form is the commodity code and the last two digits of the contract: CL and 1906
    // give CL06.
    EXPECT_EQ(picker.GetSelectedStockCode(), "CL06");
    EXPECT_EQ(Text(picker), picker.GetCode());

    // A code that is not listed chooses nothing.
    picker.SetFutureCode("ZZ9999");
    EXPECT_EQ(picker.GetCode(), "");
    EXPECT_EQ(Text(picker), "");
    // Losing the choice is told as well, so the count goes from 1 to 2.
    EXPECT_EQ(holder.Count(0x3ACB), 2);

    // The user's choice from the list: told with 1.
    CTestHooks::ChooseItem(&picker, 2);
    ASSERT_EQ(holder.messages.size(), 3u);
    EXPECT_EQ(holder.messages[2].wParam, 1u);
    EXPECT_EQ(picker.GetCode(), "HSI1906");
    EXPECT_EQ(picker.GetSelectedStockCode(), "HSI06");
    // The code and the message are there at once, but the edit's text may follow only when the
    // event loop runs.
    ASSERT_TRUE(PumpUntil([&] { return Text(picker) == "HSI1906"; }));

    // Typing narrows the list by prefix, case aside; a whole code chooses.
    picker.SetWindowText("");
    picker.SetFocus();
    CTestHooks::TypeText("h");
    ASSERT_TRUE(PumpUntil([&] { return picker.GetCount() == 2; }));
    EXPECT_EQ(Items(picker), (std::vector<std::string>{"HSI1906", "HHI1906"}));
    EXPECT_EQ(picker.GetCode(), "") << "typed away from the chosen code";
    // The text is now "hhi19", which rules out HSI1906 but is not yet a whole code.
    CTestHooks::TypeText("hi19");
    ASSERT_TRUE(PumpUntil([&] { return picker.GetCount() == 1; }));
    // Taken after the narrowing, since earlier typing may have sent messages too; completing the
    // code must add exactly one.
    const size_t before = holder.messages.size();
    CTestHooks::TypeText("06");
    ASSERT_TRUE(PumpUntil([&] { return picker.GetCode() == "HHI1906"; }));
    ASSERT_EQ(holder.messages.size(), before + 1);
    EXPECT_EQ(holder.messages.back().wParam, 1u);
    // Typed in lower case, shown as it is listed.
    EXPECT_EQ(Text(picker), "HHI1906");

    // A new list chooses nothing.
    picker.InitCodeList({{"IF", "1906", 300}});
    EXPECT_EQ(picker.GetCode(), "");
    EXPECT_EQ(Items(picker), std::vector<std::string>{"IF1906"});
}

TEST(PriceComboExTest, EachTypedChangeReachesTheParent)
{
    Holder holder;
    CPriceComboEx price;
    ASSERT_TRUE(price.Create(WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, RECT{10, 10, 150, 200}, &holder, kPrice));
    for (const char* mode : {"对手价", "最新价", "超价", "市价"})
        price.AddString(mode);
    price.SetWindowText("");
    price.SetFocus();
    CTestHooks::TypeText("12.5");
    // One message for each of the four characters of "12.5", the point included.
    ASSERT_TRUE(PumpUntil([&] { return holder.Count(15317) == 4; }));
    EXPECT_EQ(holder.messages.back().wParam, WPARAM(kPrice));
    EXPECT_EQ(Text(price), "12.5");
    // Set by the program: not a typed change.
    price.SetWindowText("10");
    price.SetCurSel(1);
    // Gives a late message time to arrive; without it the unchanged count would prove little.
    CTestHooks::Pump(10);
    EXPECT_EQ(holder.Count(15317), 4);
}

TEST(SortListCtrlTest, CellsEditedInPlaceTellTheParent)
{
    Holder holder;
    CSortListCtrl list;
    holder.list = &list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, RECT{0, 0, 480, 300}, &holder, kList));
    const char* headings[] = {"时间", "数量", "止损价", "浮动止损", "止盈价", "有效期", "编号", "预留"};
    ASSERT_TRUE(list.SetHeadings(headings, 8, LVCFMT_CENTER));
    EXPECT_EQ(list.GetColumnCount(), 8);
    // Columns 1 to 4 get a text edit and column 5 a choice box; 0, 6 and 7 stay read-only.
    for (int column = 1; column <= 4; ++column)
        list.AddEditableColIdx(column);
    list.AddComboBoxColIdx(5);
    list.AddComboBoxString("当日");
    list.AddComboBoxString("永久");
    list.SetDefaultSort(0);
    EXPECT_EQ(list.AddItem("10:20:30", "2", "", "", "", "当日", "", ""), 0);
    // A row given fewer texts than there are columns leaves the remaining cells empty.
    EXPECT_EQ(list.AddItem(std::vector<std::string>{"09:00:00", "3"}), 1);
    EXPECT_EQ(list.GetItemText(1, 5), "");
    list.AutoSizeColumns(-1);
    EXPECT_GT(list.GetColumnWidth(2), 0);

    // The spin of a quantity cell: up and down reach the parent with the
    // cell's edit and the sign of the step.
    CTestHooks::PickCell(&list, 1, 1);
    CWnd* edit = list.GetCellEditor();
    ASSERT_NE(edit, nullptr);
    // The spin is found as the window next after the edit in Z order. The cast relies on that
    // order: a window put between the two would be taken for the spin.
    auto* spin = static_cast<qtbridge::UpDownBackend*>(
        qtbridge::WidgetBackend::Of(::GetWindow(edit->GetSafeHwnd(), GW_HWNDNEXT)));
    ASSERT_NE(spin, nullptr);
    // The cell starts at "3", so two steps up and one down go 4, 5, 4.
    spin->Step(true);
    spin->Step(true);
    spin->Step(false);
    ASSERT_EQ(holder.Count(0x3BD6), 3);
    EXPECT_EQ(holder.messages[0].wParam, WPARAM(edit->GetSafeHwnd()));
    EXPECT_LT(holder.messages[0].delta, 0);
    EXPECT_LT(holder.messages[1].delta, 0);
    EXPECT_GT(holder.messages[2].delta, 0);
    EXPECT_EQ(holder.messages[0].row, 1);
    EXPECT_EQ(holder.messages[0].column, 1);
    EXPECT_EQ(CTestHooks::GetText(edit), "4");

    // The end of the edit: the text is in the cell when the parent hears.
    CTestHooks::TypeKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return holder.Count(0x3BD7) == 1; }));
    EXPECT_EQ(holder.messages.back().cell, "4");
    EXPECT_EQ(holder.messages.back().row, 1);
    EXPECT_EQ(holder.messages.back().column, 1);
    EXPECT_EQ(list.GetItemText(1, 1), "4");

    // A choice column offers its strings.
    CTestHooks::PickCell(&list, 0, 5);
    CWnd* combo = list.GetCellEditor();
    ASSERT_NE(combo, nullptr);
    // The same getter returns an edit or a combo box; this cast holds because column 5 was
    // registered as a choice column.
    auto* choices = static_cast<CComboBox*>(combo);
    ASSERT_EQ(choices->GetCount(), 2);
    // Index 1 is the second string added. Choosing it ends the edit by itself, with no Return key.
    CTestHooks::ChooseItem(combo, 1);
    ASSERT_TRUE(PumpUntil([&] { return holder.Count(0x3BD7) == 2; }));
    EXPECT_EQ(holder.messages.back().cell, "永久");
    EXPECT_EQ(list.GetRow(), 0);
    EXPECT_EQ(list.GetCol(), 5);

    // Other columns are not edited.
    CTestHooks::PickCell(&list, 0, 6);
    EXPECT_EQ(list.GetCellEditor(), nullptr);

    // Rows stay in insertion order with sorting off; with it a heading
    // click sorts.
    CTestHooks::ClickHeader(&list, 0);
    EXPECT_EQ(list.GetItemText(0, 0), "10:20:30");
    list.SetDefaultSort(1);
    // The first click sorts upwards, which puts 09:00:00 on top; the next click on the same
    // heading reverses it.
    CTestHooks::ClickHeader(&list, 0);
    EXPECT_EQ(list.GetItemText(0, 0), "09:00:00");
    // The whole row moves: the quantity edited to 4 stays with its time.
    EXPECT_EQ(list.GetItemText(0, 1), "4");
    CTestHooks::ClickHeader(&list, 0);
    EXPECT_EQ(list.GetItemText(0, 0), "10:20:30");
    // Quantities sort by value, not by their characters.
    list.SetItemText(0, 1, std::string("10"));
    // Compared as characters, "10" would come before "4". The row with 10 is on top now, so the
    // click has to swap the two.
    CTestHooks::ClickHeader(&list, 1);
    EXPECT_EQ(list.GetItemText(0, 1), "4");
    EXPECT_EQ(list.GetItemText(1, 1), "10");

    list.DeleteItem(0);
    EXPECT_EQ(list.GetItemCount(), 1);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST(StaticExTest, TextDrawsInItsOwnColour)
{
    Holder holder;
    CStaticEx hint;
    ASSERT_TRUE(hint.Create("", WS_VISIBLE | SS_LEFT, RECT{10, 10, 300, 30}, &holder, kHint));
    hint.SetTextColor(255, 255);
    hint.SetWindowTextA("止损价不能高于最新价", false);
    EXPECT_EQ(Text(hint), "止损价不能高于最新价");
    // A colour value keeps red in its lowest byte, so the plain 255 set above is pure red.
    EXPECT_EQ(hint.GetShownColor(), RGB(255, 0, 0));

    // What the label asks its parent for is answered with its colour.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Starts from black, so the red found afterwards can only come from the answer to the message.
    dc.SetTextColor(RGB(0, 0, 0));
    ::SendMessage(holder.GetSafeHwnd(), WM_CTLCOLORSTATIC, WPARAM(dc.GetSafeHdc()), LPARAM(hint.GetSafeHwnd()));
    EXPECT_EQ(dc.GetTextColor(), RGB(255, 0, 0));

    // Two different colours now, to show what the flag of SetWindowTextA picks: true takes the
    // second, green.
    hint.SetTextColor(RGB(0, 0, 0), RGB(0, 128, 0));
    hint.SetWindowTextA("已保存", true);
    ::SendMessage(holder.GetSafeHwnd(), WM_CTLCOLORSTATIC, WPARAM(dc.GetSafeHdc()), LPARAM(hint.GetSafeHwnd()));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 128, 0));
}
