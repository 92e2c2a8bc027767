#pragma once

// A list box of texts with item data, single selection, optionally sorted;
// the user's selection reaches the parent as LBN_SELCHANGE.

#include "platform/qt/ControlBackend.h"

class QListWidget;

namespace qtbridge {

class ListBoxBackend : public ControlBackend {
public:
    ListBoxBackend(HWND hwnd, const CREATESTRUCT& cs);

    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    LRESULT DialogCode() const override;

private:
    int Insert(int index, const char* text);

    QListWidget* m_list = nullptr;
    DWORD m_listStyle = 0;
};

} // namespace qtbridge
