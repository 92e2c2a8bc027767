/*
 * Hands out one module handle for the library's dialogs, registering their templates on the first
 * call of Module, whether that comes from Initial or elsewhere.
 */
#include "outside/brennic/Brennic.h"

#include "outside/brennic/JYMsgBox.h"
#include "outside/brennic/JyCheckPass.h"
#include "outside/brennic/JyDispHQWnd.h"
#include "outside/brennic/KeyPadEx.h"
#include "outside/brennic/TradeLoginDlg.h"
#include "platform/qt/DialogTemplates.h"

namespace {
constexpr const char* kModuleName = "Brennic";
}

HINSTANCE CBrennic::Module()
{
    // The static's initialiser runs once, even when threads race here; later calls just return the
    // handle.
    static HINSTANCE module = [] {
        HINSTANCE handle = CDialogTemplates::RegisterModule(kModuleName);
        CDialogTemplates::Register(handle, CTradeLoginDlg::Template());
        CDialogTemplates::Register(handle, CJYMsgBox::Template());
        CDialogTemplates::Register(handle, CKeyPadEx::Template());
        CDialogTemplates::Register(handle, CJyDispHQWnd::Template());
        CDialogTemplates::Register(handle, CJyCheckPass::Template());
        return handle;
    }();
    return module;
}

void CBrennic::Initial()
{
    Module();
}

void CBrennic::Release() {}
