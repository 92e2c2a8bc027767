#pragma once

#include "trade/futures/FuturesView.h"
#include "trade/futures/Halvane.h"

namespace halvane {

// The futures plug-in's trade view ("期货交易"): the futures view under the
// futures flavour.
class HALVANE_EXPORT CHalvaneView : public futures::CFuturesView {
    DECLARE_DYNCREATE(CHalvaneView)
public:
    CHalvaneView();
    // Defined with the class, so its type information lives in the plug-in.
    ~CHalvaneView() override;

    // The view's and its pages' dialog templates, in the plug-in's module.
    static void RegisterTemplates();
};

} // namespace halvane
