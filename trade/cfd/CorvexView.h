#pragma once

#include "trade/cfd/Corvex.h"
#include "trade/futures/FuturesView.h"

namespace corvex {

// The CFD plug-in's trade view ("CFD交易"): the futures view under the CFD
// flavour.
class CORVEX_EXPORT CCorvexView : public futures::CFuturesView {
    DECLARE_DYNCREATE(CCorvexView)
public:
    CCorvexView();
    // Defined with the class, so its type information lives in the plug-in.
    ~CCorvexView() override;

    // The view's and its pages' dialog templates, in the plug-in's module.
    static void RegisterTemplates();
};

} // namespace corvex
