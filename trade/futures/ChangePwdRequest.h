#pragma once

#include "outside/brennic/PasswordVerifier.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesRequest.h"

namespace futures {

// Changes the login password ("修改密码", "ChangePassword"). The caller puts
// the MD5 hex digests of the old and new password in; passwords never go out
// in clear and neither digest is logged. The server's codes ERR001 and ERR003
// become readable messages. The change is one the trader confirmed: it is
// kept when its page goes, and once the server accepts it the unlock prompt
// wants the new password, whoever hears the answer.
class CChangePwdRequest : public CFuturesRequest {
public:
    explicit CChangePwdRequest(const TRequestFamily& family = TFlavour::Current().family);
    ~CChangePwdRequest() override;

    void OnRequest() override;

    std::string old_password;
    std::string new_password;
    // The new password's, put in place when the server accepts the change.
    CPasswordVerifier::CPrepared new_verifier;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace futures
