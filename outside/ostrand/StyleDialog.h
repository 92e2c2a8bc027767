#pragma once

#include "outside/ostrand/OneDialog.h"

// The look dialog (外观设置): the colour schemes and the three font sizes.
// A choice takes effect at once and tells the frame to lay out and repaint
// (更改颜色方案 with the value 外观设置).
class CStyleDialog : public COneDialog {
    DECLARE_DYNCREATE(CStyleDialog)
public:
    static constexpr const char* kViewName = "外观设置";

    CStyleDialog();

    // Applies the scheme and size chosen in the controls.
    void ApplyChoice();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
