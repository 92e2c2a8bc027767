#include "platform/qt/FileDialog.h"
#include "platform/qt/Menu.h"
#include "platform/qt/TestHooks.h"

#include "NoticeHolder.h"

#include "platform/core/MessageQueue.h"

#include <gtest/gtest.h>

TEST(Menu, ThePickedCommandReachesTheOwner)
{
    CTestHooks::Reset();
    NoticeHolder owner;
    CMenu schemes;
    schemes.CreatePopupMenu();
    schemes.AppendMenu(MF_STRING | MF_CHECKED, 0x2000, "经典风格");
    schemes.AppendMenu(MF_STRING, 0x2001, "黑色风格");
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1000, "退出\tAlt+Q");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_POPUP, UINT_PTR(HMENU(schemes)), "外观");
    EXPECT_EQ(menu.GetMenuItemCount(), 3);
    EXPECT_EQ(menu.GetMenuItemID(0), 1000u);
    EXPECT_EQ(menu.GetMenuItemID(1), 0u);
    EXPECT_EQ(menu.GetSubMenu(2), &schemes);
    EXPECT_TRUE(menu.GetMenuState(0x2000, MF_BYCOMMAND) & MF_CHECKED);
    menu.CheckMenuItem(0x2000, MF_BYCOMMAND | MF_UNCHECKED);
    EXPECT_FALSE(menu.GetMenuState(0x2000, MF_BYCOMMAND) & MF_CHECKED);

    CTestHooks::QueueMenuAnswer(0x2001);
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &owner));
    core::MessageQueue::Instance().DispatchPending();  // the command is posted
    EXPECT_EQ(owner.commands, std::vector<UINT>{0x2001});
    CTestHooks::QueueMenuAnswer(1000);
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner), 1000);
    ASSERT_EQ(CTestHooks::Menus().size(), 2u);
    EXPECT_EQ(CTestHooks::Menus()[0], (std::vector<std::string>{"退出\tAlt+Q", "-", "外观"}));
}

TEST(FileDialog, SaveAnswersGetTheDefaultExtension)
{
    CTestHooks::Reset();
    CFileDialog save(FALSE, "xls", "持仓", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Excel 文件(*.xls)|*.xls||");
    CTestHooks::QueueSaveFileAnswer("/tmp/导出\\持仓");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), "/tmp/导出\\持仓.xls");
    EXPECT_EQ(save.GetFileName(), "持仓.xls");
    EXPECT_EQ(save.GetFileExt(), "xls");
    EXPECT_EQ(save.GetFileTitle(), "持仓");

    CTestHooks::QueueSaveFileAnswer("");
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_EQ(save.DoModal(), IDCANCEL);  // unscripted off screen: cancelled
}
