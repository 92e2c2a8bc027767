// The trade lists' sorting, virtual rows and header check box.

#include "outside/brennic/SortListCtrl.h"

#include "platform/qt/TestHooks.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr UINT kList = 12018;

// A page holding a list; for a virtual list it supplies the cells.
class Page : public CWnd {
public:
    // Indexed by row, then column. Read just for LVN_GETDISPINFO, so tests of ordinary lists leave
    // it empty.
    std::vector<std::vector<std::string>> data;
    std::vector<int> asked; // rows asked for
    // The column of each heading click in order of arrival, which shows that the parent hears a
    // click whether or not the list sorts itself.
    std::vector<int> clicked;

    Page() { CreateEx(0, nullptr, "page", WS_POPUP | WS_VISIBLE, RECT{0, 0, 500, 400}, nullptr, 0); }

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == LVN_GETDISPINFO) {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            asked.push_back(info->item.iItem);
            // at() throws on a row the test did not supply instead of reading past the data.
            const auto& row = data.at(size_t(info->item.iItem));
            // The buffer belongs to the asker and cchTextMax is its size; longer text is cut and
            // still ends with a null.
            std::snprintf(info->item.pszText, size_t(info->item.cchTextMax), "%s",
                          row.at(size_t(info->item.iSubItem)).c_str());
        } else if (header->code == LVN_COLUMNCLICK) {
            clicked.push_back(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
        }
        *result = 0;
        // As in MFC, TRUE says the notification was handled and that *result is its answer.
        return TRUE;
    }
};

std::vector<std::string> Column(const CSortListCtrl& list, int column)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, column));
    return texts;
}

// The page is declared before the list, so the list is destroyed first, while its parent window
// still exists.
struct SortListSorting : ::testing::Test {
    Page page;
    CSortListCtrl list;
    // Called by each test instead of from SetUp, because the virtual list needs LVS_OWNERDATA at
    // creation.
    void Make(DWORD style = 0)
    {
        ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE | style, RECT{0, 0, 480, 380}, &page, kList));
        const char* headings[] = {"代码", "数量", "备注"};
        ASSERT_TRUE(list.SetHeadings(headings, 3, LVCFMT_LEFT));
    }
};

} // namespace

TEST_F(SortListSorting, HeadingClicksSortByValueBothWaysAndTheArrowFollows)
{
    Make();
    // Equal values keep their order: "12" (A) before "12.0" (B).
    const std::vector<std::vector<std::string>> rows = {
        {"A", "12", "x"},   {"B", "12.0", "y"}, {"C", "-3", "z"},     {"D", "1,234.50", ""}, {"E", "12%", ""},
        {"F", "abc", ""},   {"G", "", ""},      {"H", "-", ""},       {"I", "0.5", ""},      {"J", "-1,000", ""},
        {"K", "买入", ""},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows are appended, so AddItem returns i. The data 100 + i marks each row with its
        // original position, which can still be read after a sort.
        ASSERT_EQ(list.AddItem(rows[i]), int(i));
        list.SetItemData(int(i), DWORD_PTR(100 + i));
    }
    // -1 means that no column is sorted and no arrow is shown.
    EXPECT_EQ(list.GetSortColumn(), -1);
    EXPECT_EQ(list.GetSortArrow(), -1);

    CTestHooks::ClickHeader(&list, 1);
    // By value: J -1,000, C -3, I 0.5, then A, B, E all 12, D 1,234.50; the texts F and K follow,
    // and the blanks G and H come last.
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"J", "C", "I", "A", "B", "E", "D", "F", "K", "G", "H"}));
    EXPECT_EQ(list.GetSortColumn(), 1);
    EXPECT_EQ(list.GetSortingDir(), 1);
    BOOL ascending = FALSE;
    EXPECT_EQ(list.GetSortArrow(&ascending), 1);
    EXPECT_TRUE(ascending);
    // A row's data goes with it.
    EXPECT_EQ(list.GetItemData(0), DWORD_PTR(100 + 9));
    // The list sorted itself and still passed the click on to its parent.
    EXPECT_EQ(page.clicked, (std::vector<int>{1}));

    // A second click on the same heading turns the direction. The equal rows A, B, E and the
    // blanks G, H keep their order.
    CTestHooks::ClickHeader(&list, 1);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"D", "A", "B", "E", "I", "C", "J", "K", "F", "G", "H"}));
    EXPECT_EQ(list.GetSortingDir(), 0);
    EXPECT_EQ(list.GetSortArrow(&ascending), 1);
    EXPECT_FALSE(ascending);

    // Another column starts ascending; new rows sort in on ReSort.
    CTestHooks::ClickHeader(&list, 0);
    EXPECT_EQ(list.GetSortColumn(), 0);
    EXPECT_EQ(list.GetSortingDir(), 1);
    // The list is ascending on column 0 here, so "AA" belongs between "A" and "B", at row 1.
    list.AddItem("AA", "1", "");
    list.ReSort();
    EXPECT_EQ(Column(list, 0).at(1), "AA");
}

