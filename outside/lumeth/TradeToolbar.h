#pragma once

#include "engine/QuoteView.h"
#include "engine/CmdVal.h"
#include "engine/TradeAccount.h"
#include "platform/qt/Button.h"
#include "platform/qt/ComboBox.h"

#include <string>
#include <vector>

// The trade area's toolbar, 24 pixels high: the last 标题 text at the left,
// a drop-down of the logged-in accounts and the buttons at the right. Every
// button sends its command to the parent with the toolbar as sender.
class CTradeToolbar : public CQuoteView {
    DECLARE_DYNCREATE(CTradeToolbar)
public:
    static constexpr const char* kViewName = "交易工具栏";
    static constexpr int kHeight = 24;

    // The buttons' control ids.
    enum : UINT {
        kLogin = 2001,
        kLogout,
        kLock,
        kRefresh,
        kFloat,
        kMinimize,
        kRestore,
        kClose,
        kAccounts,
    };

    CTradeToolbar();

    // 标题 sets the text shown; everything else goes the usual way.
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnReply(CRequest* request) override;
    void OnDraw(CDC& dc) override;

    const std::string& GetTitle() const { return m_title; }
    // Where the title is drawn: from the left edge to the account box.
    CRect TitleRect() const;
    // The title as drawn there: whole when it fits, else as many of its
    // parts as fit, from the first on (a part is never cut). A banner's
    // greeting goes first: its figures are shown without it while one of
    // them fits. Only a first part that alone is too long ends in "…".
    std::string ShownTitle();
    const std::vector<CTradeAccount>& GetAccounts() const { return m_accounts; }
    // Refills the drop-down from the logged-in accounts.
    void RefreshAccounts();
    // Asks the parent for 窗口状态 and shows 还原's icon for the answer.
    void RefreshWindowState();
    CButton& GetButton(UINT id);

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int Send(const char* name, const CCmdVal& value = CCmdVal());

    std::string m_title;
    std::vector<CTradeAccount> m_accounts;
    bool m_floating = false;
    CButton m_buttons[kClose - kLogin + 1];
    CComboBox m_accountBox;
};
