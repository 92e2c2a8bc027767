#pragma once

#include "platform/qt/Dialog.h"

#include <string>
#include <vector>

class CDialogTemplate;

// The order tickets' confirmation: the order's lines, coloured by its side
// (1 buy, red; 2 sell, green), and "确定"/"取消". DoModal gives IDOK when
// the user confirms. The box never asks for a password (SetPwdCtrl takes
// only 0): the trading password belongs to the unlock prompt.
class CJYMsgBox : public CDialog {
public:
    enum { IDD = 12920, IDC_LINES = 12921, IDC_QUESTION = 12922 };
    enum { kBuy = 1, kSell = 2 };

    explicit CJYMsgBox(CWnd* parent = nullptr);

    // One line; "\r\n" alone (or at the end of a text) makes an empty line.
    void AddLine(const std::string& line);
    void SetPwdCtrl(int show) { m_password = show; }
    void SetDirect(int side) { m_side = side; }
    int GetDirect() const { return m_side; }
    // The lines as shown, joined by '\n'.
    std::string GetText() const;

    INT_PTR DoModal() override;
    static CDialogTemplate Template();

    // Side colours of the lines (COLORREF).
    static constexpr COLORREF kBuyColour = 0x0606BC;  // RGB(188, 6, 6)
    static constexpr COLORREF kSellColour = 0x028A08; // RGB(8, 138, 2)

protected:
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    // The height of one line of the lines control's text, in pixels.
    static int LineHeight(CWnd* lines);

    std::vector<std::string> m_lines;
    int m_side = 0;
    int m_password = 0;
};
