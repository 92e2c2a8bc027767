/*
 * Checks the arithmetic that turns dialog units into pixels, the lookup of templates by module and
 * id, and the styles of the item builders. The pixel tests build a CDialogTemplate on the stack
 * and read sizes and rectangles from it without creating a window. The module test goes through
 * the static functions of CDialogTemplates, so what it registers outlives its body; it puts back
 * just the current resource handle. The two tables of cases run under SCOPED_TRACE, which names
 * the failing row.
 */
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DialogTemplates.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by overload lookup when a RECT comparison fails; without it the message
// would show the raw bytes of the struct.
inline void PrintTo(const RECT& r, std::ostream* os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

TEST(DialogTemplate, BaseUnitsFollowTheTemplateFont)
{
    struct Case {
        const char* face;
        int points;
        LONG cx, cy;
    };
    // The base units are the pixels that 4 horizontal and 8 vertical dialog units span, so 6 by 12
    // makes a unit 1.5 pixels both ways. The second and third rows differ in case alone: the face
    // name is matched without regard to it.
    const Case cases[] = {
        {"宋体", 9, 6, 12},
        {"MS Shell Dlg", 8, 6, 13},
        {"ms shell dlg", 8, 6, 13},
        {"MS Shell Dlg", 9, 7, 14},
        {"微软雅黑", 10, 8, 17},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.face);
        SIZE base = CDialogTemplate::BaseUnitsFor(k.face, k.points);
        EXPECT_EQ(base.cx, k.cx);
        EXPECT_EQ(base.cy, k.cy);
    }
    // A font outside the table is measured on the face that draws it.
    SIZE measured = CDialogTemplate::BaseUnitsFor("宋体", 12);
    // Lower bounds only, because the exact figures depend on the face that gets measured.
    EXPECT_GT(measured.cx, 5);
    EXPECT_GT(measured.cy, 14);
}

TEST(DialogTemplate, DialogUnitsBecomePixels)
{
    // The futures view's template: one dialog unit is 1.5 pixels each way.
    CDialogTemplate view(12000, 726, 187, "宋体", 9);
    view.Add({12000, "SysTreeView32", "", 0, 0, 78, 187, 0})
        .Add({12025, "Static", "标题", 120, 2, 415, 14, 0})
        .Add({12028, "Static", "Static", 586, 2, 135, 13, 0});
    // 726 * 6 / 4 = 1089 and 187 * 12 / 8 = 280.5.
    SIZE size = view.GetPixelSize();
    EXPECT_EQ(size.cx, 1089);
    EXPECT_EQ(size.cy, 281);  // 280.5 rounds up
    EXPECT_EQ(view.ItemRect(*view.FindItem(12000)), (RECT{0, 0, 117, 281}));
    // 120 becomes 180 exactly, while the width 415 gives 622.5 and rounds up to 623.
    EXPECT_EQ(view.ItemRect(*view.FindItem(12025)), (RECT{180, 3, 180 + 623, 3 + 21}));
    // Origin and extent round apart: 586 -> 879, 135 -> 203 (202.5 up).
    EXPECT_EQ(view.ItemRect(*view.FindItem(12028)), (RECT{879, 3, 879 + 203, 3 + 20}));
    EXPECT_EQ(view.FindItem(1), nullptr);
    // 9 points at 96 dpi are 12 pixels; the minus sign marks a character height, as in a LOGFONT.
    EXPECT_EQ(view.GetFontHeight(), -12);

    CDialogTemplate notice(31183, 100, 80, "MS Shell Dlg", 8);
    // With base units of 6 by 13, the point 4, 8 is one whole base unit, giving 6, 13, and 8, 16
    // is two, giving 12, 26.
    EXPECT_EQ(notice.MapDialogRect(RECT{4, 8, 8, 16}), (RECT{6, 13, 12, 26}));
}

