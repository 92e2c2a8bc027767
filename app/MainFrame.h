#pragma once

#include "engine/Split.h"
#include "platform/core/Accelerator.h"
#include "platform/core/Wnd.h"

#include <string>

class CAXUI;
class CCommand;
class CHotKeyDialog;
class CQuoteMainView;
class CQuoteView;

// The one top-level window of the program: a borderless frame that stacks
// the title bar, the quote area over the trade area (split, the split kept
// in config.xml) and the status bar. Every command a view passes up ends
// here and goes on by the first word of its route; typed letters and digits
// open the keyboard spirit.
class CMainFrame : public CWnd {
public:
    // The reserved chord Alt+Q.
    static constexpr int HOTKEY_ID = int(0xF0000001u);
    // The program's accelerator table: its chords are only consumed.
    static constexpr UINT IDR_ACCELERATORS = 128;
    // The keyboard spirit sits this far in from the frame's bottom-right
    // corner.
    static constexpr int SPIRIT_MARGIN = 8;
    // The trade area's share of the middle, in percent, without a setting.
    static constexpr int DEFAULT_TRADE_HEIGHT = 40;
    // The smallest the frame may be made, before scaling.
    static constexpr int MIN_TRACK_WIDTH = 1000;
    static constexpr int MIN_TRACK_HEIGHT = 700;

    // The trade area's three flags, as the layout reads them.
    struct TTradeFlags {
        bool visible = false;
        bool split = true;
        bool floating = false;
    };

    CMainFrame();
    ~CMainFrame() override;

    // The router: by the first word of the command's route.
    int RouteCommand(CCommand* command, CWnd* sender);
    // Places the four views in the rectangle.
    void LayoutViews(const CRect& rect);
    // Over the client area, then repaints.
    void RelayoutViews();
    // Typed letters, digits and '.' and finished input-method text open the
    // keyboard spirit; TRUE when the message was taken.
    BOOL HandleKeyboardSpirit(UINT message, WPARAM wParam, LPARAM lParam);
    // Accelerator table 128.
    HACCEL GetDefaultAccelerator();

    // The trade area's share of the middle from config.xml (JyBar/Height):
    // a whole number from 0 to 100, else the default.
    static int ReadTradeHeight();
    static std::string ConfigPath();

    CQuoteMainView* GetQuoteView() const { return m_quoteView; }
    CQuoteView* GetStatusView() const { return m_statusView; }
    CQuoteView* GetTitleView() const { return m_titleView; }
    CQuoteView* GetTradeView() const { return m_tradeView; }
    CHotKeyDialog* GetKeyboardSpirit() const { return m_spirit; }
    CSplit& GetSplit() { return m_split; }
    CSplit* GetActiveSplit() const { return m_activeSplit; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // The neighbours the frame holds; each is made as a child of the frame
    // by OnCreate. A null title or status bar is left out.
    virtual CQuoteView* NewTitleView();
    virtual CQuoteView* NewStatusView();
    virtual CQuoteView* NewTradeView();
    virtual TTradeFlags GetTradeFlags() const;
    // The system commands 恢复默认设置 and 关于.
    virtual void RestoreDefaults();
    virtual void ShowAbout();
    // Icon 128 of the program; null without one.
    virtual HICON ProgramIcon() const;

    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnPaint() override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnNcLButtonDown(UINT hitTest, CPoint point) override;
    void OnNcPaint() override;
    void OnWindowPosChanging(WINDOWPOS* pos) override;
    void OnHotKey(UINT id, UINT modifiers, UINT vk) override;

private:
    int RouteFrameCommand(CCommand* command, CWnd* sender);
    int RouteSystemCommand(CCommand* command);
    void OpenKeyboardSpirit();
    // Whether the layout rules show the quote and the trade area now.
    void AreaVisibility(bool& quote, bool& trade) const;

    CQuoteMainView* m_quoteView = nullptr;
    CQuoteView* m_statusView = nullptr;
    CQuoteView* m_titleView = nullptr;
    CQuoteView* m_tradeView = nullptr;
    CHotKeyDialog* m_spirit = nullptr;
    CSplit m_split;
    CSplit* m_activeSplit = nullptr;
    int m_keyDownGuard = 0;
    int m_keyUpGuard = 0;
    int m_wheelGuard = 0;
    CAXUI* m_axui = nullptr;
    HACCEL m_accelerators = nullptr;
    // The title and status bars' edges from the last layout, for painting.
    int m_titleBottom = 0;
    int m_statusTop = 0;
};
