#pragma once

#include "engine/Command.h"
#include "engine/TradeView.h"
#include "platform/core/MessageQueue.h"
#include "platform/qt/TestHooks.h"
#include "tests/support/AreaStandIn.h"
#include "trade/futures/FuturesView.h"
#include "trade/futures/PlainPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The trade area's side of a trade view: notes every command sent up as
// "word=value@account" and answers 1; "取持仓" lines come back in the
// command itself.
using ViewParent = CAreaStandIn;

// Destroys the view's window before deleting it, as the trade area does.
struct ViewDeleter {
    void operator()(futures::CFuturesView* view) const
    {
        if (view->GetSafeHwnd())
            view->DestroyWindow();
        delete view;
    }
};
using ViewPtr = std::unique_ptr<futures::CFuturesView, ViewDeleter>;

// Makes the flavour's view in the parent, as the view registry does, and
// starts it with "账号" for the account (no "账号" when the account is null).
inline ViewPtr MakeView(const futures::TFlavour& flavour, ViewParent& parent, const CTradeAccount* account)
{
    futures::CFuturesView::RegisterTemplates(flavour);
    ViewPtr view(new futures::CFuturesView(flavour));
    EXPECT_TRUE(view->CreateView(&parent));
    view->MoveWindow(0, 0, 980, 400, TRUE);
    view->ShowWindow(SW_SHOW);
    if (account) {
        CCommand start("账号", CCmdVal(), "");
        start.m_account = *account;
        CCommand::SendTo(view.get(), &parent, &start);
    }
    return view;
}

// While it lives, the view builds plain pages for the trade and list pages
// (2 to 6), which keep the commands they are handed.
struct PlainListPages {
    PlainListPages()
    {
        futures::CFuturesView::SetPageMaker([](int, const futures::TFlavour& flavour) {
            return std::make_unique<futures::CPlainPage>(flavour.view.listPage);
        });
    }
    ~PlainListPages() { futures::CFuturesView::SetPageMaker(nullptr); }
};

// The commands the view's current page was handed, when it is a plain page.
inline std::vector<std::string> PageReceived(const futures::CFuturesView& view)
{
    auto* page = dynamic_cast<futures::CPlainPage*>(view.GetCurrentPage());
    return page ? page->Received() : std::vector<std::string> {"<no plain page>"};
}

// The menu's texts, top to bottom.
inline std::vector<std::string> MenuTexts(futures::CFuturesView& view)
{
    std::vector<std::string> texts;
    CTreeCtrl& tree = view.GetTree();
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
        texts.push_back(tree.GetItemText(item));
    return texts;
}

inline BOOL PressKey(futures::CFuturesView& view, UINT vk)
{
    MSG msg {};
    msg.hwnd = view.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return view.PreTranslateMessage(&msg);
}
