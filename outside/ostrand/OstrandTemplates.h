#pragma once

#include "platform/core/Types.h"

namespace ostrand {

// Dialog templates of the module and their controls.
enum : UINT {
    kCommTemplate = 30101,
    kStyleTemplate = 30102,
    kWatchEditTemplate = 30103,
    kHotKeyTemplate = 30104,

    // 通讯
    kCommState = 1001,
    kCommSite = 1002,
    kCommConnect = 1003,
    kCommClose = 1004,
    kCommSiteChoice = 1005,
    kCommManual = 1006,
    kCommUseProxy = 1007,
    kCommProxyType = 1008,
    kCommProxyAddress = 1009,
    kCommProxyPort = 1010,
    kCommProxyUser = 1011,
    kCommProxyPassword = 1012,
    kCommSave = 1013,
    kCommResult = 1014,

    // 外观设置
    kStyleList = 1101,
    kStyleFontSize = 1102,

    // 自选设置
    kWatchStock = 1201,
    kWatchLists = 1202,
    kWatchAdd = 1203,
    kWatchRemove = 1204,
    kWatchResult = 1205,

    // the keyboard spirit
    kHotKeyEdit = 1301,
    kHotKeyList = 1302,
};

// The module's resource handle, registering its templates on first use.
HINSTANCE ModuleHandle();

} // namespace ostrand