TEST(DialogTemplate, EachModuleFindsItsOwnTemplates)
{
    HINSTANCE futures = CDialogTemplates::RegisterModule("Halvane.dll");
    HINSTANCE cfd = CDialogTemplates::RegisterModule("Corvex.dll");
    // Registering a known name again, in whatever case, hands back the first handle instead of
    // making a second module.
    EXPECT_EQ(CDialogTemplates::RegisterModule("HALVANE.DLL"), futures);
    EXPECT_EQ(GetModuleHandle("halvane.dll"), futures);
    EXPECT_EQ(GetModuleHandle("Unknown.dll"), nullptr);
    EXPECT_EQ(CDialogTemplates::ModuleName(cfd), "Corvex.dll");

    CDialogTemplates::Register(futures, CDialogTemplate(12057, 10, 10, "宋体", 9, 0, "期货"));
    CDialogTemplates::Register(cfd, CDialogTemplate(5000, 10, 10, "宋体", 9, 0, "CFD"));
    CDialogTemplates::Register(CDialogTemplates::MainModule(), CDialogTemplate(31182, 10, 10, "微软雅黑", 10, 0, "关于"));

    // ASSERT rather than EXPECT, since the next check dereferences the result.
    ASSERT_NE(CDialogTemplates::Find(futures, 12057), nullptr);
    EXPECT_EQ(CDialogTemplates::Find(futures, 12057)->caption, "期货");
    // The CFD module does not see the futures templates...
    EXPECT_EQ(CDialogTemplates::Find(cfd, 12057), nullptr);
    // ...but every module sees the program's own.
    ASSERT_NE(CDialogTemplates::Find(cfd, 31182), nullptr);
    // 5000 is registered for the CFD module, and a null module does not search there.
    EXPECT_EQ(CDialogTemplates::Find(nullptr, 5000), nullptr);

    // Registering again replaces.
    CDialogTemplates::Register(futures, CDialogTemplate(12057, 10, 10, "宋体", 9, 0, "新"));
    EXPECT_EQ(CDialogTemplates::Find(futures, 12057)->caption, "新");

    // The resource handle is shared by the whole process, so it is saved here and restored at the
    // end for the tests that follow.
    HINSTANCE before = AfxGetResourceHandle();
    EXPECT_EQ(before, AfxGetInstanceHandle());
    AfxSetResourceHandle(cfd);
    EXPECT_EQ(AfxGetResourceHandle(), cfd);
    AfxSetResourceHandle(before);
}

TEST(DialogTemplate, ItemBuildersGiveTheUsualStyles)
{
    struct Case {
        TDialogItem item;
        const char* kind;
        DWORD style;
    };
    // The last argument of a builder is OR-ed onto its standard style: ES_NUMBER joins the edit's
    // three bits. Control adds nothing, so LVS_REPORT comes back alone. The comparison is for
    // equality, so a surplus bit fails as well as a missing one.
    const Case cases[] = {
        {TDialogItem::LText(1, "数量", 0, 0, 10, 8), "Static", SS_LEFT | WS_GROUP},
        {TDialogItem::RText(2, "价格", 0, 0, 10, 8, SS_NOPREFIX), "Static", SS_RIGHT | WS_GROUP | SS_NOPREFIX},
        {TDialogItem::EditText(3, 0, 0, 40, 12, ES_NUMBER), "Edit",
         ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | ES_NUMBER},
        {TDialogItem::DefPushButton(4, "确定", 0, 0, 40, 14), "Button", BS_DEFPUSHBUTTON | WS_TABSTOP},
        {TDialogItem::CheckBox(5, "可撤", 0, 0, 40, 10), "Button", BS_AUTOCHECKBOX | WS_TABSTOP},
        {TDialogItem::RadioButton(6, "买入", 0, 0, 40, 10, WS_GROUP), "Button", BS_AUTORADIOBUTTON | WS_GROUP},
        {TDialogItem::ComboBox(7, 0, 0, 40, 80, CBS_DROPDOWNLIST), "ComboBox",
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {TDialogItem::Control(8, "", "SysListView32", LVS_REPORT, 0, 0, 100, 50), "SysListView32", LVS_REPORT},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item.id);
        EXPECT_EQ(k.item.kind, k.kind);
        EXPECT_EQ(k.item.style, k.style);
    }
    EXPECT_EQ(cases[0].item.text, "数量");
    EXPECT_EQ(cases[2].item.cx, 40);
}
