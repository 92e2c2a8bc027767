#pragma once

#include "engine/TradeView.h"
#include "trade/hkstock/Sablon.h"

namespace sablon {

// A securities account's trade view as the trade area sees it: it adopts
// its account on "账号", watches the account's link, asks its parent for a
// new login when the link is lost, logs the account out on "退出账号" and
// shows who is logged in.
class SABLON_EXPORT CSablonView : public CTradeView {
    DECLARE_DYNCREATE(CSablonView)
public:
    // The private message that turns into "重新登入账号" once the handler
    // that noticed the lost link has returned.
    static constexpr UINT WM_RELOGIN = 1124;

    enum : UINT {
        IDD = 12000,
        IDC_ACCOUNT = 12001,
        IDC_CLIENT = 12002,
        IDC_LAST_LOGIN = 12003,
    };

    CSablonView();

    // The view's dialog template, in the plug-in's resource module.
    static void RegisterTemplates();

    int CreateView(CWnd* parent) override;
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnResponse(CRequest* request) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    void ShowAccount();
    int SendToParent(const char* name, const std::string& value);
    // "[现金账号] 名字，您好！..." for the toolbar.
    std::string WelcomeLine() const;
};

} // namespace sablon
