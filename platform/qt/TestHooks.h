#pragma once

// Driving the system's windows without a person: scripted answers for
// message boxes, modal dialogs and the save-file dialog (each records what
// it was asked), and a hand on the controls (find by id, read and set text,
// click, pick and tick list rows, type keys). The hands go through Qt's
// events, so a click or a key takes the road a user's would. Without a
// scripted answer, a box or dialog shown off screen (QT_QPA_PLATFORM=
// offscreen) answers at once with its default (a box) or IDCANCEL (a
// dialog), and is recorded; on a screen it waits for the user.

#include "platform/core/Wnd.h"

#include <functional>
#include <string>
#include <vector>

class CDialog;

class CTestHooks {
public:
    struct MessageBoxCall {
        HWND owner = nullptr;
        std::string caption;
        std::string text;
        UINT type = 0;
        int answer = 0;
    };
    struct ModalCall {
        UINT templateId = 0;
        std::string caption;
        INT_PTR result = 0;
    };

    // Forgets every queued answer and every record.
    static void Reset();

    // Message boxes: answers in order of queuing. `act` runs while the box
    // is open, before it answers, as what a real box's loop would run then
    // (a timer, an answer that arrives).
    static void QueueMessageBoxAnswer(int answer, std::function<void()> act = {});
    static const std::vector<MessageBoxCall>& MessageBoxes();

    // Modal dialogs: `act` runs once the dialog is initialised (it may fill
    // controls or click); then, unless it ended the dialog, the dialog gets
    // the command `answer` (IDOK runs OnOK) and, if still open, ends with it.
    static void QueueModalAnswer(int answer, std::function<void(CDialog&)> act = {});
    static const std::vector<ModalCall>& ModalDialogs();

    // Tips the edits showed beside themselves (a digits-only edit refusing
    // a character), in order; GBK texts.
    struct TipCall {
        HWND control = nullptr;
        std::string title;
        std::string text;
    };
    static const std::vector<TipCall>& Tips();

    // Save-file dialog: a GBK path, or an empty text for Cancel; `act` runs
    // while the dialog is open.
    static void QueueSaveFileAnswer(const std::string& path, std::function<void()> act = {});
    // The file names the file dialogs proposed, in order.
    static const std::vector<std::string>& SaveFileNames();

    // Pop-up menus: the command chosen (0: none). `act` runs while the menu
    // is open (it may move the pointer with MenuMouse or close the menu;
    // a menu closed meanwhile chooses nothing). Each menu shown is recorded
    // as its item texts, and as its items with flags and sub-menus.
    struct MenuItem {
        std::string text;
        UINT flags = 0;
        UINT id = 0;
        std::vector<MenuItem> popup;
    };
    static void QueueMenuAnswer(UINT command, std::function<void()> act = {});
    static const std::vector<std::vector<std::string>>& Menus();
    static const std::vector<std::vector<MenuItem>>& MenuItems();
    // While a menu is open: the pointer moves (WM_MOUSEMOVE) or is
    // double-clicked (WM_LBUTTONDBLCLK) at a screen point outside it.
    static void MenuMouse(UINT message, POINT screen);

    // Controls.
    static CWnd* FindControl(CWnd* parent, UINT id);
    static std::string GetText(CWnd* control);
    static void SetText(CWnd* control, const std::string& text);
    // A mouse click in the middle of the control.
    static void Click(CWnd* control);
    // A click on a list view cell (selects the row, NM_CLICK to the parent).
    static void PickCell(CWnd* list, int row, int column = 0);
    static void DoubleClickCell(CWnd* list, int row, int column = 0);
    // A click on an item of a list box.
    static void PickItem(CWnd* listBox, int index);
    // Ticks or clears a row's check box as a click on it does.
    static void TickRow(CWnd* list, int row, bool ticked);
    // A click on a column heading.
    static void ClickHeader(CWnd* list, int column);
    // A click on the check box of the first column's heading.
    static void ClickHeaderCheck(CWnd* list);
    // A user's choice in a combo box (CBN_SELCHANGE, CBN_SELENDOK).
    static void ChooseItem(CWnd* combo, int index);
    // Presses and releases a key at the focus window (modifiers held).
    static void TypeKey(UINT vk, bool shift = false, bool control = false, bool alt = false);
    // Types text (GBK) into the focus window, character by character.
    static void TypeText(const std::string& text);
    // Paints the window (with its children) into a PNG file; FALSE on failure.
    static BOOL Grab(CWnd* window, const std::string& path);
    // Processes pending events for up to `ms` milliseconds.
    static void Pump(int ms = 0);
    // Off screen too, unscripted message boxes and modal dialogs run as on
    // a screen: shown, their loop waiting for what the test types or
    // clicks. Reset() ends it.
    static void ShowModalsOffScreen(bool shown);

    // For the layer itself.
    static bool AnswerMessageBox(HWND owner, const std::string& caption, const std::string& text, UINT type,
                                 int& answer);
    static bool AnswerModal(CDialog& dialog, INT_PTR& result);
    static void NoteModalEnd(CDialog& dialog, int result);
    static void NoteTip(HWND control, const std::string& title, const std::string& text);
    static bool AnswerSaveFile(std::string& path, bool& accepted, const std::string& proposed = std::string());
    static bool AnswerMenu(const class CMenu& menu, UINT& command);
    // True when windows are off screen and nobody can answer.
    static bool Headless();
};
