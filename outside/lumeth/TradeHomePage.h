#pragma once

#include "engine/QuoteView.h"

// The trade area's page while no account is shown: a welcome line.
class CTradeHomePage : public CQuoteView {
    DECLARE_DYNCREATE(CTradeHomePage)
public:
    static constexpr const char* kViewName = "交易主页";
    static constexpr const char* kWelcome = "欢迎使用交易终端，请登入交易账号";

    void OnDraw(CDC& dc) override;
};
