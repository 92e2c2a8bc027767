#pragma once

// Pop-up menus: items with GBK texts ("\t" separates a key hint), checked
// and greyed items, separators, sub-menus and column breaks. TrackPopupMenu
// tells the owner WM_INITMENUPOPUP before and WM_EXITMENULOOP after, and the
// chosen command arrives as WM_COMMAND (or is returned with TPM_RETURNCMD).
// While a menu is tracked, the pointer's moves and double-clicks outside it
// go to the message-filter hooks (MSGF_MENU) as messages to the owner with
// screen coordinates, and WM_CANCELMODE to the owner (or EndMenu) closes it
// without a choice. Under test the choice comes from CTestHooks.

#include "platform/qt/ControlMessages.h"

#include "platform/core/Wnd.h"

#include <memory>
#include <string>
#include <vector>

class CMenu {
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreatePopupMenu();
    BOOL CreateMenu() { return CreatePopupMenu(); }
    BOOL DestroyMenu();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    static CMenu* FromHandle(HMENU menu);

    // `item` is a command id, or the HMENU of a sub-menu with MF_POPUP.
    BOOL AppendMenu(UINT flags, UINT_PTR item = 0, const char* text = nullptr);
    UINT CheckMenuItem(UINT item, UINT flags);
    UINT EnableMenuItem(UINT item, UINT flags);
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    UINT GetMenuState(UINT item, UINT flags) const;
    std::string GetMenuString(UINT item, UINT flags) const;
    CMenu* GetSubMenu(int position) const;

    // Shows the menu at a screen point until a choice or a click elsewhere.
    // With TPM_RETURNCMD the command is returned (0 for none) instead of sent.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* ignored = nullptr);

    // While a menu is tracked: the pointer moved (WM_MOUSEMOVE) or was
    // double-clicked (WM_LBUTTONDBLCLK) at a screen point outside it. FALSE
    // when no menu is tracked.
    static BOOL TrackedMouse(UINT message, POINT screen);

    HMENU m_hMenu = nullptr;

    struct Item {
        UINT flags = 0;
        UINT id = 0;
        std::string text;
        CMenu* popup = nullptr;
    };
    const std::vector<Item>& Items() const { return m_items; }

private:
    Item* Find(UINT item, UINT flags);
    const Item* Find(UINT item, UINT flags) const;

    std::vector<Item> m_items;
};
