#pragma once

#include "app/TitleMenuItem.h"

#include "engine/QuoteView.h"

#include <memory>
#include <vector>

class CMenu;
class TiXmlElement;

// The bar across the top of the main frame, in place of the system caption
// and menu bar: the logo, the main menu read from MainMenu.xml, an empty
// caption area the window is dragged by, and the minimise, restore and
// close buttons. Choosing an entry or a button sends its command to the
// frame, which routes it.
class CTitleView : public CQuoteView {
public:
    // Posted to the title bar itself: LPARAM the menu-bar entry whose pop-up
    // is to be opened.
    static constexpr UINT WM_TITLE_POPUP = 5410;
    // Posted to the title bar itself: WPARAM the id of the item whose
    // command is to run. A command chosen by a click runs once the click
    // has been handled, with the mouse let go: it may open a modal dialog,
    // which a loop inside the press would leave without the mouse.
    static constexpr UINT WM_TITLE_EXECUTE = 5411;

    // Ids of the built-in items.
    enum : int {
        ID_LOGO = 0,
        ID_MAIN_MENU = 1,
        ID_CAPTION = 2,
        // Ids from here to the close button are the bar's buttons.
        FIRST_BUTTON_ID = 5,
        ID_MINIMIZE = 7,
        ID_RESTORE = 8,
        ID_CLOSE = 9,
        // Entries read from the menu file are numbered from here.
        FIRST_MENU_ID = 1000,
    };

    CTitleView();
    ~CTitleView() override;

    // (Re)builds the main menu from MainMenu.xml; a missing or broken file
    // keeps what the menu had.
    void LoadMainMenu();
    // Appends one node per child element of `element` to `parent`,
    // recursively, numbering them from nextId.
    void ParseMenuItems(TitleMenuItem* parent, const TiXmlElement* element, int& nextId);
    // The first node with the id, depth-first; null when none.
    TitleMenuItem* FindItem(int id);
    // The visible top-level item at the point, or its visible child there.
    TitleMenuItem* ItemFromPoint(CPoint point);
    // Sends the item's command to the frame.
    void ExecuteItem(int id);
    void LayoutItems();
    // Shows or hides the menu-bar entry 升级 and lays the bar out again.
    void ShowUpgradeItem(BOOL show);
    // Appends the node's children to the menu; sub-menus are kept until
    // the menu has been tracked.
    void BuildMenu(CMenu* menu, TitleMenuItem* node);

    int OnCommandEx(void* sender, CCommand* command) override;
    void OnDraw(CDC& dc) override;

    const std::vector<std::unique_ptr<TitleMenuItem>>& GetItems() const { return m_items; }
    int GetHoverId() const { return m_hoverId; }
    bool IsMenuOpen() const { return m_menuOpen; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;

private:
    TitleMenuItem* MainMenu();
    // The window that is maximised, dragged and restored: the frame.
    CWnd* Frame() const;
    bool FrameZoomed() const;
    // True when `item` is still a menu-bar entry (a posted pointer may
    // have gone with a reload).
    bool IsBarEntry(const TitleMenuItem* item);
    void OpenPopup(TitleMenuItem* item);
    void DrawButton(CDC& dc, const TitleMenuItem& item);
    void DrawLogo(CDC& dc, const RECT& rect);
    void ReleaseMouse();
    // The colour-scheme commands 0x2000 + n.
    bool OnSchemeCommand(UINT id);

    std::vector<std::unique_ptr<TitleMenuItem>> m_items;
    int m_hoverId = -1;
    bool m_captured = false;
    bool m_menuOpen = false;
    std::vector<std::unique_ptr<CMenu>> m_subMenus;
};
