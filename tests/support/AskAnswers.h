#pragma once

// The ways a window asks the user something, for tests that act while one
// is open: the next ask of a kind is answered after `during` has run inside
// it, and the asks of a kind shown so far are counted.

#include "platform/qt/Dialog.h"
#include "platform/qt/TestHooks.h"

#include <functional>
#include <string>

enum class EAsk {
    Box,    // a message box, answered OK
    BoxYes, // a yes-or-no message box, answered yes
    Dialog, // a modal dialog, answered OK
    SaveAs, // the save-as dialog, answered with a path
};

// A row of a table of asks: its name, how it asks, and what opens it.
struct TAskCase {
    const char* name;
    EAsk how;
    std::function<void()> open;
};

inline void AnswerNextAsk(EAsk how, std::function<void()> during, const std::string& path = std::string())
{
    switch (how) {
    case EAsk::Box:
    case EAsk::BoxYes:
        CTestHooks::QueueMessageBoxAnswer(how == EAsk::Box ? IDOK : IDYES, std::move(during));
        break;
    case EAsk::Dialog:
        CTestHooks::QueueModalAnswer(IDOK, [during = std::move(during)](CDialog&) { during(); });
        break;
    case EAsk::SaveAs:
        CTestHooks::QueueSaveFileAnswer(path, std::move(during));
        break;
    }
}

inline size_t AsksShown(EAsk how)
{
    switch (how) {
    case EAsk::Box:
    case EAsk::BoxYes: return CTestHooks::MessageBoxes().size();
    case EAsk::Dialog: return CTestHooks::ModalDialogs().size();
    case EAsk::SaveAs: return CTestHooks::SaveFileNames().size();
    }
    return 0;
}
