#pragma once

#include "engine/TradeView.h"
#include "outside/brennic/MFCButtonEx.h"
#include "outside/brennic/PasswordVerifier.h"
#include "platform/qt/Edit.h"
#include "platform/qt/Static.h"
#include "trade/futures/Flavour.h"

#include <functional>
#include <string>

class CTradeRequest;

namespace futures {

// The password page: old, new and confirmed new trading password, each with
// a keypad button, "确定" and "清除". The typed texts are checked, and the
// MD5 digests of the old and new password go out with the plug-in's
// password request. The typed texts and digests live only in the edits and
// in that request; temporaries are wiped. Once the server accepts a change,
// the unlock prompt checks the new password (a verifier of it is made before
// the send and kept in the request, which puts it in place whether or not
// the page is still there). The futures and CFD builds and
// both stock plug-ins use this page with their own template, control ids and
// request (none for a plug-in that cannot change passwords).
class CJyFuturesPasswordWnd : public CTradeView {
public:
    // Makes the plug-in's request for the account with the two digests; null
    // sends nothing.
    using TRequestMaker = std::function<CTradeRequest*(const CTradeAccount& account, std::string& oldDigest,
                                                       std::string& newDigest, const std::string& newPassword)>;

    // What a check of the three texts found; eValid lets them go out.
    enum ECheck { eValid, eOldEmpty, eNewEmpty, eConfirmEmpty, eSameAsOld, eConfirmDiffers, eBreaksRule };

    CJyFuturesPasswordWnd(const TFlavour::TPasswordPage& ids, TRequestMaker maker);
    ~CJyFuturesPasswordWnd() override;

    // The request maker of a futures-style request family.
    static TRequestMaker ChangePasswordOf(const TRequestFamily& family);
    // The checks in their order, on the trimmed texts.
    static ECheck Check(const std::string& oldText, const std::string& newText, const std::string& confirm);
    // The message box text of a failed check.
    static const char* CheckMessage(ECheck check);
    // 6 to 20 ASCII letters or digits.
    static bool FollowsRule(const std::string& password);

    void OnResponse(CRequest* request) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnKeyPad(CEdit& edit);
    void OnClear();
    void OnOk();

    TFlavour::TPasswordPage m_ids;
    TRequestMaker m_maker;
    CStatic m_group;
    CEdit m_old;
    CEdit m_new;
    CEdit m_confirm;
    CMFCButtonEx m_oldPad;
    CMFCButtonEx m_newPad;
    CMFCButtonEx m_confirmPad;
    CMFCButtonEx m_ok;
    CMFCButtonEx m_clear;
};

} // namespace futures
