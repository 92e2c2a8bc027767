#pragma once

// The tools module: the keyboard spirit, the tip window and the
// connection, look and watch-list dialogs.
class COstrand {
public:
    // Registers 通讯, 外观设置 and 自选设置 with the view registry.
    static void Initial();
    // Closes the dialogs and the tip window the module still holds.
    static void Release();
};
