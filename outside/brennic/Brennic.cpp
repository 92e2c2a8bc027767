#include "outside/brennic/Brennic.h"

#include "outside/brennic/TradeLoginDlg.h"
#include "platform/qt/DialogTemplates.h"

namespace {
constexpr const char* kModuleName = "Brennic";
}

HINSTANCE CBrennic::Module()
{
    static HINSTANCE module = [] {
        HINSTANCE handle = CDialogTemplates::RegisterModule(kModuleName);
        CDialogTemplates::Register(handle, CTradeLoginDlg::Template());
        return handle;
    }();
    return module;
}

void CBrennic::Initial()
{
    Module();
}

void CBrennic::Release() {}
