#pragma once

#include "engine/Stock.h"
#include "platform/qt/Dialog.h"

#include <string>
#include <vector>

// The keyboard spirit: a small tool window over the main frame that finds a
// security as the user types its code or the initials of its name. The
// frame opens it with the first letter (WM_CHAR) or an input-method text
// (SetInputText); typing goes on in its edit. Enter or a double click picks
// the security: the notice "键盘切换品种", then the command
// 行情.键盘精灵切换品种 to the owner. Esc hides it.
class CHotKeyDialog : public CDialog {
public:
    // At most this many securities are listed.
    static constexpr size_t kMaxMatches = 20;

    CHotKeyDialog();

    using CDialog::Create;
    BOOL Create(CWnd* frame);
    // Adds composed text to what was typed.
    void SetInputText(const char* text);

    std::string GetInputText() const;
    const std::vector<CStock>& GetMatches() const { return m_matches; }
    // Picks the selected security (the first when none is selected);
    // nothing happens without a match.
    void Choose();
    // Hides the window and forgets the text.
    void Hide();

    // Up to `limit` securities of every loaded market whose code or pinyin
    // initials begin with the text, without regard to the case of ASCII
    // letters, or, for text with Chinese characters (as an input method
    // composes it), whose name holds it: 招商 finds 招商银行. The text is
    // GBK: names are searched character by character.
    static std::vector<CStock> FindStocks(const std::string& text, size_t limit);

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Append(const std::string& text);
    void UpdateMatches();
    void MoveSelection(int step);

    CWnd* m_owner = nullptr;
    std::vector<CStock> m_matches;
};