// With default sorting off, neither a click nor ReSort moves a row or sets an arrow, but the
// parent is still told of the click.
TEST_F(SortListSorting, DefaultSortOffKeepsTheSuppliedOrder)
{
    Make();
    list.SetDefaultSort(0);
    for (const char* n : {"3", "1", "2"})
        list.AddItem("CL", n, "");
    CTestHooks::ClickHeader(&list, 1);
    list.ReSort();
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_EQ(list.GetSortArrow(), -1);
    EXPECT_EQ(page.clicked, (std::vector<int>{1}));
}

TEST_F(SortListSorting, VirtualRowsComeFromTheParentAndItSorts)
{
    Make(LVS_OWNERDATA);
    page.data = {{"600000", "100", "a"}, {"000001", "200", "b"}};
    // A virtual list is given just a row count; each GetItemText then fetches its text from the
    // page through LVN_GETDISPINFO.
    list.SetItemCount(2);
    EXPECT_EQ(list.GetItemText(1, 0), "000001");
    EXPECT_EQ(list.GetItemText(0, 2), "a");
    // Rows beyond the count get nothing, and the parent is not asked.
    page.asked.clear();
    EXPECT_EQ(list.GetItemText(2, 0), "");
    EXPECT_TRUE(page.asked.empty());

    // A click is the parent's to sort; the list keeps what it is told.
    CTestHooks::ClickHeader(&list, 1);
    EXPECT_EQ(page.clicked, (std::vector<int>{1}));
    EXPECT_EQ(list.GetItemText(0, 0), "600000");
    // The parent of a virtual list records column, direction and arrow through separate calls;
    // direction 0 is descending.
    list.SetSortColumn(1);
    list.SetSortingDir(0);
    list.SetSortArrow(1, 0);
    EXPECT_EQ(list.GetSortColumn(), 1);
    EXPECT_EQ(list.GetSortingDir(), 0);
    BOOL ascending = TRUE;
    EXPECT_EQ(list.GetSortArrow(&ascending), 1);
    EXPECT_FALSE(ascending);
}

TEST_F(SortListSorting, CheckHeaderTicksEveryRowAndZeroClearsTheHeaderOnly)
{
    Make();
    // The flag is added to the current extended styles so that those already set are kept.
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    for (int i = 0; i < 4; ++i)
        list.AddItem(std::to_string(i), "1", "");
    list.CheckHeader(1);
    EXPECT_TRUE(list.GetHeaderCheck());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(list.GetCheck(i)) << i;
    // Clearing the header leaves the rows ticked, which is why row 3 still is.
    list.CheckHeader(0);
    EXPECT_FALSE(list.GetHeaderCheck());
    EXPECT_TRUE(list.GetCheck(3));

    // Ticks go with their rows when the list sorts.
    list.SetCheck(0, FALSE);
    CTestHooks::ClickHeader(&list, 0);
    // The first click sorts 0 to 3 ascending, the second turns it round, so the unticked row "0"
    // moves from row 0 to row 3.
    CTestHooks::ClickHeader(&list, 0);
    EXPECT_EQ(list.GetItemText(3, 0), "0");
    EXPECT_FALSE(list.GetCheck(3));
    EXPECT_TRUE(list.GetCheck(0));
}
