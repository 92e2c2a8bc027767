#pragma once

#include "engine/Proxy.h"
#include "engine/RequestDelegate.h"
#include "engine/ServerSetting.h"
#include "outside/ostrand/OneDialog.h"

// The quote connection dialog (通讯): the state and the connected site,
// connect and disconnect, and the settings of the quote sites and the
// proxy. Made anew by every click on the connection indicator with 检测 and
// the click point, where it opens; one window at a time. The menu's words
// act when the dialog is made and when they reach its window: 连接 connects
// the quote connection, 断开 closes it, 设置 puts the focus into the
// settings.
class CCommDialog : public COneDialog, public CRequestDelegate {
    DECLARE_DYNCREATE(CCommDialog)
public:
    static constexpr const char* kViewName = "通讯";

    CCommDialog();

    void ProcessCommand(CWnd* sender, CCommand* command) override;
    // A command sent to the open window: the words above; 1 when taken.
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnReply(CRequest* request) override;

    // Reads the state and the site again.
    void RefreshState();
    // Writes the site choice and the proxy from the controls, both or
    // neither; a password field left empty keeps the stored password. The
    // dialog says what became of it, and why when it saved nothing.
    bool SaveSettings();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void PlaceAt(POINT point);
    // Runs a menu word; false for a word that is not one.
    bool RunWord(const std::string& word);
    // Says why nothing was saved; false.
    bool Refuse(const char* reason);

    CServerSetting m_sites;
    CProxy m_proxy;
};
