#pragma once

// The native side of a standard control: a Qt widget inside the parent's
// widget, the control's own default processing of its messages, and the
// notifications it sends its parent.

#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/WidgetBackend.h"

namespace qtbridge {

class ControlBackend : public WidgetBackend {
public:
    ControlBackend(HWND hwnd, const CREATESTRUCT& cs);

    bool IsNative() const override { return true; }
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // The backend of the control class `className`; null for a class this
    // layer does not know (a plain window then stands for it).
    static std::unique_ptr<WidgetBackend> Create(HWND hwnd, const CREATESTRUCT& cs);

protected:
    // Places the widget in the parent's and follows its focus.
    void AdoptControl(QWidget* widget, const CREATESTRUCT& cs);
    // WM_COMMAND with a notification code to the parent.
    void Command(WORD code);
    // WM_NOTIFY to the parent; `header` heads a bigger record.
    LRESULT Notify(NMHDR& header, UINT code);
    UINT Id() const;
    HWND Parent() const;
    DWORD Style() const;
    // What WM_GETDLGCODE answers for this control.
    virtual LRESULT DialogCode() const { return 0; }
    // Applies a WM_SETFONT to the widget.
    virtual void ApplyFont(QWidget* widget, HFONT font);
    // The WM_CTLCOLOR... message the parent is asked before each paint for
    // the text (and background) colour; 0 for none.
    virtual UINT ColourMessage() const { return 0; }
    // Whether the background the parent picks fills the control.
    virtual bool TakesBackground() const { return false; }

public:
    // Asks the parent for this control's colours and applies them.
    void RefreshColours();

protected:
    // True while this layer changes the widget itself, so the change is not
    // reported as the user's.
    bool m_quiet = false;
};

} // namespace qtbridge
